#pragma once
// The small settings file for what a game's .cfg does not cover: serial
// devices, the modem, the phonebook, the data directory. Lines "key = value";
// "#" starts a comment; keys are case-insensitive. Default location:
// $XDG_CONFIG_HOME/kzview/kzview.conf (~/.config/kzview/kzview.conf),
// or the file given with --settings.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kz {

struct Settings {
  std::map<std::string, std::string> values;  // keys lower-cased
  std::filesystem::path path;                 // where they were read from

  std::string Get(std::string_view key, std::string_view fallback = "") const;
  int GetInt(std::string_view key, int fallback) const;
  bool Has(std::string_view key) const;
};

// The default settings path.
std::filesystem::path DefaultSettingsPath();
// Reads the file; a missing file gives empty settings. Unreadable lines are
// skipped.
Settings LoadSettings(const std::filesystem::path& path);
Settings ParseSettings(std::string_view text);

}  // namespace kz
