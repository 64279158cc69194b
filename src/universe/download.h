#pragma once
// The download of the sector and port reports through the game's
// computer-interrogation mode (Ctrl-C).

namespace kz {

struct Program;

void DownloadUniverse(Program& program);

}  // namespace kz
