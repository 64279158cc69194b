#pragma once
// What the terminal does with received lines while the computer-interrogation
// download collects them (QuietMode 12).

#include <memory>
#include <string>

#include "context/download_state.h"
#include "context/terminal_client.h"

namespace kz {

struct Program;

// Starts capturing into a fresh file of this name (dropping any capture
// still open).
void OpenDownloadCapture(Program& program, const std::string& file_name);
// Ends the capture. With keep the captured text replaces the file; without,
// the file on disk is left as it was. Nothing when no capture is open.
void CloseDownloadCapture(Program& program, bool keep);

// Writes one received line to the download file.
void WriteDownloadLine(Program& program, const std::string& line);
// One step of the animation that shows the download's progress.
void DownloadAnimation(Program& program);
// The download capture as a client of the terminal: while a report is
// captured (QuietMode kQuietDownload) each line is written and the
// animation steps.
std::shared_ptr<TerminalClient> MakeDownloadClient();

}  // namespace kz
