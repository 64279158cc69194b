#pragma once
// The state of the download: its progress animation and the report being
// captured.

#include <array>
#include <deque>
#include <string>

namespace kz {

// The progress animation: a triangle whose corners bounce around the
// terminal area, trailing the last 20 positions; its colour changes every
// 76 steps.
struct AnimationCorner {
  int x = 0, y = 0;
  int dx = 0, dy = 0;
};
struct AnimationFigure {
  std::array<AnimationCorner, 3> corners;
};
struct DownloadAnimationState {
  static constexpr int kHistory = 20;
  static constexpr int kStepsPerColour = 76;
  bool set_up = false;
  int colour = 14;
  int steps = 0;  // since the last colour change
  // The figures drawn, newest last; the one that falls out is erased.
  std::deque<AnimationFigure> history;
  AnimationFigure current;  // where the next figure is drawn
};

// The capture file of the download: the report being received, kept in
// memory until the download decides whether it replaces the file on disk
// (through a temporary file and a rename), so an interrupted report never
// leaves half a file in place of a good one.
struct DownloadCapture {
  bool open = false;
  std::string file_name;  // GameName + ".SCT" or ".PRT"
  std::string text;       // every line received so far, CR LF ended
};

}  // namespace kz
