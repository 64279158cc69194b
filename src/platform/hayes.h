#pragma once
// The Hayes command language of the built-in modem: a command line after
// "AT" parsed into commands, and a dial string parsed into host and port.
// Parsing only; the modem acts on the result.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

enum class HayesOp {
  kEcho,            // E0 / E1
  kVerbose,         // V0 / V1
  kQuiet,           // Q0 / Q1
  kHangUp,          // H / H0 (H1 is accepted and does nothing)
  kReset,           // Z
  kFactory,         // &F
  kOnline,          // O
  kDial,            // D..., always last on a line
  kRedial,          // DL
  kCarrierMode,     // &C0 / &C1
  kRegisterSelect,  // Sn
  kRegisterRead,    // Sn? or ?
  kRegisterWrite,   // Sn=v or =v
  kInfo,            // I / In
  kIgnored,         // settings that mean nothing here: L, M, X, B, N, W, &D, &K, &W, ...
};

struct HayesCommand {
  HayesOp op = HayesOp::kIgnored;
  int value = 0;     // the number after the letter (or the register value)
  int reg = -1;      // register number; -1 = the selected register
  std::string dial;  // the dial string, a T or P modifier right after the D removed
  // The dial string as typed: "ATDPRACTICE" may name the phonebook entry
  // PRACTICE rather than dial "RACTICE" by pulse.
  std::string dial_as_typed;
};

inline constexpr int kHayesRegisterCount = 38;
// The S registers the modem acts on.
inline constexpr int kEscapeCharRegister = 2;      // S2, the "+" of "+++"
inline constexpr int kCarriageReturnRegister = 3;  // S3
inline constexpr int kLineFeedRegister = 4;        // S4
inline constexpr int kBackspaceRegister = 5;       // S5
inline constexpr int kConnectWaitRegister = 7;     // S7, seconds to wait for the connection
inline constexpr int kGuardTimeRegister = 12;      // S12, fiftieths of a second

// Parses what follows "AT" (case-insensitive; blanks between commands are
// ignored). Nothing on an error: the modem then answers ERROR and does
// nothing of the line.
std::optional<std::vector<HayesCommand>> ParseHayesLine(std::string_view line);

struct DialTarget {
  std::string host;
  int port = 23;
};

// "host", "host:port", "host port", "[v6]:port", or a phonebook name
// (case-insensitive; its entry is parsed the same way). Nothing when the
// string is empty or the port is not 1 to 65535.
std::optional<DialTarget> ParseDialString(std::string_view text,
                                          const std::map<std::string, std::string>& phonebook);

}  // namespace kz
