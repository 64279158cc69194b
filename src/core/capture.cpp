// The capture file and the flight recorder.

#include "core/capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "context/program.h"
#include "core/terminal.h"
#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "ui/status_prompt.h"

namespace kz {

namespace {

constexpr int kAttentionEffect = effect::kTripleTone;

constexpr int kDownloadButton = 12;

constexpr size_t kCaptureBaseLength = 8;
constexpr int kOverwriteQuestionX = 95;

constexpr char kLineFeed = '\n';
// A received line that runs on without a line feed is written in pieces of
// this size, so that it is not held in memory; playback joins the pieces.
constexpr size_t kRecordPieceLength = 4096;
constexpr std::string_view kLineEnd = "\r\n";

void ShowButton(Program& program, int button, bool pressed) {
  if (!program.terminal.ConsoleShown()) return;
  if (pressed)
    PressButton(program, button, kButtonPressedBorder, kButtonPressedShadow);
  else
    PressButton(program, button, kButtonReleasedBorder, kButtonReleasedShadow);
}

int ErrorCodeOfErrno(int err) {
  return (err == ENOSPC || err == EDQUOT) ? error_code::kDiskFull : error_code::kUndetermined;
}

FileHandle OpenFile(Program& program, const std::string& name, const char* mode) {
  const std::string path = program.machine.dos.Resolve(name).string();
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) {
    const int err = errno;
    throw RunError(ErrorCodeOfErrno(err), "cannot open " + path + ": " + std::strerror(err));
  }
  // A directory opens for reading on some systems; it is no capture file.
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(file);
    throw RunError(error_code::kUndetermined, "cannot open " + path + ": not a file");
  }
  // Every write goes straight to the file (WriteText), never to a buffer.
  std::setvbuf(file, nullptr, _IONBF, 0);
  return FileHandle(file);
}

// Writes at once, so that what was captured or recorded is on disk even if
// the program does not end normally. A write that fails part way (a full
// disk) is taken back, so the file gains the whole text or nothing.
void WriteText(FileHandle& file, std::string_view text, const std::string& name) {
  const int fd = fileno(file.get());
  struct stat info {};
  const bool sized = fstat(fd, &info) == 0;
  std::string_view rest = text;
  int err = 0;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    rest.remove_prefix(static_cast<size_t>(written));
  }
  if (err == 0) return;
  if (sized && rest.size() != text.size()) {
    [[maybe_unused]] const int undone = ftruncate(fd, info.st_size);
  }
  throw RunError(ErrorCodeOfErrno(err), "cannot write " + name + ": " + std::strerror(err));
}

void WriteLine(FileHandle& file, std::string_view text, const std::string& name) {
  std::string line(text);
  line += kLineEnd;
  WriteText(file, line, name);
}

std::string RecordingName(const Program& program) {
  return program.GameName + std::string(kRecordingExtension);
}

// Closes the recording. The unfinished last line stays out of it, also the
// pieces of it already written.
void CloseRecording(CaptureState& capture) {
  if (capture.recording_file && capture.pending_written) {
    std::fflush(capture.recording_file.get());
    // Should the cut fail, the pieces stay and a playback shows them as an
    // unfinished line.
    [[maybe_unused]] const int cut =
        ::ftruncate(::fileno(capture.recording_file.get()), capture.complete_length);
  }
  capture.pending_written = false;
  capture.complete_length = 0;
  capture.recording_file.reset();
  capture.pending.clear();
}

// Ends a recording or playback. A command that talks to the game itself may
// have been cut short by it; its quiet mode ends too.
void StopRecorder(Program& program) {
  CaptureState& capture = program.capture;
  CloseRecording(capture);
  capture.playback.clear();
  capture.playback_position = 0;
  capture.FlightMode = kFlightNone;
  if (program.terminal.QuietMode != 0) {
    ShowButton(program, kDownloadButton, false);
    program.terminal.QuietMode = 0;
    ClearStatusLine(program.machine.display);
  }
}

// Asks for the file name and opens the capture; false when the answer gave
// no file.
bool StartCapture(Program& program) {
  Machine& machine = program.machine;
  CaptureState& capture = program.capture;
  std::string answer;
  StatusPrompt(program, kCapturePrompt, answer, static_cast<int>(kCaptureBaseLength), kYellow,
               kBlack, kLightBlue, program.config.SoundOn == 1 ? 1 : 0);
  const std::string name = CaptureFileName(answer);
  if (name.empty()) return false;

  bool append = false;
  if (FileExists(machine.dos, name)) {
    if (program.config.SoundOn == 1) PlayEffect(program, kAttentionEffect);
    GraphicsPrint(machine.display, 0, kCaptureExists, kOverwriteQuestionX, kStatusTextY, kYellow,
                  kLightBlue, 8);
    std::string key = machine.WaitKey();
    if (key.size() == 1) key = UpperCase(key);
    ClearStatusLine(machine.display);
    append = key == "N";
  }
  // A name the system cannot open (a directory, a file without write
  // permission) leaves the capture off; the run goes on.
  std::FILE* file = std::fopen(machine.dos.Resolve(name).string().c_str(), append ? "ab" : "wb");
  if (file == nullptr) {
    StatusAlert(program, std::string(kCaptureCannotOpen) + name + ": " + std::strerror(errno),
                1);
    return false;
  }
  capture.capture_file = FileHandle(file);
  capture.capture_name = name;
  const LocalTime now = machine.clock().Now();
  WriteLine(capture.capture_file, CaptureHeader(now.month, now.day, now.year), name);
  return true;
}

}  // namespace

std::string CaptureFileName(std::string_view answer) {
  if (answer.empty()) return {};
  const size_t first = answer.find_first_not_of(' ');
  std::string base(first == std::string_view::npos ? std::string_view() : answer.substr(first));
  if (base.size() > kCaptureBaseLength) base.resize(kCaptureBaseLength);
  base = base.substr(0, base.find('.'));
  // The log is always a file of the game's directory: a path typed with the
  // name is dropped, and wildcards name no file.
  const size_t separator = base.find_last_of("/\\:");
  if (separator != std::string::npos) base.erase(0, separator + 1);
  // DOS names hold no trailing blanks.
  const size_t last = base.find_last_not_of(' ');
  if (last == std::string::npos) return {};
  base.resize(last + 1);
  if (base.find_first_of("*?") != std::string::npos) return {};
  return base + std::string(kCaptureExtension);
}

std::string CaptureHeader(int month, int day, int year) {
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", month, day, year);
  return date + std::string(kCaptureHeaderTail);
}

void ToggleCapture(Program& program) {
  Display& display = program.machine.display;
  CaptureState& capture = program.capture;
  CursorGuard cursor(display);
  if (capture.CaptureOn == kCaptureOn) {
    capture.CaptureOn = kCaptureOff;
    capture.capture_file.reset();
    capture.capture_name.clear();
  } else {
    capture.CaptureOn = kCaptureOn;
    ShowButton(program, kCaptureButton, true);
    if (!StartCapture(program)) capture.CaptureOn = kCaptureOff;
  }
  if (capture.CaptureOn == kCaptureOff) ShowButton(program, kCaptureButton, false);
  cursor.Restore();
}

void WriteCaptureLine(Program& program, const std::string& line) {
  CaptureState& capture = program.capture;
  if (!capture.capture_file) return;
  WriteLine(capture.capture_file, line, capture.capture_name);
}

void ToggleFlightRecorder(Program& program) {
  CaptureState& capture = program.capture;
  if (capture.FlightMode != kFlightNone) {
    StopRecorder(program);
    ShowButton(program, kRecorderButton, false);
    return;
  }
  ShowButton(program, kRecorderButton, true);
  const std::string name = RecordingName(program);
  Dos& dos = program.machine.dos;
  if (program.machine.serial().CarrierLost() == 0) {
    // An earlier recording of the game is replaced.
    capture.recording_file = OpenFile(program, name, "wb");
    capture.pending.clear();
    capture.pending_written = false;
    capture.complete_length = 0;
    capture.FlightMode = kFlightRecording;
    return;
  }
  if (!dos.FileExists(name)) {
    StatusAlert(program, kNoRecording, 1);
    ShowButton(program, kRecorderButton, false);
    return;
  }
  std::optional<std::string> contents = dos.ReadFile(name);
  if (!contents) {
    const int err = errno;
    throw RunError(error_code::kUndetermined, "cannot read " + name + ": " + std::strerror(err));
  }
  capture.playback = std::move(*contents);
  capture.playback_position = 0;
  capture.FlightMode = kFlightPlayback;
  if (capture.playback.empty()) {
    StopRecorder(program);
    dos.DeleteFile(name);
    ShowButton(program, kRecorderButton, false);
  }
}

void RecordByte(Program& program, uint8_t byte) {
  CaptureState& capture = program.capture;
  if (!capture.recording_file) return;
  if (byte != kLineFeed) {
    capture.pending.push_back(static_cast<char>(byte));
    if (capture.pending.size() >= kRecordPieceLength) {
      WriteLine(capture.recording_file, capture.pending, RecordingName(program));
      capture.pending.clear();
      capture.pending_written = true;
    }
    return;
  }
  // Each received line is stored as it came (its carriage returns included),
  // followed by a line of just the line feed; playback puts the two back
  // together. The two go out in one write, so a full disk keeps the line
  // whole or leaves it out.
  std::string pieces;
  if (!capture.pending.empty()) {
    pieces = capture.pending;
    pieces += kLineEnd;
  }
  pieces += kLineFeed;
  pieces += kLineEnd;
  capture.pending.clear();
  WriteText(capture.recording_file, pieces, RecordingName(program));
  capture.pending_written = false;
  capture.complete_length =
      static_cast<long>(::lseek(::fileno(capture.recording_file.get()), 0, SEEK_END));
}

void CloseCaptureFiles(Program& program) {
  CaptureState& capture = program.capture;
  capture.capture_file.reset();
  CloseRecording(capture);
}

PlaybackLine ReadPlaybackLine(std::string_view data, size_t& position) {
  // The file is a series of pieces, each ended by CR LF: a received line as
  // it came (it holds no line feed, though it may hold carriage returns), or
  // a piece of just the line feed that ended it.
  PlaybackLine line;
  while (position < data.size()) {
    const size_t end = data.find(kLineEnd, position);
    const size_t piece_end = end == std::string_view::npos ? data.size() : end;
    const std::string_view piece = data.substr(position, piece_end - position);
    position = end == std::string_view::npos ? data.size() : end + kLineEnd.size();
    if (piece.size() == 1 && piece[0] == kLineFeed) {
      line.text.push_back(kLineFeed);
      break;
    }
    line.text += piece;
  }
  line.end_of_file = position >= data.size();
  return line;
}

PlaybackLine NextPlaybackLine(Program& program) {
  CaptureState& capture = program.capture;
  if (capture.FlightMode != kFlightPlayback) return {};
  return ReadPlaybackLine(capture.playback, capture.playback_position);
}

namespace {

class CaptureClient : public TerminalClient {
 public:
  void CompletedLine(Program& program, const std::string& line) override { Write(program, line); }
  void CutLine(Program& program, const std::string& line) override { Write(program, line); }

 private:
  static void Write(Program& program, const std::string& line) {
    if (program.capture.CaptureOn != kCaptureOn) return;
    NotifyTerminalProbe(program, "capture", line);
    WriteCaptureLine(program, line);
  }
};

}  // namespace

std::shared_ptr<TerminalClient> MakeCaptureClient() { return std::make_shared<CaptureClient>(); }

}  // namespace kz
