#pragma once
// The printer ports LPT1 and LPT2. Each stands for a destination named in the
// settings file (`lpt1`, `lpt2`): a print queue of the system ("lp" for the
// default queue, another name for that queue, printed with `lp -d NAME`), or
// "file:PATH", a file the printed text is added to.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kz {

struct Program;

struct PrinterDestination {
  enum class Kind { kDefaultQueue, kQueue, kFile, kInvalid };
  Kind kind = Kind::kDefaultQueue;
  std::string name;  // the queue, or the file's path
};

// The destination a setting's value names. An empty value is the default
// queue; "~/" at the start of a file's path stands for the home folder. A
// queue name that would read as an option, or holds blanks or control
// characters, names nothing.
PrinterDestination ParsePrinterDestination(std::string_view value);

// The destination of the configured printer port (`PrinterPort`).
PrinterDestination ConfiguredPrinter(const Program& program);

// True when the destination can take a job now: the queue exists and accepts
// jobs (as lpstat reports it), or the file's folder is there and writable
// (and the file, when it is there, too).
bool PrinterReady(Program& program);

// Sends the bytes as one job; false when the destination did not take them.
bool SendToPrinter(Program& program, std::string_view bytes);
// The same with the job's bytes given piece by piece (an empty piece ends
// them), so a large file is never held whole.
using PrintPieces = std::function<std::string()>;
bool SendToPrinter(Program& program, const PrintPieces& pieces);

// The text a file is printed as: every line followed by CR LF, and one empty
// line after the last.
std::string PrintedText(std::string_view file_contents);
// The same text of the file at path, read and handed out in pieces of some
// 64 KB; nothing when the file cannot be read.
std::optional<PrintPieces> PrintedFileText(const std::filesystem::path& path);

}  // namespace kz
