/*
 * Turns modem command text into data without acting on it. ParseHayesLine walks the line once with
 * a Cursor, reading a letter, then its number, and appending one command for each; the first thing
 * it does not accept discards the whole list. A dial command takes all the remaining text.
 * ParseDialString is a separate step that resolves such text through the phonebook and splits it
 * into host and port.
 */
#include "platform/hayes.h"

#include "platform/keyboard.h"

namespace kz {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

HayesCommand Command(HayesOp op, int value, int reg = -1) {
  HayesCommand command;
  command.op = op;
  command.value = value;
  command.reg = reg;
  return command;
}

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  bool done() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  // Gives a zero character past the end. No command matches it, so a line ending in a bare "&" is
  // refused like an unknown letter.
  char Next() { return pos_ < text_.size() ? text_[pos_++] : '\0'; }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  // A decimal number of at most three digits; `fallback` when none.
  std::optional<int> Number(int fallback) {
    // A missing number yields the fallback, while one of more than three digits yields nothing, so
    // callers can tell the two apart. "007" is 7 and "0007" is refused.
    if (!IsDigit(Peek())) return fallback;
    int value = 0, digits = 0;
    while (IsDigit(Peek())) {
      if (++digits > 3) return std::nullopt;
      value = value * 10 + (Next() - '0');
    }
    return value;
  }
  std::string_view Rest() {
    std::string_view rest = text_.substr(pos_);
    pos_ = text_.size();
    return rest;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// A letter that takes a number in [low, high].
bool Ranged(Cursor& cursor, int low, int high, int& value) {
  // A letter without a number counts as 0, so "E" equals "E0". Blanks are not skipped here: the
  // digits must follow the letter directly.
  auto number = cursor.Number(0);
  if (!number || *number < low || *number > high) return false;
  value = *number;
  return true;
}

// Decides what follows a register number: "S7?" reads, "S7=45" writes 45 and a plain "S7" selects.
// Blanks are allowed around the "=", and an "=" with no number after it writes 0.
std::optional<HayesCommand> ParseRegister(Cursor& cursor, int reg) {
  cursor.SkipBlanks();
  if (cursor.Peek() == '?') {
    cursor.Next();
    return Command(HayesOp::kRegisterRead, 0, reg);
  }
  if (cursor.Peek() == '=') {
    cursor.Next();
    cursor.SkipBlanks();
    auto value = cursor.Number(0);
    if (!value || *value > 255) return std::nullopt;
    return Command(HayesOp::kRegisterWrite, *value, reg);
  }
  if (reg < 0) return std::nullopt;
  return Command(HayesOp::kRegisterSelect, 0, reg);
}

}  // namespace

// "E0Q1S7=45" gives echo 0, quiet 1 and a write of 45 to register 7. Commands collect in a local
// list, so an error late in the line leaves no trace of the earlier ones.
std::optional<std::vector<HayesCommand>> ParseHayesLine(std::string_view line) {
  std::vector<HayesCommand> commands;
  Cursor cursor(line);
  while (!cursor.done()) {
    char letter = UpperChar(cursor.Next());
    int value = 0;
    switch (letter) {
      case 'E':
      case 'V':
      case 'Q':
      case 'O': {
        if (!Ranged(cursor, 0, 1, value)) return std::nullopt;
        HayesOp op = letter == 'E'   ? HayesOp::kEcho
                     : letter == 'V' ? HayesOp::kVerbose
                     : letter == 'Q' ? HayesOp::kQuiet
                                     : HayesOp::kOnline;
        commands.push_back(Command(op, value));
        break;
      }
      case 'H':
        if (!Ranged(cursor, 0, 1, value)) return std::nullopt;
        commands.push_back(Command(value == 0 ? HayesOp::kHangUp : HayesOp::kIgnored, value));
        break;
      case 'Z':
        if (!Ranged(cursor, 0, 1, value)) return std::nullopt;
        commands.push_back(Command(HayesOp::kReset, value));
        break;
      case 'I':
        if (!Ranged(cursor, 0, 9, value)) return std::nullopt;
        commands.push_back(Command(HayesOp::kInfo, value));
        break;
      case 'L':
      case 'M':
        if (!Ranged(cursor, 0, 3, value)) return std::nullopt;
        commands.push_back(Command(HayesOp::kIgnored, value));
        break;
      case 'X':
        if (!Ranged(cursor, 0, 7, value)) return std::nullopt;
        commands.push_back(Command(HayesOp::kIgnored, value));
        break;
      case 'B':
      case 'N':
      case 'W':
        if (!Ranged(cursor, 0, 2, value)) return std::nullopt;
        commands.push_back(Command(HayesOp::kIgnored, value));
        break;
      case 'S': {
        auto reg = cursor.Number(-1);
        // The fallback of -1 makes an "S" without a number fail here. Valid registers are 0 to 37.
        if (!reg || *reg < 0 || *reg >= kHayesRegisterCount) return std::nullopt;
        auto command = ParseRegister(cursor, *reg);
        if (!command) return std::nullopt;
        commands.push_back(*command);
        break;
      }
      case '?':
        // Reached only when "?" stands where a command starts; after a register number
        // ParseRegister has already consumed it. The register stays -1, the selected one.
        commands.push_back(Command(HayesOp::kRegisterRead, 0));
        break;
      case '=': {
        cursor.SkipBlanks();
        auto number = cursor.Number(0);
        if (!number || *number > 255) return std::nullopt;
        commands.push_back(Command(HayesOp::kRegisterWrite, *number));
        break;
      }
      case '&': {
        char which = UpperChar(cursor.Next());
        switch (which) {
          case 'C':
            if (!Ranged(cursor, 0, 1, value)) return std::nullopt;
            commands.push_back(Command(HayesOp::kCarrierMode, value));
            break;
          case 'F':
            if (!Ranged(cursor, 0, 0, value)) return std::nullopt;
            commands.push_back(Command(HayesOp::kFactory, 0));
            break;
          case 'D':
          case 'K':
          case 'S':
          case 'W':
          case 'V':
            if (!Ranged(cursor, 0, 9, value)) return std::nullopt;
            commands.push_back(Command(HayesOp::kIgnored, value));
            break;
          default:
            return std::nullopt;
        }
        break;
      }
      case 'D': {
        // Taking the rest empties the cursor, which also ends the outer loop. A ";" or a letter in
        // the dial text is therefore never read as another command.
        const std::string_view raw = cursor.Rest();
        // T and P are the tone and pulse modifiers only directly after the
        // D: "ATD telnet.example.com" dials the whole name.
        const bool modifier =
            !raw.empty() && (UpperChar(raw[0]) == 'T' || UpperChar(raw[0]) == 'P');
        std::string rest = Trim(raw);
        while (!rest.empty() && (rest.back() == ';' || rest.back() == ' ')) rest.pop_back();
        if (!rest.empty() && UpperChar(rest[0]) == 'L' && Trim(rest.substr(1)).empty()) {
          commands.push_back(Command(HayesOp::kRedial, 0));
          break;
        }
        // "DTL" redials too.
        HayesCommand dial = Command(HayesOp::kDial, 0);
        // Both forms start out the same, and only a modifier shortens the first. "DTHOST" dials
        // "HOST" and keeps "THOST" as typed. An empty dial text is still passed on as a dial
        // command.
        dial.dial = dial.dial_as_typed = rest;
        if (modifier) {
          // The modifier was the very first character of raw, so trimming left it at rest[0] and
          // dropping one character removes exactly it.
          dial.dial = Trim(rest.substr(1));
          if (dial.dial.size() == 1 && UpperChar(dial.dial[0]) == 'L') dial.op = HayesOp::kRedial;
        }
        commands.push_back(dial);
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return commands;
}

std::optional<DialTarget> ParseDialString(std::string_view text,
                                          const std::map<std::string, std::string>& phonebook) {
  std::string target = Trim(text);
  // Only the typed name is lower-cased, so phonebook keys must be stored in lower case to be
  // found. The entry's text is not looked up again, so one entry cannot lead to another.
  if (auto entry = phonebook.find(LowerCase(target)); entry != phonebook.end())
    target = Trim(entry->second);
  if (target.empty()) return std::nullopt;

  DialTarget result;
  std::string port_text;
  // Brackets are tested first because the host inside may contain colons. "[v6]:2323" has its
  // bracket at 3, giving host "v6" and port text "2323".
  if (target[0] == '[') {
    size_t close = target.find(']');
    if (close == std::string::npos) return std::nullopt;
    result.host = target.substr(1, close - 1);
    std::string rest = Trim(target.substr(close + 1));
    if (!rest.empty() && rest[0] == ':') rest = Trim(rest.substr(1));
    port_text = rest;
  } else if (size_t blank = target.find_first_of(" \t"); blank != std::string::npos) {
    result.host = target.substr(0, blank);
    port_text = Trim(target.substr(blank + 1));
  } else if (size_t colon = target.find(':');
             colon != std::string::npos && target.find(':', colon + 1) == std::string::npos) {
    // Only a single colon separates a port: "host:2323" is split, while "a:b:c" falls through and
    // is kept whole as the host.
    result.host = target.substr(0, colon);
    port_text = Trim(target.substr(colon + 1));
  } else {
    result.host = target;  // a bare name, or an IPv6 address without a port
  }
  if (result.host.empty()) return std::nullopt;
  // Without port text, as in "host" or "host:", the port keeps its default of 23.
  if (!port_text.empty()) {
    // Five digits at most keep the sum far inside an int; 99999 passes here and fails the range
    // check below.
    if (port_text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : port_text) {
      if (!IsDigit(c)) return std::nullopt;
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    result.port = port;
  }
  return result;
}

}  // namespace kz
