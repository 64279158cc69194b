#pragma once
// Reformatting the game's .PRT port file from one layout of the MajorBBS game
// to the column layout the program reads (the reset menu's "Format .PRT").

#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct Program;

// The port file's lines brought into the program's layout (CR LF lines). The
// first line gives way to an empty one. Layout "L" (either case) keeps every
// line and closes up the wide five-digit amounts of lines longer than 40
// characters; any other version reads the "M" layout: lines without a
// sector number go and the three product fields are rebuilt as mark, amount
// in 5 columns, blank, percentage, blank.
std::string FormattedPortText(const std::vector<std::string>& lines, std::string_view version);

// Formats GameName + ".PRT" in place; nothing when there is no such file.
void FormatPortFile(Program& program, std::string_view version);

}  // namespace kz
