/*
 * Chooses the table of prompt texts for the server in play and puts it into program.flavour.
 * UseGameFlavour picks the flavour when a game starts and hands it to SwitchFlavour, which has
 * FlavourTextsFrom copy the built-in table and lay the settings over it. StorePromptEndings then
 * copies eight of those texts into the macro variables. The variables and the table are therefore
 * separate copies that agree only as of the last switch.
 */
#include "context/flavour.h"

#include <cctype>
#include <sstream>

#include "base/text.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "context/settings.h"

namespace kz {

namespace {

// The computer's own mode switch in the standard and the MajorBBS game:
// bytes 200 to 205.
const std::string kSixByteSwitch = "\xC8\xC9\xCA\xCB\xCC\xCD";

// The base of the other two tables: a text changed here changes there too, unless they set their
// own. The planet and citadel prompts stay empty.
FlavourTexts StandardTexts() {
  FlavourTexts t;
  t.main_prompt = "lp) :";
  t.computer_prompt = "p)?";
  t.prompt23 = "one ?";
  t.prompt24 = "T] ?";
  t.prompt25 = "tion?";
  t.prompt26 = "uit) ?";
  t.prompt27 = "nt ?";
  t.prompt28 = "t ? :";
  t.mode_switch = kSixByteSwitch;
  t.leave_interrogation = "Q";
  t.interrogation_prompt = ":";
  t.interrogation_prompt_alone = false;
  t.plot_from = "FM >";
  t.plot_to = "TO >";
  t.probe_destination = "e :";
  return t;
}

FlavourTexts MajorBbsTexts() {
  FlavourTexts t = StandardTexts();
  t.main_prompt = "p)? :";
  t.prompt23 = "one?";
  t.prompt24 = "T]?";
  t.prompt25 = "duct?";
  t.prompt26 = "uit)?";
  t.prompt27 = "nt?";
  t.prompt28 = "pet?";
  return t;
}

// Today's servers: "Command [TL=00:00:00]:[1] (?=Help)? : ", the computer
// entered with "^" and left with "Q", its prompt ": " on a line of its own,
// "Planet command (?=help) [D] " and "Citadel command (?=help) ". The rest
// is printed as in the standard flavour.
FlavourTexts TodayTexts() {
  FlavourTexts t = StandardTexts();
  t.main_prompt = "p)? :";
  t.mode_switch = "^";
  t.interrogation_prompt_alone = true;
  // Both prompts are exactly eight characters, the second one counting its final blank.
  t.planet_prompt = "Planet c";
  t.citadel_prompt = "Citadel ";
  return t;
}

// A value in double quotes keeps its blanks.
std::string Unquoted(const std::string& value) {
  // The size test keeps a lone quote from serving as both the opening and the closing one. A value
  // of two quotes becomes empty.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

std::optional<bool> OnOff(std::string_view value) {
  const std::string v = LowerCase(value);
  if (v == "on" || v == "yes" || v == "1") return true;
  if (v == "off" || v == "no" || v == "0") return false;
  return std::nullopt;
}

// The texts of a table in the order of kFlavourTextKeys (all but the one
// switch, interrogation_prompt_alone).
std::string* TextOf(FlavourTexts& t, std::string_view key) {
  struct Field {
    std::string_view key;
    std::string FlavourTexts::*text;
  };
  // Pointers to members let one constant table serve whichever FlavourTexts is passed in. A new
  // text needs a row here and its key in kFlavourTextKeys, or its setting is not read.
  static constexpr Field kFields[] = {
      {"%0", &FlavourTexts::main_prompt},
      {"%9", &FlavourTexts::computer_prompt},
      {"%23", &FlavourTexts::prompt23},
      {"%24", &FlavourTexts::prompt24},
      {"%25", &FlavourTexts::prompt25},
      {"%26", &FlavourTexts::prompt26},
      {"%27", &FlavourTexts::prompt27},
      {"%28", &FlavourTexts::prompt28},
      {"leave_interrogation", &FlavourTexts::leave_interrogation},
      {"interrogation_prompt", &FlavourTexts::interrogation_prompt},
      {"plot_from", &FlavourTexts::plot_from},
      {"plot_to", &FlavourTexts::plot_to},
      {"probe_destination", &FlavourTexts::probe_destination},
      {"planet_prompt", &FlavourTexts::planet_prompt},
      {"citadel_prompt", &FlavourTexts::citadel_prompt},
  };
  for (const Field& field : kFields)
    if (field.key == key) return &(t.*field.text);
  // Also the answer for mode_switch, which has no row because its value is a list of bytes and not
  // plain text.
  return nullptr;
}

std::string FlavourKey(GameFlavour flavour, std::string_view text) {
  return std::string(FlavourName(flavour)) + "." + std::string(text);
}

}  // namespace

std::string_view FlavourName(GameFlavour flavour) {
  switch (flavour) {
    case GameFlavour::kMajorBbs:
      return "major";
    case GameFlavour::kToday:
      return "today";
    case GameFlavour::kStandard:
      break;
  }
  return "standard";
}

std::optional<GameFlavour> FlavourFromName(std::string_view name) {
  // Compares with FlavourName, so the spellings stand in one place; the case of the given name
  // does not matter.
  for (GameFlavour flavour : {GameFlavour::kStandard, GameFlavour::kMajorBbs, GameFlavour::kToday})
    if (LowerCase(name) == FlavourName(flavour)) return flavour;
  return std::nullopt;
}

const FlavourTexts& DefaultFlavourTexts(GameFlavour flavour) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const FlavourTexts standard = StandardTexts();
  static const FlavourTexts major_bbs = MajorBbsTexts();
  static const FlavourTexts today = TodayTexts();
  switch (flavour) {
    case GameFlavour::kMajorBbs:
      return major_bbs;
    case GameFlavour::kToday:
      return today;
    case GameFlavour::kStandard:
      break;
  }
  return standard;
}

std::optional<std::string> ParseByteList(std::string_view value) {
  std::string text(value);
  for (char& c : text)
    if (c == ',') c = ' ';
  // Commas are blanks by now, so "200, 201" and "200,,201" both read as two items, giving the
  // bytes C8 and C9.
  std::istringstream in(text);
  std::string sequence;
  std::string item;
  while (in >> item) {
    // With at most three characters, all of them digits, stoi below can neither throw nor
    // overflow. The digit test also refuses signs, as in "-1".
    if (item.size() > 3) return std::nullopt;
    for (char c : item)
      if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    const int byte = std::stoi(item);
    if (byte > 255) return std::nullopt;
    sequence.push_back(static_cast<char>(byte));
  }
  if (sequence.empty() || sequence.size() > kModeSwitchMaxBytes) return std::nullopt;
  return sequence;
}

std::optional<GameFlavour> ForcedFlavour(const Settings& settings) {
  if (!settings.Has(kFlavourSetting)) return std::nullopt;
  // "auto" needs no case of its own: it names no flavour, so it gives nullopt just as a misspelt
  // name does.
  return FlavourFromName(settings.Get(kFlavourSetting));
}

FlavourTexts FlavourTextsFrom(GameFlavour flavour, const Settings& settings) {
  // A copy, so the replacements below leave the shared built-in table as it is.
  FlavourTexts texts = DefaultFlavourTexts(flavour);
  for (std::string_view key : kFlavourTextKeys) {
    const std::string setting = FlavourKey(flavour, key);
    if (!settings.Has(setting)) continue;
    const std::string value = Unquoted(settings.Get(setting));
    // The pointer leads into texts, so writing through it changes the result directly. mode_switch
    // falls through both branches and is read at the end.
    if (std::string* text = TextOf(texts, key)) {
      // A wait for nothing would never end: an empty value keeps the table's.
      if (!value.empty()) *text = value;
    } else if (key == "interrogation_prompt_alone") {
      // A word OnOff does not know leaves the table's value standing.
      if (const auto on = OnOff(value)) texts.interrogation_prompt_alone = *on;
    }
  }
  const std::string wait_prefix = FlavourKey(flavour, "wait.");
  // The wait texts are free-form, so every setting is looked through for the prefix.
  // "today.wait.abc" stores its value under "abc"; a key that ends right after the prefix is
  // passed over.
  for (const auto& [key, value] : settings.values) {
    const std::string replacement = Unquoted(value);
    if (key.size() > wait_prefix.size() && StartsWith(key, wait_prefix) && !replacement.empty())
      texts.waits[key.substr(wait_prefix.size())] = replacement;
  }
  // The mode switch: the older key for the standard and the MajorBBS game,
  // then the flavour's own.
  if (flavour != GameFlavour::kToday && settings.Has(kModeSwitchSetting))
    if (const auto bytes = ParseByteList(settings.Get(kModeSwitchSetting)))
      texts.mode_switch = *bytes;
  // Read last so that it wins over the older key. A list ParseByteList refuses leaves the switch
  // as it was.
  if (const std::string key = FlavourKey(flavour, "mode_switch"); settings.Has(key))
    if (const auto bytes = ParseByteList(settings.Get(key))) texts.mode_switch = *bytes;
  return texts;
}

void StorePromptEndings(MacroVariables& vars, const FlavourTexts& texts) {
  // Overwrites whatever the variables held, so a flavour switch also discards a prompt ending set
  // there by other means.
  vars[kMainPromptVar] = texts.main_prompt;
  vars[kComputerPromptVar] = texts.computer_prompt;
  vars[kPromptEnding23Var] = texts.prompt23;
  vars[kPromptEnding24Var] = texts.prompt24;
  vars[kPromptEnding25Var] = texts.prompt25;
  vars[kPromptEnding26Var] = texts.prompt26;
  vars[kPromptEnding27Var] = texts.prompt27;
  vars[kPromptEnding28Var] = texts.prompt28;
}

bool TodaysMainPrompt(std::string_view line) {
  // The length test guards the fixed positions read below: the opening fills 0 to 11, the two hour
  // digits stand at 12 and 13 and the colon at 14, as in "Command [TL=00:".
  if (line.size() < kFlavourProbeLength || !StartsWith(line, "Command [TL=")) return false;
  return std::isdigit(static_cast<unsigned char>(line[12])) != 0 &&
         std::isdigit(static_cast<unsigned char>(line[13])) != 0 && line[14] == ':';
}

void SwitchFlavour(Program& program, GameFlavour flavour) {
  program.flavour.flavour = flavour;
  // Reads program.settings afresh on each switch. The forced mark is not consulted here, so a
  // caller that must respect it has to test it first.
  program.flavour.texts = FlavourTextsFrom(flavour, program.settings);
  StorePromptEndings(program.vars, program.flavour.texts);
}

void UseGameFlavour(Program& program) {
  const std::optional<GameFlavour> forced = ForcedFlavour(program.settings);
  program.flavour.forced = forced.has_value();
  program.flavour.announced = false;
  // MajorBbsMode and the settings must be in place before this call. The mode alone never yields
  // today's flavour; here that comes only from the settings.
  GameFlavour flavour = program.MajorBbsMode == 1 ? GameFlavour::kMajorBbs : GameFlavour::kStandard;
  if (forced) flavour = *forced;
  SwitchFlavour(program, flavour);
}

}  // namespace kz
