// kzview: the program's entry point. Builds the machine the options ask for
// (a window or headless, real or virtual clock, sound or none), then runs a
// batch command, the display test pattern, or the program itself.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/batch.h"
#include "app/main_loop.h"
#include "context/options.h"
#include "context/program.h"
#include "context/settings.h"
#include "core/line_config.h"
#include "platform/exit_signals.h"
#include "platform/screenshot.h"
#include "platform/sdl_backend.h"
#include "ui/test_pattern.h"

// The session bus library that the window module brings in keeps one
// buffer for the life of the process; in sanitizer builds the leak checker,
// which asks the program itself, is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

constexpr const char* kNoGraphics = "Sorry, EGA graphic card required to run KZVIEW.";

int RunTestPattern(kz::Machine& machine) {
  machine.host().SetTitle("KZVIEW - test pattern");
  kz::DrawTestPattern(machine.display);
  try {
    while (machine.WaitKey() != std::string(1, kz::keys::kCtrlX)) {
    }
  } catch (const kz::ScriptEnded&) {
  } catch (const kz::ScriptFailed& failed) {
    std::cerr << failed.what() << "\n";
    return 1;
  }
  return 0;
}

// The data directory: named on the command line or in the settings, else
// the one beside the executable (a build tree), else the installed one.
std::filesystem::path ChooseDataDir(const kz::Options& options, const kz::Settings& settings) {
  if (!options.data_dir.empty()) return options.data_dir;
  if (settings.Has("data_dir")) return settings.Get("data_dir");
  std::error_code ignored;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ignored);
  if (!exe.empty()) {
    for (const std::filesystem::path& candidate :
         {exe.parent_path() / "data", exe.parent_path().parent_path() / "share" / "kzview"})
      if (std::filesystem::exists(candidate / "KZVIEW.GFX", ignored)) return candidate;
  }
  return KZ_DEFAULT_DATA_DIR;
}

// A window takes its text screen with it when it closes: after a run that
// failed, the report (or the missing-file message) stays up until the player
// presses a key or closes the window, as it stayed on the screen after the
// program had ended. A scripted run is not held.
void HoldFailureReport(kz::Machine& machine) {
  if (machine.host().headless() || machine.has_script() || !machine.display.text_mode()) return;
  while (!machine.exit_requested() && machine.PollKey().empty()) machine.Idle(100);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<kz::Options> parsed = kz::ParseOptions(argc, argv, error);
  if (!parsed) {
    std::cerr << "kzview: " << error << "\n(kzview --help shows the options)\n";
    return 2;
  }
  kz::Options options = std::move(*parsed);
  if (options.show_help) {
    std::cout << kz::HelpText();
    return 0;
  }
  if (options.show_version) {
    std::cout << kz::VersionText();
    return 0;
  }
  const bool batch = !options.batch.empty();
  if (batch) options.headless = true;

  kz::Settings settings = kz::LoadSettings(options.settings_file.empty()
                                               ? kz::DefaultSettingsPath()
                                               : std::filesystem::path(options.settings_file));

  std::unique_ptr<kz::Host> host;
  const kz::SdlBackend* sdl = nullptr;
  if (options.headless) {
    host = std::make_unique<kz::HeadlessHost>();
  } else {
    sdl = kz::LoadSdlBackend(error);
    if (sdl != nullptr) host = sdl->make_host(error);
    if (!host) {
      // No window means no graphics screen: the program cannot run.
      std::cout << '\a' << kNoGraphics << "\n";
      if (!error.empty()) std::cerr << "kzview: " << error << "\n";
      return 1;
    }
  }
  std::unique_ptr<kz::Clock> clock;
  // Headless runs keep virtual time, so that replays and off-line runs are
  // repeatable; on a live line the board keeps real time, and {WAIT n} must
  // wait for it.
  if (kz::UseVirtualClock(options, settings))
    // Virtual time starts at the real date and time, so files get today's
    // date; it then moves only while the program waits.
    clock = std::make_unique<kz::VirtualClock>(kz::MakeRealClock()->Now());
  else
    clock = kz::MakeRealClock();

  kz::Machine machine(std::move(clock), std::move(host), kz::Dos());
  machine.data_dir = ChooseDataDir(options, settings);
  if (sdl != nullptr) {
    if (!options.no_sound)
      if (auto driver = sdl->make_sound_driver()) machine.SetSoundDriver(std::move(driver));
    if (auto speaker = sdl->make_speaker()) machine.SetSpeaker(std::move(speaker));
  }

  std::string script_text = options.keys;
  if (!options.keys_file.empty()) {
    std::ifstream in(options.keys_file, std::ios::binary);
    if (!in) {
      std::cerr << "kzview: cannot read " << options.keys_file << "\n";
      return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    script_text += text.str();
  }
  if (!options.keys.empty() || !options.keys_file.empty()) {
    try {
      machine.SetKeyScript(kz::ParseKeyScript(script_text));
    } catch (const std::invalid_argument& bad) {
      std::cerr << "kzview: " << bad.what() << "\n";
      return 2;
    }
  }

  int status = 0;
  if (batch) {
    kz::Program program(machine, options);
    program.settings = settings;
    status = kz::RunBatch(program);
  } else if (options.test_pattern) {
    status = RunTestPattern(machine);
  } else {
    kz::Program program(machine, options);
    program.settings = settings;
    // Ctrl-C, a kill or the terminal closing end the run through the orderly
    // exit; a crash ends it at once, leaving the files as they were.
    for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT})
      kz::ExitSignals::SetCrashMessage(crash, kz::CrashMessage(crash));
    kz::ExitSignals signals;
    status = kz::RunProgram(program);
    if (status != 0) HoldFailureReport(machine);
  }

  if (!options.screenshot.empty()) {
    // The screenshot shows the last graphics screen, also after the program
    // has switched to the text screen to say goodbye.
    bool text_mode = machine.display.text_mode();
    machine.display.SetTextMode(false);
    if (!kz::WriteScreenshot(machine.display, options.screenshot)) {
      std::cerr << "kzview: cannot write " << options.screenshot << "\n";
      if (status == 0) status = 1;
    }
    machine.display.SetTextMode(text_mode);
  }
  return status;
}
