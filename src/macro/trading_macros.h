#pragma once
// The built-in macros that trade with ports and rob or steal from them, and
// the pure choices they make between their runs.

#include <optional>
#include <string>
#include <string_view>

namespace kz {

struct Program;

// The last character of a port's class text ("Class 5" gives '5'); 0 for
// an empty text.
char ClassDigit(std::string_view class_text);

// Single-port trading: the answers to the port's offers before the product
// it buys from the port, by class digit, followed by the acceptance of the
// suggested quantity.
std::string SinglePortBuyingScript(char class_digit);

// Paired-port trading: the script that sells at a port of `class_text` and
// buys there, for trade type 1 (Equip/Org), 2 (Equip/Fuel) or 3 (Org/Fuel).
std::string PairedPortScript(int trade_type, std::string_view class_text);

// The scripts of one cycle of the equipment macro at a port of the class
// digit; none for a class it does not trade with.
struct EquipmentScripts {
  std::string first;
  std::string offer;
  std::string closing;  // empty: none
  bool selling = false;
};
std::optional<EquipmentScripts> EquipmentScriptsFor(char class_digit);

// The script that sells the stolen equipment at a port of `class_text` and
// answers its offers; none for a port that does not buy equipment alone.
std::optional<std::string> SellStealScriptFor(std::string_view class_text);

// The rob limit read from a "Trade Journals" line: the number from column 56
// up to two characters before "creds", plus a tenth. 0 without a number.
double RobLimit(std::string_view journals_line);

// The reason shown when a macro has no script for the port's class.
std::string NoScriptReason(std::string_view class_text);

void SinglePortTrading(Program& program);
void PairedPortTrading(Program& program);
void EquipmentTrading(Program& program);
// ALT-R (steal = false) and ALT-S (steal = true).
void SinglePortRob(Program& program, bool steal);
// ALT-C (transport = false) and ALT-Q (transport = true).
void SellStealCycle(Program& program, bool transport);
void PairedPortRobbing(Program& program);

}  // namespace kz
