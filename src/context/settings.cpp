/*
 * Reads "key = value" text into a map and answers lookups from it. Keys are lower-cased both when
 * stored and when looked up, which is what makes them case-insensitive; code that fills values
 * directly must do the same.
 */
#include "context/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "platform/keyboard.h"

namespace kz {

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
  auto it = values.find(LowerCase(key));
  return it == values.end() ? std::string(fallback) : it->second;
}

int Settings::GetInt(std::string_view key, int fallback) const {
  auto it = values.find(LowerCase(key));
  if (it == values.end()) return fallback;
  char* end = nullptr;
  long value = std::strtol(it->second.c_str(), &end, 10);
  // The whole value must be a number: "15 s" or an empty value gives the fallback.
  return (end && *end == '\0' && !it->second.empty()) ? static_cast<int>(value) : fallback;
}

bool Settings::Has(std::string_view key) const { return values.count(LowerCase(key)) != 0; }

std::filesystem::path DefaultSettingsPath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "kzview" / "kzview.conf";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config" / "kzview" / "kzview.conf";
  return "kzview.conf";
}

Settings ParseSettings(std::string_view text) {
  Settings settings;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    // The cut is made at any "#", so a value cannot contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = LowerCase(Trim(line.substr(0, equals)));
    if (key.empty()) continue;
    // Only the first "=" splits the line, and a repeated key keeps its last value.
    settings.values[key] = Trim(line.substr(equals + 1));
  }
  return settings;
}

Settings LoadSettings(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  Settings settings;
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    settings = ParseSettings(text.str());
  }
  // Set after parsing, because the assignment above replaces the whole struct; a file that did not
  // open still leaves its path here.
  settings.path = path;
  return settings;
}

}  // namespace kz
