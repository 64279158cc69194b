#pragma once
// The state of the download's progress animation.

#include <array>
#include <deque>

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

}  // namespace kz
