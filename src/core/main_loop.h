#pragma once
// The program's spine: the start-up sequence, the one polling loop that
// connects the keyboard, the line and the terminal, and the orderly exit,
// which is also where every run-time error ends.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kz {

struct Program;
class SerialLine;

struct LifecycleState {
  // The text screen's colours before the program took it over, put back at
  // the end.
  int saved_foreground = 7;
  int saved_background = 0;
  // 99 once the "NO CARRIER" line has been printed.
  int carrier_notice_flag = 0;
  // Position of ConsoleLights in its cycle of ten.
  int light_counter = 0;

  // What start-up has brought up, so that the exit only writes what was
  // read: a run that fails before its configuration or database has been
  // loaded must not overwrite the files on disk with empty tables.
  bool line_opened = false;
  bool config_loaded = false;
  bool database_loaded = false;
  // The call made as the line was opened (--dial) is still under way.
  bool opening_call = false;

  // Builds the line for a port in place of the configured devices (tests
  // put an in-process line here).
  std::function<std::unique_ptr<SerialLine>(int port)> line_factory;

  // The message of the error that ended the run, for standard error.
  std::string error_text;
};

// The texts of this part of the program.
inline constexpr std::string_view kMissingPictureFile =
    "Sorry, It seems you are missing KZVIEW's graphic file, KZVIEW.GFX.";
inline constexpr std::string_view kGameNamePrompt =
    "You forgot to enter a game name.  Please do so now:";
inline constexpr std::string_view kExitPrompt = "Do you really want to exit KZVIEW?  y/N";
inline constexpr std::string_view kNoCarrier = "NO CARRIER      Free Memory: ";
inline constexpr std::string_view kFreeStringSpace = "   Free String Space: ";
inline constexpr std::string_view kOpeningTune = "mb l32 o0 ccccccccc";
inline constexpr std::string_view kOpeningSound = "kzopen.snd";
inline constexpr std::string_view kGameNameUnusable =
    "That game name cannot name a file in this directory.  Please choose another.";
// Followed by the device and the system's reason.
inline constexpr std::string_view kSerialOpenFailed = "Cannot open the serial port ";
inline constexpr std::string_view kCrashWarning = "WARNING!";
inline constexpr std::string_view kCrashNothingSaved =
    "KZVIEW has crashed and was stopped at once. No data file was written: they\n"
    "hold what the last save wrote, and the changes of this session are lost.";

// GameName from the command-line argument: upper case, a trailing "/M" sets
// major_bbs_mode to 1, a leading "/" or "\" is dropped, at most 8 characters.
std::string GameNameFromArgument(std::string_view argument, int& major_bbs_mode);

// True when name + an extension names a file of the current directory: no
// directory separator, drive colon or wildcard, no control character, and
// no leading "." (which would make a hidden file, or "..").
bool GameNameFormsFileName(std::string_view name);

// Brings everything up, from the tables to the opening animation, and
// sends one carriage return when the line is up. Returns false when the
// program cannot run (the picture file is missing); the reason is shown.
bool StartUp(Program& program);

// The loop the program runs in until the player confirms the exit prompt
// (or a headless run has nothing left to do). Every command started from a
// key runs to its end inside one pass.
void MainLoop(Program& program);
// One pass of the loop; false once the exit has been confirmed.
bool MainLoopPass(Program& program);

// The orderly exit: closes the line, writes the busted list, the
// configuration and the database, switches to the text screen and, when
// error_code is not 0, shows the emergency report. Returns the exit status.
int ShutDown(Program& program, int error_code);

// Prints the lost-carrier line below the cursor, once per run.
void NoCarrierNotice(Program& program);

// Redraws the next of the console's ten indicator lights in a random colour.
void ConsoleLights(Program& program);

// Waits for a key with the console lights running while the console is
// shown, as every menu and question does. Throws ScriptEnded when a
// headless run has no more keys to come or the window has been closed.
std::string WaitKeyWithLights(Program& program);

// What a crash signal writes to standard error: the warning, that nothing
// was saved, and the line of the emergency report for the fault.
std::string CrashMessage(int signal_number);

// Runs StartUp and MainLoop with every run-time error trapped and sent to
// ShutDown; returns the exit status (0 after a normal exit).
int RunProgram(Program& program);

}  // namespace kz
