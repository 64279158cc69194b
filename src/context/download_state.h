#pragma once
// The state of the download: its progress animation and the report being
// captured.

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/dos.h"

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

// What the lines of a report captured so far say about it.
enum class ReportKind { kSectors, kPorts };
struct ReportTally {
  int64_t lines = 0;          // every line captured
  int64_t bytes = 0;          // their bytes, line ends included
  int64_t report_lines = 0;   // lines of the report's own shape
  int64_t foreign_lines = 0;  // lines that start with a number but are no report lines
  int64_t highest = 0;        // the highest sector any report line names
};

// The capture file of the download: the report being received, written
// straight into a temporary file beside the file it is for, which replaces
// that file only when the download keeps the report and the report passes
// its check, so an interrupted or a hostile report never leaves half a
// file or junk in place of a good one. Only the write buffer is kept in
// memory.
struct DownloadCapture {
  bool open = false;
  std::string file_name;  // GameName + ".SCT" or ".PRT"
  FileReplacement file;   // the temporary the report goes to
  ReportKind kind = ReportKind::kSectors;
  int universe_size = 0;
  ReportTally tally;
  // Set once the report outgrew what a universe of that size can send;
  // nothing more is written then.
  bool overflowed = false;
};

}  // namespace kz
