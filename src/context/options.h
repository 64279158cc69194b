#pragma once
// The command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct Options {
  std::string game_argument;  // GAMENAME[/M] as given
  bool headless = false;
  bool no_sound = false;
  std::optional<bool> virtual_clock;  // default: virtual when headless
  std::string keys;                   // --keys
  std::string keys_file;              // --keys-file
  std::string screenshot;             // --screenshot FILE, written at exit
  std::string data_dir;               // --data-dir
  std::string settings_file;          // --settings
  std::optional<int> port;            // --port N
  std::string serial_device;          // --serial DEVICE
  std::string dial;                   // --dial HOST[:PORT]
  std::optional<uint32_t> seed;       // --seed N (random numbers)
  std::vector<std::string> batch;     // --batch COMMAND ARGS...
  bool test_pattern = false;          // --test-pattern
  bool show_help = false;
  bool show_version = false;
};

// Parses argv; on a bad command line returns nothing and sets error.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

std::string HelpText();
std::string VersionText();

// GameName from the command-line argument: upper case, a trailing "/M" sets
// major_bbs_mode to 1, a leading "/" or "\" is dropped, at most 8 characters.
std::string GameNameFromArgument(std::string_view argument, int& major_bbs_mode);

// True when name + an extension names a file of the current directory: no
// directory separator, drive colon or wildcard, no control character, and
// no leading "." (which would make a hidden file, or "..").
bool GameNameFormsFileName(std::string_view name);

}  // namespace kz
