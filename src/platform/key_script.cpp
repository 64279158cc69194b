/*
 * Translates a key script into a list of steps for a player to run later. ParseKeyScript copies
 * plain characters as key steps and hands the text between braces to ParseToken, which tries the
 * fixed names first and then the forms with a prefix or an argument. Any error throws
 * std::invalid_argument, so a caller gets either the whole script or no steps at all.
 */
#include "platform/key_script.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/keyboard.h"

namespace kz {

namespace {

// The longest pause a script may ask for: an hour of ticks.
constexpr long kMaxWaitTicks = 65536;

struct NamedKey {
  std::string_view name;
  std::string key;
};

// Compared with the upper-cased token, so a name added here must be in upper case.
const NamedKey kNamedKeys[] = {
    {"ENTER", std::string(1, keys::kEnter)},
    {"ESC", std::string(1, keys::kEscape)},
    {"BS", std::string(1, keys::kBackspace)},
    {"TAB", std::string(1, keys::kTab)},
    {"SPACE", " "},
    {"LBRACE", "{"},
    {"RBRACE", "}"},
    {"UP", keys::Extended(keys::kUp)},
    {"DOWN", keys::Extended(keys::kDown)},
    {"LEFT", keys::Extended(keys::kLeft)},
    {"RIGHT", keys::Extended(keys::kRight)},
    {"HOME", keys::Extended(keys::kHome)},
    {"END", keys::Extended(keys::kEnd)},
    {"PGUP", keys::Extended(keys::kPageUp)},
    {"PGDN", keys::Extended(keys::kPageDown)},
    {"INS", keys::Extended(keys::kInsert)},
    {"DEL", keys::Extended(keys::kDelete)},
};

// Never returns, which is why ParseToken can end in a call to it without a return value.
[[noreturn]] void Fail(std::string_view token, std::string_view why) {
  throw std::invalid_argument("bad key script token {" + std::string(token) +
                              "}: " + std::string(why));
}

// A decimal number in [low, high], or -1 when the text is not one.
long Number(std::string_view text, long low, long high) {
  // Nine digits at most keep the value below a thousand million, which fits even a 32-bit long.
  // Signs are refused, so -1 cannot be mistaken for a parsed number.
  if (text.empty() || text.size() > 9) return -1;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return (value >= low && value <= high) ? value : -1;
}

// F1..F10 as 1..10, or 0.
int FunctionNumber(std::string_view name) {
  if (name.size() < 2 || name[0] != 'F') return 0;
  // Turns the -1 of a failed parse into 0, which callers test as false: "F10" gives 10, "F11" and
  // "FX" give 0.
  return static_cast<int>(std::max(0L, Number(name.substr(1), 1, 10)));
}

// The argument of "WORD n" (one or more blanks between), or nothing.
std::optional<std::string_view> Argument(std::string_view name, std::string_view word) {
  if (name.size() <= word.size() || name.substr(0, word.size()) != word) return std::nullopt;
  std::string_view rest = name.substr(word.size());
  // The blank is what separates words that share a beginning: for "WAITFOR X" and the word "WAIT"
  // the rest starts with "F", so it is no match. The view returned points into the name, which
  // must outlive it.
  if (rest[0] != ' ') return std::nullopt;
  size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::string_view();
  return rest.substr(start);
}

ScriptStep KeyStep(std::string key) {
  ScriptStep step;
  step.key = std::move(key);
  return step;
}

ScriptStep ParseToken(std::string_view token) {
  // Names are case-insensitive; blanks around the name do not count.
  size_t first = token.find_first_not_of(' ');
  size_t last = token.find_last_not_of(' ');
  if (first == std::string_view::npos) Fail(token, "empty key name");
  std::string name = UpperCase(token.substr(first, last - first + 1));

  for (const NamedKey& named : kNamedKeys) {
    if (name == named.name) return KeyStep(named.key);
  }
  if (name == "IDLE") {
    ScriptStep step;
    step.kind = ScriptStep::Kind::kIdle;
    return step;
  }
  // Handled by name because FunctionNumber stops at 10.
  if (name == "F11") return KeyStep(keys::Extended(keys::kF11));
  if (name == "F12" || name == "PRTSC") {
    ScriptStep step;
    step.kind = ScriptStep::Kind::kScreenshot;
    return step;
  }
  if (name == "WAITFOR" || Argument(name, "WAITFOR")) {
    // The text keeps its case and its inner blanks: it is looked for as the
    // game prints it.
    const std::string_view rest = token.substr(first + 7, last + 1 - (first + 7));
    // rest is cut from token, not from the upper-cased name, starting after the seven letters of
    // the word. "waitfor  Main Menu" leaves "  Main Menu", and start = 2 gives "Main Menu".
    const size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) Fail(token, "WAITFOR takes the text to wait for");
    ScriptStep step;
    step.kind = ScriptStep::Kind::kWaitFor;
    step.text = std::string(rest.substr(start));
    return step;
  }
  if (name.size() == 6 && name.substr(0, 5) == "CTRL-" && name[5] >= 'A' && name[5] <= 'Z') {
    // Maps the letters to control codes 1 to 26: CTRL-C gives 'C' - 'A' + 1 = 3.
    return KeyStep(std::string(1, static_cast<char>(name[5] - 'A' + 1)));
  }
  if (int f = FunctionNumber(name)) return KeyStep(keys::FunctionKey(f));
  if (name.substr(0, 4) == "ALT-") {
    std::string_view rest = std::string_view(name).substr(4);
    if (int f = FunctionNumber(rest)) return KeyStep(keys::AltFunctionKey(f));
    if (rest.size() == 1) {
      // A scan code of 0 means there is no such Alt key, and control falls to the error below.
      if (uint8_t scan = keys::AltScanCode(rest[0])) return KeyStep(keys::Extended(scan));
    }
    Fail(token, "ALT- takes a letter, a digit or F1 to F10");
  }
  if (auto arg = Argument(name, "CHR")) {
    long n = Number(*arg, 0, 255);
    if (n < 0) Fail(token, "CHR takes a number from 0 to 255");
    return KeyStep(std::string(1, static_cast<char>(n)));
  }
  if (auto arg = Argument(name, "SCAN")) {
    long n = Number(*arg, 0, 255);
    if (n < 0) Fail(token, "SCAN takes a number from 0 to 255");
    return KeyStep(keys::Extended(static_cast<uint8_t>(n)));
  }
  if (auto arg = Argument(name, "WAIT")) {
    long n = Number(*arg, 0, kMaxWaitTicks);
    if (n < 0) Fail(token, "WAIT takes a number of ticks from 0 to 65536");
    ScriptStep step;
    step.kind = ScriptStep::Kind::kWait;
    step.ticks = static_cast<int>(n);
    return step;
  }
  Fail(token, "unknown key name");
}

}  // namespace

std::vector<ScriptStep> ParseKeyScript(std::string_view text) {
  std::vector<ScriptStep> steps;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // Line breaks outside braces type nothing, so a script can be wrapped freely; pressing Enter
    // takes {ENTER}. Blanks, by contrast, are typed.
    if (c == '\n' || c == '\r') {
      ++i;
    } else if (c == '{') {
      size_t close = text.find('}', i + 1);
      size_t nested = text.find('{', i + 1);
      // A second "{" before the "}" means the first was never closed: "{UP{DOWN}" has nested = 3
      // and close = 8. When there is no second brace, nested is npos, the largest value, and the
      // test fails as it should.
      if (close == std::string_view::npos || nested < close) {
        // Quotes at most 20 characters and stops before the next brace, so the message shows just
        // the broken token.
        size_t end = std::min(text.size(), std::min(nested, i + 20));
        throw std::invalid_argument("unclosed \"{\" in key script near \"" +
                                    std::string(text.substr(i, end - i)) + "\"");
      }
      steps.push_back(ParseToken(text.substr(i + 1, close - i - 1)));
      i = close + 1;
    } else {
      // Everything else is typed as it stands, including a "}" that closes nothing.
      steps.push_back(KeyStep(std::string(1, c)));
      ++i;
    }
  }
  return steps;
}

}  // namespace kz
