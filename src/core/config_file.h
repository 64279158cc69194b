#pragma once
// The game's configuration file, GameName + ".cfg": the settings record, the
// three ship settings (%20 - %22) and the four trading percentages
// (%30 - %33), five lines written with the print conventions:
//
//   1  SoundOn, SpaceGraphics, PrinterPort back to back    " 1  1 LPT1"
//   2  CommPort, Handshaking, PortAlert1, zone, PortAlert2  " 2  0 Class 0 Class 9"
//   3  IrqLine, BaudRate, UniverseSize                      " 3  2400  1000 "
//   4  %22, zone, %21, zone, %20 ("*" for an empty one)
//   5  %30, zone, %31, zone, %32, zone, %33
//
// The file holds the ship's password, so it is kept readable by its owner
// only.

#include <string>
#include <string_view>

namespace kz {

struct Configuration;
struct MacroVariables;
struct Program;

// GameName + ".cfg".
std::string ConfigFileName(const Program& program);

// The file's text, each line ending in CR LF. An empty %20, %21 or %22 is
// written as "*" so that line 4 keeps its columns; the variables themselves
// stay empty.
std::string ConfigFileText(const Configuration& config, const MacroVariables& vars);

// Reads the file's text into config and vars. Lines 1 to 3 are
// blank-separated numbers and a final text; line 4 is read by its columns
// (%22 = 1-3, %21 = 15-17, %20 = 29 to the end); line 5, when there is one,
// by its 14-column zones. Whatever the text lacks keeps its value, so a file
// of four lines leaves the percentages as they were. A "*" of line 4 reads
// as empty.
void ParseConfigFile(std::string_view text, Configuration& config, MacroVariables& vars);

// Reads the game's file; a missing file changes nothing.
void ReadConfigFile(Program& program);
// Writes the game's file, created readable by its owner only.
void WriteConfigFile(Program& program);

}  // namespace kz
