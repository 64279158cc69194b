// The configuration menu and its Advanced Settings dialog.

#include "universe/config_menu.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/text.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "core/config_file.h"
#include "platform/keyboard.h"
#include "ui/alerts.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"
#include "ui/status_prompt.h"
#include "ui/stroke_font.h"
#include "universe/universe.h"

namespace kz {

namespace {

constexpr int kLabelRows[] = {43, 58, 73, 88, 103};
constexpr int kLeftKeyX = 90;
constexpr int kLeftLabelX = 110;
// Two pixels left of the label's column so that an eight-character value
// ("XON/XOFF") ends before the right-hand key digits at x 320.
constexpr int kLeftValueX = 256;
constexpr int kRightKeyX = 320;
constexpr int kRightLabelX = 340;
constexpr int kRightValueX = 488;
constexpr int kLabelWidth = 18 * 8;  // ") ...Printer Port:"

constexpr int kMaxUniverseSizeDigits = 5;
constexpr int kMaxPercentDigits = 4;
constexpr size_t kPercentLength = 4;

// The baud rates key 5 steps through, in order.
constexpr int32_t kBaudRates[] = {2400, 9600, 14400, 19200, 38400, 57600};

// The Advanced Settings dialog: the questions start at this x, three rows
// of 10 pixels per question; the values sit in the "%" rows.
constexpr int kQuestionX = 92;
constexpr int kQuestionTopY = 12;
constexpr int kQuestionRowPitch = 10;

struct PercentItem {
  char key;
  int var;
  std::string_view prompt;
  double low;
  double high;
  int value_y;
};
constexpr PercentItem kPercentItems[] = {
    {'1', kSellPercentVar, kSellPercentPrompt, 2, 20, 32},
    {'2', kBuyPercentVar, kBuyPercentPrompt, 1, 20, 62},
    {'3', kStepPercentVar, kStepPercentPrompt, 0, 7, 92},
};
constexpr int kPercentValueX = 308;
constexpr int kThresholdValueX = 416;
constexpr int kThresholdValueY = 122;

void Print(Program& program, std::string_view text, int x, int y, int fg, int bg = kLightGrey) {
  GraphicsPrint(program.machine.display, 0, text, x, y, fg, bg, 8);
}

// A key as the menus compare it: an ordinary key upper-cased; the second
// byte of an extended key is a scan code and stays as it is.
std::string MenuKey(std::string key) {
  if (key.size() == 1) key = UpperCase(key);
  return key;
}

// The values, each on the panel's light grey.
void DrawValues(Program& program) {
  const Configuration& config = program.config;
  const int handshaking = config.Handshaking;
  const std::string_view handshaking_name =
      handshaking >= 0 && handshaking < 4 ? kHandshakingNames[handshaking] : std::string_view();
  Print(program, config.PrinterPort, kLeftValueX, kLabelRows[0], kBlue);
  Print(program, FormatNumber(config.CommPort), kLeftValueX, kLabelRows[1], kBlue);
  Print(program, handshaking_name, kLeftValueX, kLabelRows[2], kBlue);
  Print(program, FormatNumber(config.IrqLine), kLeftValueX, kLabelRows[3], kBlue);
  Print(program, FormatNumber(config.BaudRate), kLeftValueX, kLabelRows[4], kBlue);
  Print(program, FormatNumber(config.UniverseSize), kRightValueX, kLabelRows[0], kBlue);
  Print(program, config.PortAlert1, kRightValueX, kLabelRows[1], kBlue);
  Print(program, config.PortAlert2, kRightValueX, kLabelRows[2], kBlue);
  Print(program, config.SoundOn == 1 ? kSwitchOn : kSwitchOff, kRightValueX, kLabelRows[3], kBlue);
  Print(program, config.SpaceGraphics == 1 ? kSwitchOn : kSwitchOff, kRightValueX, kLabelRows[4],
        kBlue);
}

void DrawMenu(Program& program) {
  Display& display = program.machine.display;
  DrawBevelPanel(display, 77, 0, 486, 139, kWhite, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 84, 6, 473, 127, kDarkGrey, kWhite, kLightGrey, 0);
  DrawFramedBox(display, 104, 10, 193, 18, kWhite, kDarkGrey, kLightGrey, 0);
  DrawFramedBox(display, 344, 10, 193, 18, kWhite, kDarkGrey, kLightGrey, 0);
  Print(program, kConfigGameNameLabel, 364, 16, kBrown);
  Print(program, PadCut(program.GameName, 8), 464, 16, kBlack);
  for (int i = 0; i < 5; ++i) {
    Print(program, kConfigLeftLabels[i], kLeftLabelX, kLabelRows[i], kBlack);
    Print(program, kConfigRightLabels[i], kRightLabelX, kLabelRows[i], kBlack);
    Print(program, std::string(1, static_cast<char>('1' + i)), kLeftKeyX, kLabelRows[i], kRed);
    // The right column's keys are 6, 7, 8, 9 and 0.
    Print(program, std::string(1, static_cast<char>('0' + (6 + i) % 10)), kRightKeyX, kLabelRows[i],
          kRed);
  }
  DrawFramedBox(display, 230, 116, 180, 14, kWhite, kDarkGrey, kLightGrey, 0);
  Print(program, kAdvancedSettingsLabel, 255, 120, kBlack);
  Print(program, "A", 255, 120, kRed);
  DrawWideText(program, 124, 23, kConfigTitle, kBlack);
  DrawWideText(program, 123, 22, kConfigTitle, kYellow);
  DrawValues(program);
}

int NextBaudRate(int32_t rate) {
  const auto* at = std::find(std::begin(kBaudRates), std::end(kBaudRates), rate);
  if (at == std::end(kBaudRates)) return rate;  // an unknown rate is left alone
  ++at;
  return at == std::end(kBaudRates) ? kBaudRates[0] : *at;
}

std::string NextPortAlert(const std::string& alert) {
  int digit = alert.empty() ? 0 : ParseInt(alert.substr(alert.size() - 1)) + 1;
  // A text that did not end in a class digit starts again at class 0.
  if (digit < 0 || digit > 9) digit = 0;
  return "Class" + FormatNumberBare(digit);
}

struct MenuVisit {
  bool size_asked = false;
};

void AskUniverseSize(Program& program, MenuVisit& visit) {
  // The busted table is re-created for the new size when the menu is left;
  // what it holds is kept in the .DAT file first.
  if (!visit.size_asked) WriteBustedList(program);
  visit.size_asked = true;
  program.machine.display.FilledBox(490, 42, 530, 52, kLightGrey);
  std::string answer;
  StatusPrompt(program, kUniverseSizePrompt, answer, kMaxUniverseSizeDigits);
  Configuration& config = program.config;
  // Five digits may read past 16 bits, so the answer is read wide; the size
  // stays as it was when refused.
  int64_t size = 0;
  for (char c : Trim(answer)) {
    if (c < '0' || c > '9') break;
    size = size * 10 + (c - '0');
  }
  if (size > kMaxUniverseSize) {
    StatusAlert(program, kUniverseSizeRefused, 0);
  } else if (size > 0) {
    config.UniverseSize = static_cast<int>(size);
  }
}

// Keys 0 to 9.
void SettingKey(Program& program, int n, MenuVisit& visit) {
  Configuration& config = program.config;
  switch (n) {
    case 1:
      config.PrinterPort = config.PrinterPort == "LPT1" ? "LPT2" : "LPT1";
      break;
    case 2:
      config.CommPort = config.CommPort + 1 > 4 ? 0 : config.CommPort + 1;
      break;
    case 3:
      config.Handshaking = config.Handshaking + 1 > 3 ? 0 : config.Handshaking + 1;
      break;
    case 4:
      config.IrqLine = config.IrqLine + 1 > 7 ? 2 : config.IrqLine + 1;
      break;
    case 5:
      config.BaudRate = NextBaudRate(config.BaudRate);
      break;
    case 6:
      AskUniverseSize(program, visit);
      break;
    case 7:
      config.PortAlert1 = NextPortAlert(config.PortAlert1);
      break;
    case 8:
      config.PortAlert2 = NextPortAlert(config.PortAlert2);
      break;
    case 9:
      config.SoundOn = config.SoundOn == 0 ? 1 : 0;
      break;
    case 0:
      config.SpaceGraphics = config.SpaceGraphics == 0 ? 1 : 0;
      break;
    default:
      return;
  }
  // The value column of the key's side is blanked before the values are
  // drawn again; it stops short of the labels and key digits around it.
  Display& display = program.machine.display;
  if (n >= 1 && n <= 5)
    display.FilledBox(kLeftValueX, 40, kRightKeyX - 1, 113, kLightGrey);
  else
    display.FilledBox(kRightLabelX + kLabelWidth, 40, 545, 116, kLightGrey);
  DrawValues(program);
}

void DrawAdvancedValues(Program& program) {
  for (const PercentItem& item : kPercentItems)
    Print(program, program.vars[item.var], kPercentValueX, item.value_y, kLightBlue);
  Print(program, program.vars[kPairedThresholdVar], kThresholdValueX, kThresholdValueY, kLightBlue);
}

void AdvancedSettings(Program& program) {
  Display& display = program.machine.display;
  DrawFramedBox(display, 84, 6, 473, 127, kDarkGrey, kWhite, kLightGrey, 0);
  int y = kQuestionTopY;
  for (std::string_view line : kAdvancedQuestions) {
    Print(program, line, kQuestionX, y, kBlack);
    y += kQuestionRowPitch;
  }
  for (;;) {
    DrawAdvancedValues(program);
    const std::string key = MenuKey(WaitKeyWithLights(program));
    if (IsKey(key, keys::kEscape) || IsKey(key, keys::kEnter)) break;
    for (const PercentItem& item : kPercentItems) {
      if (!IsKey(key, item.key)) continue;
      display.FilledBox(kPercentValueX - 2, item.value_y - 2, kPercentValueX + 29, item.value_y + 8,
                        kLightGrey);
      std::string answer;
      StatusPrompt(program, item.prompt, answer, kMaxPercentDigits);
      program.vars[item.var] = PercentText(answer, item.low, item.high);
    }
    if (IsKey(key, '4'))
      program.vars[kPairedThresholdVar] = NextStarThreshold(program.vars[kPairedThresholdVar]);
    ClearStatusLine(display);
  }
  ClearStatusLine(display);
}

}  // namespace

double DecimalValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  // The longest prefix that reads as a number.
  size_t end = 0;
  if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
  const size_t digits_start = end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end < text.size() && text[end] == '.') ++end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  const std::string_view mantissa = text.substr(digits_start, end - digits_start);
  if (mantissa.empty() || mantissa == ".") return 0;
  if (end < text.size() &&
      (text[end] == 'E' || text[end] == 'e' || text[end] == 'D' || text[end] == 'd')) {
    size_t exponent_end = end + 1;
    if (exponent_end < text.size() && (text[exponent_end] == '-' || text[exponent_end] == '+'))
      ++exponent_end;
    const size_t exponent_digits = exponent_end;
    while (exponent_end < text.size() && text[exponent_end] >= '0' && text[exponent_end] <= '9')
      ++exponent_end;
    if (exponent_end > exponent_digits) end = exponent_end;
  }
  std::string number(text.substr(0, end));
  for (char& c : number)
    if (c == 'D' || c == 'd') c = 'E';
  if (number[0] == '+') number.erase(0, 1);
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return std::isfinite(value) ? value : 0;
}

std::string PercentText(std::string_view answer, double low, double high) {
  const double value = std::clamp(DecimalValue(answer), low, high);
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  // The shortest form has no zero before the point.
  if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
  if (text.size() > kPercentLength) text.resize(kPercentLength);
  return text;
}

std::string NextStarThreshold(std::string_view current) {
  int64_t value = RoundEven(DecimalValue(current)) - 1;
  // Below 21 the steps start again at 100; a value above 100 (the file
  // edited by hand) comes back into range the same way.
  if (value < 21 || value > 100) value = 100;
  std::string text = FormatNumberBare(value);
  if (text.size() > 3) text.erase(0, 1);
  return text;
}

void ConfigurationMenu(Program& program) {
  Display& display = program.machine.display;
  // A save of its own: the menu can open inside another screen that keeps
  // its picture in the shared screen buffer (a change of game in the data
  // menu).
  ScreenBuffer saved;
  saved.Save(display, 0, 0, kScreenWidth - 1, 200);
  DrawMenu(program);
  MenuVisit visit;
  for (;;) {
    const std::string key = MenuKey(WaitKeyWithLights(program));
    // A digit is its key; a letter, a function key and any other key
    // without a digit count as key 0, except "A". An extended key whose
    // second byte is a digit acts as that digit (ALT-B, ALT-N, ALT-M give
    // 0, 1, 2).
    const int n = ParseInt(key);
    if (n >= 0 && n <= 9 && key != "A") {
      SettingKey(program, n, visit);
    } else if (key == "A") {
      AdvancedSettings(program);
      DrawMenu(program);
    }
    if (IsKey(key, keys::kEnter)) break;
  }
  saved.Restore(display, 0, 0);
  WriteConfigFile(program);
  if (visit.size_asked) {
    LoadConfiguration(program);
    // The sectors learned from now on must find their records at once, not
    // only after the next start.
    ResizeSectorTable(program.universe, EffectiveUniverseSize(program.config.UniverseSize));
    RecountExplored(program);
  }
}

void LoadConfiguration(Program& program) {
  Configuration& config = program.config;
  // SpaceGraphics is not reset: it was set before the first load so that the
  // opening shows stars, and a game without a file keeps it.
  const int space_graphics = config.SpaceGraphics;
  config = Configuration{};
  config.SpaceGraphics = space_graphics;
  program.vars[kStardockSectorVar].clear();
  CreateBustedTable(program.universe, EffectiveUniverseSize(config.UniverseSize));

  if (program.machine.dos.FileExists(ConfigFileName(program)))
    ReadConfigFile(program);
  else {
    // The game's first start. Should the run end in the menu, the exit
    // writes the configuration as it stands, so the menu does not come
    // back next time.
    program.lifecycle.config_loaded = true;
    ConfigurationMenu(program);
  }

  CreateBustedTable(program.universe, EffectiveUniverseSize(config.UniverseSize));
  ReadDatSections(program);
}

}  // namespace kz
