#pragma once
// What the capture file and the flight recorder keep open between calls.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace kz {

inline constexpr int kFlightNone = 0;
inline constexpr int kFlightPlayback = 1;
inline constexpr int kFlightRecording = 2;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct CaptureState {
  bool CaptureOn = false;        // the capture file is being written
  int FlightMode = kFlightNone;  // 0 none, 1 playback, 2 recording

  // The open capture file and its name (base name + ".LOG").
  FileHandle capture_file;
  std::string capture_name;

  // The recording being written (FlightMode 2) and the bytes received since
  // the last line feed, not yet written.
  FileHandle recording_file;
  // Lines were written to either file since they were last flushed.
  bool unflushed = false;
  std::string pending;
  // Pieces of the unfinished line have been written (a line longer than
  // the pending text may grow), and where the last complete line ends.
  bool pending_written = false;
  long complete_length = 0;
  // The recording being played back (FlightMode 1), read in blocks as the
  // playback goes on (the file is closed once read to its end): the bytes
  // of playback from playback_position on are still to be shown.
  FileHandle playback_file;
  std::string playback;
  size_t playback_position = 0;
};

}  // namespace kz
