/*
 * Turns the text settings into the line factory's configuration and, from that and the
 * command-line options, decides how a run begins. The clock choice asks whether the run starts on
 * a live line, and that check builds the whole line configuration again to look at the port
 * devices. Nothing is kept between calls, so equal settings and options give equal answers.
 */
#include "core/line_config.h"

#include <string>

#include "platform/keyboard.h"

namespace kz {

namespace {

constexpr std::string_view kPhonePrefix = "phone.";

// on/off, yes/no, true/false, 1/0; anything else keeps the default.
bool Switch(const Settings& settings, std::string_view key, bool fallback) {
  if (!settings.Has(key)) return fallback;
  std::string value = LowerCase(settings.Get(key));
  if (value == "on" || value == "yes" || value == "true" || value == "1") return true;
  if (value == "off" || value == "no" || value == "false" || value == "0") return false;
  return fallback;
}

}  // namespace

LineConfig LineConfigFromSettings(const Settings& settings) {
  LineConfig config;
  const bool all_raw = Switch(settings, "line.raw", false);
  for (int n = 1; n <= 4; ++n) {
    LinePortConfig& port = config.ports[static_cast<size_t>(n - 1)];
    const std::string key = "com" + std::to_string(n);
    std::string device = settings.Get(key);
    if (device.empty() || LowerCase(device) == kBuiltInModem) {
      port.device = kBuiltInModem;
    } else if (LowerCase(device) == "serial") {
      port.device = "/dev/ttyS" + std::to_string(n - 1);
    } else {
      port.device = device;
    }
    // line.raw is the default for all four ports and a port's own key wins: with line.raw on and
    // com2.raw off, ports 1, 3 and 4 are raw and port 2 is not.
    port.raw = Switch(settings, key + ".raw", all_raw);
  }
  // The practice universe that the run command starts is always in the book;
  // a phone.practice line may move it.
  config.phonebook["practice"] = "127.0.0.1:2002";
  // A key must be longer than the prefix, so a bare "phone." adds no nameless entry, and an empty
  // value cannot blank out the practice number.
  for (const auto& [key, value] : settings.values) {
    if (key.size() > kPhonePrefix.size() &&
        key.compare(0, kPhonePrefix.size(), kPhonePrefix) == 0 && !value.empty())
      config.phonebook[key.substr(kPhonePrefix.size())] = value;
  }
  config.telnet_binary = Switch(settings, "telnet.binary", true);
  config.telnet_enter_crlf = LowerCase(settings.Get("telnet.enter", "crnul")) == "crlf";
  int baud = settings.GetInt("modem.baud", 0);
  config.connect_baud = baud > 0 ? baud : 0;
  // Zero is accepted here; a negative value leaves the default time-out.
  int timeout = settings.GetInt("line.send_timeout", config.send_timeout_ms);
  if (timeout >= 0) config.send_timeout_ms = timeout;
  return config;
}

bool StartsOnLiveLine(const Options& options, const Settings& settings) {
  if (options.port == 0) return false;  // no port: nothing to dial or read
  if (!options.dial.empty() || !options.serial_device.empty()) return true;
  const LineConfig config = LineConfigFromSettings(settings);
  for (int n = 1; n <= 4; ++n) {
    if (options.port && *options.port != n) continue;
    if (config.ports[static_cast<size_t>(n - 1)].device != kBuiltInModem) return true;
  }
  return false;
}

bool UseVirtualClock(const Options& options, const Settings& settings) {
  return options.virtual_clock.value_or(options.headless && !StartsOnLiveLine(options, settings));
}

}  // namespace kz
