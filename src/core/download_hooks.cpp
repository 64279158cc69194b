#include "core/download_hooks.h"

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

void OpenDownloadCapture(Program& program, const std::string& file_name) {
  DownloadCapture& capture = program.download_capture;
  capture.open = true;
  capture.file_name = file_name;
  capture.text.clear();
}

void CloseDownloadCapture(Program& program, bool keep) {
  DownloadCapture& capture = program.download_capture;
  if (!capture.open) return;
  capture.open = false;
  std::string text = std::move(capture.text);
  capture.text.clear();
  if (keep) program.machine.dos.ReplaceFile(capture.file_name, text);
}

void WriteDownloadLine(Program& program, const std::string& line) {
  DownloadCapture& capture = program.download_capture;
  if (!capture.open) return;
  capture.text += line;
  capture.text += "\r\n";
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
