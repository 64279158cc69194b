/*
 * Turns the command line into an Options value, and the game's word into a name fit for a file
 * name. ParseOptions walks argv once from left to right, so a repeated option with one value keeps
 * its last setting, and the first error ends the walk with nothing returned. It gathers the game
 * words as typed; GameNameFromArgument does the stripping, upper-casing and shortening, and
 * GameNameFormsFileName judges whether a name is usable.
 */
#include "context/options.h"

#include <cstdlib>
#include <string_view>

#include "base/text.h"
#include "platform/keyboard.h"

namespace kz {

namespace {

// Succeeds only when strtol consumes the whole text and the value lies in min..max, both ends
// included; "4x" stops at the x and fails. On failure out keeps its old value.
bool ParseNumber(std::string_view text, long min, long max, long& out) {
  // On an empty string strtol stops at the terminator with 0, which the check below would accept
  // as a number.
  if (text.empty()) return false;
  // strtol needs a terminated string, which a string_view does not promise.
  std::string copy(text);
  char* end = nullptr;
  long value = std::strtol(copy.c_str(), &end, 10);
  if (*end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options options;
  bool have_game = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the next word as the option's value and moves i past it, so the loop does not read it
    // again as an option. The word is taken whatever it looks like: "--keys --headless" stores
    // "--headless" as the keys.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on from here, so a bad option later on the line still ends in an error.
      options.show_help = true;
    } else if (arg == "--version") {
      options.show_version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--no-sound") {
      options.no_sound = true;
    } else if (arg == "--virtual-clock") {
      options.virtual_clock = true;
    } else if (arg == "--real-clock") {
      // An explicit false differs from the unset optional, which leaves the choice to the default.
      options.virtual_clock = false;
    } else if (arg == "--test-pattern") {
      options.test_pattern = true;
    } else if (arg == "--keys") {
      if (!value(options.keys)) return std::nullopt;
    } else if (arg == "--keys-file") {
      if (!value(options.keys_file)) return std::nullopt;
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot)) return std::nullopt;
    } else if (arg == "--data-dir") {
      if (!value(options.data_dir)) return std::nullopt;
    } else if (arg == "--settings") {
      if (!value(options.settings_file)) return std::nullopt;
    } else if (arg == "--serial") {
      if (!value(options.serial_device)) return std::nullopt;
    } else if (arg == "--dial") {
      if (!value(options.dial)) return std::nullopt;
    } else if (arg == "--port" || arg == "--seed") {
      if (!value(text)) return std::nullopt;
      long number = 0;
      if (arg == "--port") {
        if (!ParseNumber(text, 0, 4, number)) {
          error = "--port takes 0 to 4";
          return std::nullopt;
        }
        options.port = static_cast<int>(number);
      } else {
        // The upper bound is the largest uint32_t, so the cast below loses nothing.
        if (!ParseNumber(text, 0, 0xFFFFFFFFL, number)) {
          error = "--seed takes a number";
          return std::nullopt;
        }
        options.seed = static_cast<uint32_t>(number);
      }
    } else if (arg == "--batch") {
      // Everything after --batch belongs to the batch command.
      for (++i; i < argc; ++i) options.batch.emplace_back(argv[i]);
      // The inner loop has left i at argc, which ends the outer loop too: --headless, for example,
      // counts only when it stands before --batch.
      if (options.batch.empty()) {
        error = "--batch needs a command";
        return std::nullopt;
      }
    } else if (arg.size() > 1 && arg.substr(0, 2) == "--") {
      // A bare "--" also ends here, while a word with a single dash other than -h is taken as a
      // game word.
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    } else {
      // The game name may be written as /TRADE/M, so a leading "/" is not an
      // option; "TRADE /M" in two words is the same command line as one.
      if (have_game) options.game_argument += ' ';
      options.game_argument += std::string(arg);
      have_game = true;
    }
  }
  return options;
}

std::string VersionText() { return "KZVIEW for Linux 0.1.0\n"; }

// The raw string ends at the first closing parenthesis directly followed by a double quote, so the
// text must not contain that pair. It is not tied to ParseOptions: a changed option has to be
// edited in both.
std::string HelpText() {
  return R"(Usage: kzview [options] GAMENAME[/M]

KZVIEW is a graphical terminal and universe database for the space-trading
game played on bulletin-board systems. GAMENAME (up to 8 characters) names
the game's data files in the current directory; "/M" marks a game hosted on
MajorBBS.

Options:
  --help                 show this text and exit
  --version              show the version and exit
  --headless             run without a window or sound (scripts and tests)
  --no-sound             run without digitised sound
  --keys TEXT            type these keys (notation: {ENTER} {ESC} {F1}..{F10}
                         {ALT-A} {CTRL-B} {UP} {PGDN} {WAIT n} {IDLE} ...)
  --keys-file FILE       type the keys written in FILE
  --screenshot FILE      write a PNG of the screen when the program ends
  --data-dir DIR         where the picture file and sounds are installed
  --settings FILE        the settings file (default ~/.config/kzview/kzview.conf)
  --port N               use COM port N (0 = no port) for this run
  --serial DEVICE        connect the port to a serial device such as /dev/ttyUSB0
  --dial HOST[:PORT]     dial a telnet board as the program starts (the call
                         goes on in the background)
  --seed N               seed the random numbers (repeatable runs)
  --virtual-clock        let time run only while the program waits (default
                         when headless off-line); --real-clock for real time
                         (default in a window and headless on a live line)
  --test-pattern         draw the display test pattern and wait for Ctrl-X
  --batch COMMAND ...    run a batch command without a window and exit

In headless runs the program ends by itself when the key script is used up.
The settings file also names the printers: "lpt1 = lp" (the default print
queue), "lpt2 = QUEUE" (that queue, printed with lp -d QUEUE) or
"lpt1 = file:PATH" (added to the end of a file).
It can also force the game server's flavour ("flavour = standard", "major"
or "today"; otherwise a game named GAME/M is MajorBBS's, and a main prompt
such as "Command [TL=00:00:00]" shows today's servers) and replace each
flavour's prompt endings and interrogation texts ("today.%0 = p)? :",
"today.mode_switch = 94"; see README.md), and how long a wait on the game
goes on with nothing received ("wait.silence_seconds = 15"; 0 = no limit).
PrintScreen or F12 saves the screen as kzview-NNN.png in the current directory.

Keys (at the console):
  Ctrl-X leave   Ctrl-C download the universe   Ctrl-Z 24/40 rows
  Ctrl-B record/play back   Ctrl-Y reset menu   Ctrl-P printer menu
  F1 library  F2 ship control  F3 capture on/off  F4 data menu  F5 sector map
  F6 level diagram, ether probes  F7 macro menu  F8 configuration  F9 shell
  F10 utility menu   ALT-0..9 the *.mac macro files of the game's directory
  ALT-B H I J N D V W, ALT-F1..F5 the kzmacros.fil macros; other ALT keys
  the built-in trading, planet and Stardock macros (see README.md)
)";
}

// The suffix goes first, then one leading slash, then the excess length. "/trade/m" becomes
// "/TRADE/M", "/TRADE" and finally "TRADE". major_bbs_mode is written only when the suffix is
// found, so the caller must set its starting value. The result can be empty, as for "/M" alone.
std::string GameNameFromArgument(std::string_view argument, int& major_bbs_mode) {
  std::string name = UpperCase(argument);
  if (name.size() >= 2 && name.compare(name.size() - 2, 2, "/M") == 0) {
    major_bbs_mode = 1;
    name.resize(name.size() - 2);
    // Removes the blank left when the suffix was a word of its own: "TRADE /M" gives "TRADE".
    name = TrimRight(name);
  }
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) name.erase(0, 1);
  // Cutting before the suffix test would lose the "/M" of an eight-letter name.
  if (name.size() > 8) name.resize(8);
  return name;
}

bool GameNameFormsFileName(std::string_view name) {
  if (name.empty() || name[0] == '.') return false;
  // Through a signed char, bytes above 127 would be negative and fail the control-character test;
  // as unsigned they pass.
  for (unsigned char c : name)
    if (c < ' ' || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') return false;
  return true;
}

}  // namespace kz
