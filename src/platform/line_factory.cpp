/*
 * Picks the line device for a port number; only the modem receives the dialing, telnet and clock
 * settings.
 */
#include "platform/line_factory.h"

#include "platform/modem.h"
#include "platform/serial_device.h"

namespace kz {

std::unique_ptr<SerialLine> MakeSerialLine(int port, const LineConfig& config,
                                           std::function<int64_t()> now_ms) {
  // This check must precede the lookup, which maps ports 1 to 4 to entries 0 to 3.
  if (port < 1 || port > 4) return std::make_unique<NoPortLine>();
  const LinePortConfig& chosen = config.ports[static_cast<size_t>(port - 1)];
  // An empty device name also selects the modem.
  if (!chosen.device.empty() && chosen.device != kBuiltInModem)
    return std::make_unique<SerialDevice>(chosen.device, config.send_timeout_ms);
  ModemOptions options;
  options.phonebook = config.phonebook;
  // On a raw port the modem creates no telnet session, so the next two settings have no effect.
  options.telnet = !chosen.raw;
  options.binary = config.telnet_binary;
  options.enter_crlf = config.telnet_enter_crlf;
  options.connect_baud = config.connect_baud;
  options.send_timeout_ms = config.send_timeout_ms;
  options.dial_on_open = config.dial;
  return std::make_unique<Modem>(std::move(options), std::move(now_ms));
}

}  // namespace kz
