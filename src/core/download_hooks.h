#pragma once
// What the terminal does with received lines while the computer-interrogation
// download collects them (QuietMode 12).

#include <string>

namespace kz {

struct Program;

// Writes one received line to the download file.
void WriteDownloadLine(Program& program, const std::string& line);
// One step of the animation that shows the download's progress.
void DownloadAnimation(Program& program);

}  // namespace kz
