// The capture file and the flight recorder.

#include "core/capture.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "context/program.h"
#include "core/terminal.h"
#include "core/terminal_control.h"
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
constexpr size_t kFileBufferBytes = size_t{64} << 10;
// A recording is played back from a window of this many bytes at a time.
constexpr size_t kPlaybackBlockBytes = size_t{64} << 10;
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
  // Lines are gathered in a large buffer and written when the line goes
  // quiet.
  std::setvbuf(file, nullptr, _IOFBF, kFileBufferBytes);
  return FileHandle(file);
}

// Writes what the buffer holds. A write that the disk cuts short is taken
// back, the file cut to its length before and the buffer dropped, so the
// file gains whole lines or nothing.
void Flush(FileHandle& file, const std::string& name) {
  if (!file || __fpending(file.get()) == 0) return;
  const int fd = fileno(file.get());
  struct stat before {};
  const bool sized = fstat(fd, &before) == 0;
  if (std::fflush(file.get()) == 0) return;
  const int err = errno;
  __fpurge(file.get());
  std::clearerr(file.get());
  if (sized) {
    [[maybe_unused]] const int undone = ftruncate(fd, before.st_size);
    lseek(fd, before.st_size, SEEK_SET);
  }
  throw RunError(ErrorCodeOfErrno(err), "cannot write " + name + ": " + std::strerror(err));
}

// Buffered: what was captured or recorded reaches the disk when the line
// goes quiet (FlushCaptureFiles), when the buffer would not hold the next
// text, and when the file is closed, not after every line. The buffer is
// written before it would have to split a text.
void WriteText(Program& program, FileHandle& file, std::string_view text, const std::string& name) {
  if (__fpending(file.get()) + text.size() > kFileBufferBytes) Flush(file, name);
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
    const int err = errno;
    throw RunError(ErrorCodeOfErrno(err), "cannot write " + name + ": " + std::strerror(err));
  }
  program.capture.unflushed = true;
}

void WriteLine(Program& program, FileHandle& file, std::string_view text, const std::string& name) {
  // The line and its end go out as one text (a write cut short takes back
  // whole texts); an ordinary line is put together without an allocation.
  constexpr size_t kShortLine = 256;
  if (text.size() + kLineEnd.size() <= kShortLine) {
    char joined[kShortLine];
    std::memcpy(joined, text.data(), text.size());
    std::memcpy(joined + text.size(), kLineEnd.data(), kLineEnd.size());
    WriteText(program, file, std::string_view(joined, text.size() + kLineEnd.size()), name);
    return;
  }
  std::string line(text);
  line += kLineEnd;
  WriteText(program, file, line, name);
}

std::string RecordingName(const Program& program) {
  return program.GameName + std::string(kRecordingExtension);
}

// Reads the next block of the recording being played back behind the bytes
// not yet shown; closes the file at its end.
void ReadPlaybackBlock(Program& program) {
  CaptureState& capture = program.capture;
  if (!capture.playback_file) return;
  std::string& window = capture.playback;
  window.erase(0, capture.playback_position);
  capture.playback_position = 0;
  const size_t kept = window.size();
  window.resize(kept + kPlaybackBlockBytes);
  const size_t read =
      std::fread(window.data() + kept, 1, kPlaybackBlockBytes, capture.playback_file.get());
  window.resize(kept + read);
  if (read < kPlaybackBlockBytes) {
    const bool failed = std::ferror(capture.playback_file.get()) != 0;
    const int err = errno;
    capture.playback_file.reset();
    if (failed)
      throw RunError(error_code::kUndetermined,
                     "cannot read " + RecordingName(program) + ": " + std::strerror(err));
  }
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
  capture.playback_file.reset();
  capture.playback.clear();
  capture.playback_position = 0;
  capture.FlightMode = kFlightNone;
  if (program.terminal.QuietMode != 0) {
    ShowButton(program, kDownloadButton, false);
    EndQuietMode(program.terminal);
    ClearStatusLine(program.machine.display);
  }
}

// Asks for the file name and opens the capture; false when the answer gave
// no file.
bool StartCapture(Program& program) {
  Machine& machine = program.machine;
  CaptureState& capture = program.capture;
  std::string answer;
  StatusPrompt(program, kCapturePrompt, answer, static_cast<int>(kCaptureBaseLength),
               kQuestionStyle, program.config.SoundOn == 1 ? 1 : 0);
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
    StatusAlert(program, std::string(kCaptureCannotOpen) + name + ": " + std::strerror(errno), 1);
    return false;
  }
  std::setvbuf(file, nullptr, _IOFBF, kFileBufferBytes);
  capture.capture_file = FileHandle(file);
  capture.capture_name = name;
  const LocalTime now = machine.clock().Now();
  WriteLine(program, capture.capture_file, CaptureHeader(now.month, now.day, now.year), name);
  FlushCaptureFiles(program);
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
  std::string notice;
  if (capture.CaptureOn) {
    capture.CaptureOn = false;
    capture.capture_file.reset();
    if (!capture.capture_name.empty()) notice = std::string(kCaptureStopped) + capture.capture_name;
    capture.capture_name.clear();
  } else {
    capture.CaptureOn = true;
    ShowButton(program, kCaptureButton, true);
    if (StartCapture(program))
      notice = std::string(kCaptureStarted) + capture.capture_name;
    else
      capture.CaptureOn = false;
  }
  if (!capture.CaptureOn) ShowButton(program, kCaptureButton, false);
  if (!notice.empty()) StatusNotice(program, notice);
  cursor.Restore();
}

void WriteCaptureLine(Program& program, const std::string& line) {
  CaptureState& capture = program.capture;
  if (!capture.capture_file) return;
  WriteLine(program, capture.capture_file, line, capture.capture_name);
}

void ToggleFlightRecorder(Program& program) {
  CaptureState& capture = program.capture;
  if (capture.FlightMode != kFlightNone) {
    const bool recording = capture.FlightMode == kFlightRecording;
    StopRecorder(program);
    ShowButton(program, kRecorderButton, false);
    // A playback stopped with Ctrl-B shows its end itself; a recording
    // stops unseen.
    if (recording) StatusNotice(program, std::string(kRecordingStopped) + RecordingName(program));
    return;
  }
  ShowButton(program, kRecorderButton, true);
  const std::string name = RecordingName(program);
  Dos& dos = program.machine.dos;
  if (!program.machine.serial().CarrierLost()) {
    // An earlier recording of the game is replaced.
    capture.recording_file = OpenFile(program, name, "wb");
    capture.pending.clear();
    capture.pending_written = false;
    capture.complete_length = 0;
    capture.FlightMode = kFlightRecording;
    StatusNotice(program, std::string(kRecordingStarted) + name);
    return;
  }
  if (!dos.FileExists(name)) {
    StatusAlert(program, kNoRecording, 1);
    ShowButton(program, kRecorderButton, false);
    return;
  }
  capture.playback_file.reset(std::fopen(dos.Resolve(name).c_str(), "rb"));
  if (!capture.playback_file) {
    const int err = errno;
    throw RunError(error_code::kUndetermined, "cannot read " + name + ": " + std::strerror(err));
  }
  capture.playback.clear();
  capture.playback_position = 0;
  capture.FlightMode = kFlightPlayback;
  ReadPlaybackBlock(program);
  if (capture.playback.empty()) {
    StopRecorder(program);
    dos.DeleteFile(name);
    ShowButton(program, kRecorderButton, false);
    StatusNotice(program, std::string(kPlaybackFinished) + name);
  }
}

void FinishPlayback(Program& program, std::string_view last_line) {
  StopRecorder(program);
  ShowButton(program, kRecorderButton, false);
  TerminalFeed(program, last_line);
  StatusNotice(program, std::string(kPlaybackFinished) + RecordingName(program));
}

void RecordByte(Program& program, uint8_t byte) {
  CaptureState& capture = program.capture;
  if (!capture.recording_file) return;
  if (byte != kLineFeed) {
    capture.pending.push_back(static_cast<char>(byte));
    if (capture.pending.size() >= kRecordPieceLength) {
      WriteLine(program, capture.recording_file, capture.pending, RecordingName(program));
      capture.pending.clear();
      capture.pending_written = true;
    }
    return;
  }
  // Each received line is stored as it came (its carriage returns included),
  // followed by a line of just the line feed; playback puts the two back
  // together.
  const std::string name = RecordingName(program);
  if (!capture.pending.empty()) WriteLine(program, capture.recording_file, capture.pending, name);
  WriteLine(program, capture.recording_file, std::string(1, kLineFeed), name);
  capture.pending.clear();
  capture.pending_written = false;
  capture.complete_length = std::ftell(capture.recording_file.get());
}

void FlushCaptureFiles(Program& program) {
  CaptureState& capture = program.capture;
  if (!capture.unflushed) return;
  capture.unflushed = false;
  Flush(capture.capture_file, capture.capture_name);
  Flush(capture.recording_file, RecordingName(program));
}

void CloseCaptureFiles(Program& program) {
  CaptureState& capture = program.capture;
  FlushCaptureFiles(program);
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
  for (;;) {
    size_t position = capture.playback_position;
    PlaybackLine line = ReadPlaybackLine(capture.playback, position);
    // A line that runs to the end of the window may go on in the next
    // block; it is read again once the block is there.
    if (!line.end_of_file || !capture.playback_file) {
      capture.playback_position = position;
      return line;
    }
    ReadPlaybackBlock(program);
  }
}

namespace {

class CaptureClient : public TerminalClient {
 public:
  void CompletedLine(Program& program, const std::string& line) override { Write(program, line); }
  void CutLine(Program& program, const std::string& line) override { Write(program, line); }

 private:
  static void Write(Program& program, const std::string& line) {
    if (!program.capture.CaptureOn) return;
    WriteCaptureLine(program, line);
  }
};

}  // namespace

std::shared_ptr<TerminalClient> MakeCaptureClient() { return std::make_shared<CaptureClient>(); }

}  // namespace kz
