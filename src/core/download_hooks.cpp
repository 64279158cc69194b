#include "core/download_hooks.h"

#include <algorithm>

#include "base/text.h"
#include "context/program.h"
#include "core/terminal.h"

namespace kz {

namespace {

constexpr int kOutlineColour = 7;
constexpr int kRight = 639;
constexpr int kBottom = 200;
// The outline box reaches one row below the corners' range.
constexpr int kOutlineBottom = 201;
// Corners move 2 to 6 pixels a step along each axis: fast enough to show
// every line, slow enough for the trail to read as one moving shape.
constexpr int kMinSpeed = 2;
constexpr int kSpeedRange = 5;

int RandomSpeed(Random& random) {
  const int magnitude = kMinSpeed + random.Below(kSpeedRange);
  return random.Next() < 0.5 ? -magnitude : magnitude;
}

void DrawFigure(Display& display, const AnimationFigure& figure, int colour) {
  const auto& c = figure.corners;
  display.Line(c[0].x, c[0].y, c[1].x, c[1].y, colour);
  display.Line(c[1].x, c[1].y, c[2].x, c[2].y, colour);
  display.Line(c[2].x, c[2].y, c[0].x, c[0].y, colour);
}

// Moves one coordinate; at an edge it turns back with a new speed.
void Bounce(Random& random, int& position, int& speed, int limit) {
  position += speed;
  if (position <= 0) {
    position = 0;
    speed = kMinSpeed + random.Below(kSpeedRange);
  } else if (position >= limit) {
    position = limit;
    speed = -(kMinSpeed + random.Below(kSpeedRange));
  }
}

}  // namespace

void OpenDownloadCapture(Program& program, const std::string& file_name, ReportKind kind,
                         int universe_size) {
  DownloadCapture& capture = program.download_capture;
  capture.file.Abandon();
  capture.open = false;
  capture.file = program.machine.dos.BeginReplace(file_name);
  capture.open = true;
  capture.file_name = file_name;
  capture.kind = kind;
  capture.universe_size = universe_size;
  capture.tally = ReportTally{};
  capture.overflowed = false;
}

CaptureResult CloseDownloadCapture(Program& program, bool keep) {
  DownloadCapture& capture = program.download_capture;
  CaptureResult result;
  if (!capture.open) return result;
  capture.open = false;
  result.tally = capture.tally;
  const ReportTally& tally = capture.tally;
  // A report stopped for its size is never kept, and always told.
  if (capture.overflowed)
    result.outcome = CaptureOutcome::kTooLarge;
  else if (!keep)
    result.outcome = CaptureOutcome::kDropped;
  else if (tally.highest > capture.universe_size)
    result.outcome = CaptureOutcome::kAboveSize;
  else if (tally.foreign_lines > 0)
    result.outcome = CaptureOutcome::kForeignLines;
  else if (tally.report_lines == 0)
    result.outcome = CaptureOutcome::kNoReport;
  else
    result.outcome = CaptureOutcome::kReplaced;
  if (result.outcome == CaptureOutcome::kReplaced)
    capture.file.Commit();
  else
    capture.file.Abandon();
  return result;
}

namespace {

// The value of a word of digits (only digits), held at a bound far above
// any sector.
int64_t WordValue(std::string_view word) {
  constexpr int64_t kBound = int64_t{1} << 40;
  int64_t value = 0;
  for (char c : word) value = std::min(kBound, value * 10 + (c - '0'));
  return value;
}

bool AllDigits(std::string_view word) {
  return !word.empty() &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A report line is never longer than this (six warps of 5 columns, or three
// product fields, and room to spare).
constexpr size_t kReportLineMost = 160;
// Lines a report may hold besides one per sector: the echo of the command,
// the headers, the prompt, the game's questions.
constexpr int64_t kReportSlackLines = 500;

}  // namespace

void TallyReportLine(ReportTally& tally, ReportKind kind, std::string_view line) {
  ++tally.lines;
  tally.bytes += static_cast<int64_t>(line.size()) + 2;
  size_t at = line.find_first_not_of(' ');
  if (at == std::string_view::npos) return;
  size_t end = line.find(' ', at);
  const std::string_view first = line.substr(at, end == std::string_view::npos ? end : end - at);
  if (!AllDigits(first)) return;
  const int64_t sector = WordValue(first);
  bool shaped = line.size() <= kReportLineMost && sector > 0;
  int64_t highest = sector;
  if (kind == ReportKind::kSectors) {
    // The sector and its warps, nothing else.
    while (shaped && end != std::string_view::npos) {
      at = line.find_first_not_of(' ', end);
      if (at == std::string_view::npos) break;
      end = line.find(' ', at);
      const std::string_view word = line.substr(at, end == std::string_view::npos ? end : end - at);
      if (!AllDigits(word)) {
        shaped = false;
        break;
      }
      highest = std::max(highest, WordValue(word));
    }
  } else {
    shaped = shaped && line.find('%') != std::string_view::npos;
  }
  if (!shaped) {
    ++tally.foreign_lines;
    return;
  }
  ++tally.report_lines;
  tally.highest = std::max(tally.highest, highest);
}

int64_t ReportLineLimit(int universe_size) {
  return static_cast<int64_t>(std::max(universe_size, 0)) + kReportSlackLines;
}

int64_t ReportByteLimit(int universe_size) {
  return ReportLineLimit(universe_size) * static_cast<int64_t>(kReportLineMost + 2);
}

void WriteDownloadLine(Program& program, const std::string& line) {
  DownloadCapture& capture = program.download_capture;
  if (!capture.open || capture.overflowed) return;
  TallyReportLine(capture.tally, capture.kind, line);
  if (capture.tally.lines > ReportLineLimit(capture.universe_size) ||
      capture.tally.bytes > ReportByteLimit(capture.universe_size)) {
    capture.overflowed = true;
    return;
  }
  capture.file.Write(line);
  capture.file.Write("\r\n");
}

void DownloadAnimation(Program& program) {
  DownloadAnimationState& a = program.download_animation;
  Display& display = program.machine.display;
  Random& random = program.random;
  if (!a.set_up) {
    a.set_up = true;
    a.colour = 14;
    a.steps = 0;
    a.history.clear();
    display.Box(0, 0, kRight, kOutlineBottom, kOutlineColour);
    for (AnimationCorner& corner : a.current.corners) {
      corner.x = static_cast<int>(RoundEven(random.Next() * kRight));
      corner.y = static_cast<int>(RoundEven(random.Next() * kBottom));
      corner.dx = RandomSpeed(random);
      corner.dy = RandomSpeed(random);
    }
  }

  if (++a.steps == DownloadAnimationState::kStepsPerColour) {
    a.steps = 0;
    a.colour = static_cast<int>(RoundEven(2 + random.Next() * 13));
    SprinkleStars(program, kRight, 162, 30, 7);
    display.Box(0, 0, kRight, kOutlineBottom, kOutlineColour);
  }

  // The figure 20 steps old is erased before the new one is drawn, so the
  // new one is never cut where the two cross.
  if (static_cast<int>(a.history.size()) == DownloadAnimationState::kHistory) {
    DrawFigure(display, a.history.front(), 0);
    a.history.pop_front();
  }
  DrawFigure(display, a.current, a.colour);
  a.history.push_back(a.current);
  for (AnimationCorner& corner : a.current.corners) {
    Bounce(random, corner.x, corner.dx, kRight);
    Bounce(random, corner.y, corner.dy, kBottom);
  }
}

namespace {

class DownloadClient : public TerminalClient {
 public:
  void QuietLine(Program& program, int quiet_mode, const std::string& line) override {
    if (quiet_mode != kQuietDownload) return;
    WriteDownloadLine(program, line);
    DownloadAnimation(program);
  }
};

}  // namespace

std::shared_ptr<TerminalClient> MakeDownloadClient() { return std::make_shared<DownloadClient>(); }

}  // namespace kz
