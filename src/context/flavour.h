#pragma once
// The flavours of the game's servers and what differs between them: the
// prompt endings the macros, the download, the level scans and the probes
// wait for, the prompts the watchers recognise, and the sequence that
// switches the computer into its interrogation mode. Each flavour is one
// table of texts; the settings file can replace any of them per flavour.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kz {

struct Settings;
struct MacroVariables;
struct Program;

enum class GameFlavour {
  kStandard,  // the game as its own servers printed it
  kMajorBbs,  // the game hosted on MajorBBS ("GAME/M")
  kToday,     // the game as today's servers print it
};

// What the program waits for and recognises in one flavour.
struct FlavourTexts {
  std::string main_prompt;      // %0, the ending of the main command prompt
  std::string computer_prompt;  // %9, the ending of the Computer prompt
  std::string prompt23;         // %23 .. %28, further prompt endings
  std::string prompt24;         //   (%24 ends the port's menu)
  std::string prompt25;
  std::string prompt26;
  std::string prompt27;
  std::string prompt28;
  // Sent at the Computer prompt to enter the interrogation mode (1 to 16
  // bytes), and sent there to leave it.
  std::string mode_switch;
  std::string leave_interrogation;
  // The interrogation mode's prompt. When it begins its line only a line
  // holding nothing else meets it, so the colons of a Computer prompt still
  // arriving ("[TL=00:00:00]") do not.
  std::string interrogation_prompt;
  bool interrogation_prompt_alone = false;
  // The course plotter's two questions in interrogation mode, and the end
  // of the ether probe's destination question.
  std::string plot_from;
  std::string plot_to;
  std::string probe_destination;
  // The first eight characters of the planet prompt after landing and of
  // the citadel prompt, when these come without the lines the watchers
  // otherwise know them by; empty: not looked for.
  std::string planet_prompt;
  std::string citadel_prompt;
  // The wait texts of the built-in macros replaced for this flavour: the
  // built-in text (lower case, as settings keys are) and what is waited for
  // instead. Empty in every table; the settings fill it.
  std::map<std::string, std::string> waits;
};

// "standard", "major" or "today".
std::string_view FlavourName(GameFlavour flavour);
std::optional<GameFlavour> FlavourFromName(std::string_view name);

// The built-in table of a flavour.
const FlavourTexts& DefaultFlavourTexts(GameFlavour flavour);

// The settings keys. "flavour = standard|major|today" forces a flavour
// ("auto", or no line, lets the game's text decide); "<name>.<text> = value"
// replaces one text of flavour <name> (see kFlavourTextKeys). A value in
// double quotes keeps its blanks; mode_switch is byte values 0-255 separated
// by blanks or commas. "<name>.wait.<text> = value" makes the built-in macros
// wait for value where they wait for <text>.
inline constexpr std::string_view kFlavourSetting = "flavour";
inline constexpr std::string_view kFlavourAuto = "auto";
// The keys of the texts, in the order of FlavourTexts.
inline constexpr std::string_view kFlavourTextKeys[] = {"%0",
                                                        "%9",
                                                        "%23",
                                                        "%24",
                                                        "%25",
                                                        "%26",
                                                        "%27",
                                                        "%28",
                                                        "mode_switch",
                                                        "leave_interrogation",
                                                        "interrogation_prompt",
                                                        "interrogation_prompt_alone",
                                                        "plot_from",
                                                        "plot_to",
                                                        "probe_destination",
                                                        "planet_prompt",
                                                        "citadel_prompt"};
// The standard and the MajorBBS flavour also read the older key of the mode
// switch.
inline constexpr std::string_view kModeSwitchSetting = "interrogation.switch";
inline constexpr size_t kModeSwitchMaxBytes = 16;

// Byte values 0-255 separated by blanks or commas, 1 to 16 of them; nullopt
// for anything else.
std::optional<std::string> ParseByteList(std::string_view value);

// The flavour the settings force, if any.
std::optional<GameFlavour> ForcedFlavour(const Settings& settings);

// A flavour's table with the settings' replacements.
FlavourTexts FlavourTextsFrom(GameFlavour flavour, const Settings& settings);

// Stores the prompt endings %0, %9 and %23 - %28 of a table.
void StorePromptEndings(MacroVariables& vars, const FlavourTexts& texts);

// The main prompt of today's servers: "Command [TL=" and a time of day
// ("00:"), so a line of at least 15 characters decides.
inline constexpr size_t kFlavourProbeLength = 15;
bool TodaysMainPrompt(std::string_view line);

struct FlavourState {
  GameFlavour flavour = GameFlavour::kStandard;
  bool forced = false;     // set by the settings: the game's text does not change it
  bool announced = false;  // shown on the status line for this game
  FlavourTexts texts = DefaultFlavourTexts(GameFlavour::kStandard);
};

// A game (re)starts: its flavour from the settings, else from its name
// (MajorBbsMode), until the game's own text shows today's servers; the
// texts are read and the prompt endings stored.
void UseGameFlavour(Program& program);
// Switches to a flavour and stores its prompt endings.
void SwitchFlavour(Program& program, GameFlavour flavour);

}  // namespace kz
