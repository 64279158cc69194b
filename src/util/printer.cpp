/*
 * Turns the printer setting into a destination, tells whether that destination can take a job, and
 * delivers jobs to it, either through an lp child process or by appending to a file. The setting
 * is parsed again on each readiness check and each send, so nothing is remembered between the two.
 * Job data travels as a function that yields pieces until it returns an empty one. The lpstat
 * queries and the lp job share one way of running a child, with pipes and a time limit. Text files
 * pass through a converter that ends lines in CR LF before they are sent.
 */
#include "util/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "base/text.h"
#include "context/program.h"
#include "platform/child_process.h"
#include "util/file_lines.h"
#include "util/outside_program.h"

namespace kz {

namespace {

namespace fs = std::filesystem;

// lpstat and lp answer at once on a working system; one that does not
// answer within this time counts as not ready.
constexpr int kPrintServiceLimitMs = 10000;

constexpr std::string_view kFilePrefix = "file:";

// The child starts in the DOS directory and talks over pipes, because RunCollecting both feeds its
// input and reads its answer.
ChildSpec PrintService(Program& program, std::vector<std::string> argv) {
  ChildSpec spec;
  spec.argv = std::move(argv);
  spec.directory = program.machine.dos.directory();
  spec.io = ChildSpec::Io::kPipes;
  // Answers are read, so they must not be translated.
  spec.environment = {{"LC_ALL", "C"}};
  return spec;
}

// Yields the collected output only for exit status 0; a command that did not start, ran past the
// limit or reported failure gives nothing, so callers need not tell these cases apart.
std::optional<std::string> Ask(Program& program, std::vector<std::string> argv) {
  std::string output;
  const std::optional<int> status = RunCollecting(
      program.machine, PrintService(program, std::move(argv)), "", output, kPrintServiceLimitMs);
  if (!status || *status != 0) return std::nullopt;
  return output;
}

// The queue a destination prints to: its own, or the system's default.
std::optional<std::string> QueueName(Program& program, const PrinterDestination& destination) {
  if (destination.kind == PrinterDestination::Kind::kQueue) return destination.name;
  // "system default destination: NAME"
  const std::optional<std::string> answer = Ask(program, {"lpstat", "-d"});
  if (!answer) return std::nullopt;
  // Only the text after this marker is taken, and lines without it are passed over, so an answer
  // that names no destination yields no queue.
  constexpr std::string_view kMarker = "destination:";
  for (std::string_view line : FileLines(*answer)) {
    const size_t at = line.find(kMarker);
    if (at == std::string_view::npos) continue;
    std::string name = Trim(line.substr(at + kMarker.size()));
    if (ParsePrinterDestination(name).kind == PrinterDestination::Kind::kQueue) return name;
  }
  return std::nullopt;
}

bool QueueAccepts(Program& program, const std::string& queue) {
  // "NAME accepting requests since ..." or "NAME not accepting requests ..."
  const std::optional<std::string> answer = Ask(program, {"lpstat", "-a", queue});
  if (!answer) return false;
  // The whole start of the line is compared, name included: for queue "office", neither "office
  // not accepting requests" nor "office2 accepting requests" matches.
  const std::string accepting = queue + " accepting requests";
  for (std::string_view line : FileLines(*answer))
    if (line.substr(0, accepting.size()) == accepting) return true;
  return false;
}

// A relative name is taken from the DOS directory; an absolute one is kept as it is.
fs::path FilePath(Program& program, const std::string& name) {
  fs::path path(name);
  if (path.is_relative()) path = program.machine.dos.directory() / path;
  return path;
}

// Tests without creating or opening anything, so asking for readiness leaves no empty file behind.
bool FileWritable(const fs::path& path) {
  std::error_code ec;
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  // Creating a file needs both write and search permission on its folder.
  if (!fs::is_directory(folder, ec) || access(folder.c_str(), W_OK | X_OK) != 0) return false;
  if (!fs::exists(path, ec)) return true;
  // An existing path must be a regular file, so a directory of that name is refused.
  return fs::is_regular_file(path, ec) && access(path.c_str(), W_OK) == 0;
}

// The path is the player's own, taken as written (not matched in any case).
bool AppendPieces(const fs::path& path, const PrintPieces& pieces) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  for (std::string piece; ok && !(piece = pieces()).empty();) {
    std::string_view bytes = piece;
    while (ok && !bytes.empty()) {
      // write may take only part of the bytes, so the rest is offered again; an interrupted call
      // is repeated, and any other failure ends the job.
      const ssize_t put = write(fd, bytes.data(), bytes.size());
      if (put > 0)
        bytes.remove_prefix(static_cast<size_t>(put));
      else if (!(put < 0 && errno == EINTR))
        ok = false;
    }
  }
  // close runs whatever happened before, and its own failure counts too, since a write error may
  // only be reported there.
  return close(fd) == 0 && ok;
}

// Bytes of the file read at a time, and so about the size of a piece.
constexpr size_t kPrintBlockBytes = 64 * 1024;

}  // namespace

PrinterDestination ParsePrinterDestination(std::string_view value) {
  const std::string text = Trim(value);
  PrinterDestination destination;
  // Both spellings leave the defaults in place: kind kDefaultQueue and an empty name.
  if (text.empty() || text == "lp") return destination;
  if (text.substr(0, kFilePrefix.size()) == kFilePrefix) {
    std::string path = text.substr(kFilePrefix.size());
    if (path.substr(0, 2) == "~/") {
      const char* home = std::getenv("HOME");
      // Only the "~" is replaced and the slash kept: with HOME "/home/me", "~/out.txt" becomes
      // "/home/me/out.txt". Without HOME the path stays as written.
      if (home != nullptr && *home != '\0') path = std::string(home) + path.substr(1);
    }
    destination.kind =
        path.empty() ? PrinterDestination::Kind::kInvalid : PrinterDestination::Kind::kFile;
    destination.name = path;
    return destination;
  }
  destination.kind = PrinterDestination::Kind::kQueue;
  destination.name = text;
  if (text[0] == '-') destination.kind = PrinterDestination::Kind::kInvalid;
  // The characters are read as unsigned so that bytes of 128 and above, as in UTF-8 names, do not
  // turn negative and count as control characters.
  for (unsigned char c : text)
    if (c <= ' ' || c == 127) destination.kind = PrinterDestination::Kind::kInvalid;
  return destination;
}

// Any port value other than "LPT2" uses the lpt1 setting.
PrinterDestination ConfiguredPrinter(const Program& program) {
  const std::string key = program.config.PrinterPort == "LPT2" ? "lpt2" : "lpt1";
  return ParsePrinterDestination(program.settings.Get(key, "lp"));
}

bool PrinterReady(Program& program) {
  const PrinterDestination destination = ConfiguredPrinter(program);
  switch (destination.kind) {
    case PrinterDestination::Kind::kInvalid:
      return false;
    case PrinterDestination::Kind::kFile:
      return FileWritable(FilePath(program, destination.name));
    // Covers both queue kinds; the default queue costs an extra lpstat call to learn its name
    // first.
    default: {
      const std::optional<std::string> queue = QueueName(program, destination);
      return queue && QueueAccepts(program, *queue);
    }
  }
}

bool SendToPrinter(Program& program, std::string_view bytes) {
  bool given = false;
  return SendToPrinter(program, [&]() {
    // The first call gives the whole text and the next an empty piece, which ends the job.
    if (given) return std::string();
    given = true;
    return std::string(bytes);
  });
}

bool SendToPrinter(Program& program, const PrintPieces& pieces) {
  const PrinterDestination destination = ConfiguredPrinter(program);
  switch (destination.kind) {
    case PrinterDestination::Kind::kInvalid:
      return false;
    case PrinterDestination::Kind::kFile:
      // A printer adds each job after the ones before.
      return AppendPieces(FilePath(program, destination.name), pieces);
    default: {
      std::vector<std::string> argv = {"lp", "-s"};
      // Without "-d", lp picks the default queue itself.
      if (destination.kind == PrinterDestination::Kind::kQueue) {
        argv.push_back("-d");
        argv.push_back(destination.name);
      }
      std::string output;
      const std::optional<int> status =
          RunCollecting(program.machine, PrintService(program, std::move(argv)), pieces, output,
                        kPrintServiceLimitMs);
      return status && *status == 0;
    }
  }
}

// The file is opened here but read only as pieces are asked for, so a failure to open is known
// before a job starts.
std::optional<PrintPieces> PrintedFileText(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The lines as PrintedText cuts them: at each LF, a CR before it dropped,
  // the piece after the last LF a line when it is not empty.
  struct Reading {
    explicit Reading(int file) : fd(file) {}
    // Copying is forbidden because two owners would close the same descriptor twice.
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading() { close(fd); }
    int fd;
    std::string carry;  // the line not ended yet
    bool done = false;
  };
  // std::function needs a copyable callable, so its copies share one Reading; the last one gone
  // closes the file.
  auto reading = std::make_shared<Reading>(fd);
  return PrintPieces([reading]() {
    Reading& r = *reading;
    std::string out;
    const auto put_line = [&out](std::string_view line) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      out += line;
      out += "\r\n";
    };
    // Reading goes on until there is output: a block without LF only fills carry, and returning an
    // empty piece then would end the job early. After the end, done makes the next call return
    // that empty piece.
    while (!r.done && out.size() < kPrintBlockBytes) {
      char block[kPrintBlockBytes];
      const ssize_t got = read(r.fd, block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (!r.carry.empty()) put_line(r.carry);
        r.carry.clear();
        out += "\r\n";
        r.done = true;
        break;
      }
      std::string_view bytes(block, static_cast<size_t>(got));
      for (size_t end; (end = bytes.find('\n')) != std::string_view::npos;) {
        r.carry += bytes.substr(0, end);
        put_line(r.carry);
        r.carry.clear();
        bytes.remove_prefix(end + 1);
      }
      // The unfinished line waits for the next block, so a CR at the end of one block is still
      // dropped when its LF opens the next.
      r.carry += bytes;
    }
    return out;
  });
}

// Must give the same bytes as PrintedFileText: "a\nb" becomes "a\r\nb\r\n\r\n", and an empty file
// a single CR LF.
std::string PrintedText(std::string_view file_contents) {
  std::string out;
  for (std::string_view line : FileLines(file_contents)) {
    out += line;
    out += "\r\n";
  }
  out += "\r\n";
  return out;
}

}  // namespace kz
