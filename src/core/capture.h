#pragma once
// The capture file (a log of the completed game lines) and the flight
// recorder (the raw received bytes of a connection, replayed off-line).

#include <cstdint>
#include <string>

namespace kz {

struct Program;

inline constexpr char kCaptureOn[] = "ON";
inline constexpr char kCaptureOff[] = "OFF";

inline constexpr int kFlightNone = 0;
inline constexpr int kFlightPlayback = 1;
inline constexpr int kFlightRecording = 2;

struct CaptureState {
  std::string CaptureOn = kCaptureOff;  // "ON" or "OFF"
  int FlightMode = kFlightNone;         // 0 none, 1 playback, 2 recording
};

// Starts or stops the capture file (F3): asks for the file name while off.
void ToggleCapture(Program& program);

// Writes one completed line to the capture file (the terminal calls it only
// while CaptureOn is "ON").
void WriteCaptureLine(Program& program, const std::string& line);

// Starts or stops recording or playback (Ctrl-B, and the end of a playback).
void ToggleFlightRecorder(Program& program);
// Records one received byte while FlightMode is recording.
void RecordByte(Program& program, uint8_t byte);

// Closes the capture file and the recording, if open (at exit).
void CloseCaptureFiles(Program& program);

struct PlaybackLine {
  std::string text;
  bool end_of_file = true;
};
// The next line of the recording being played back.
PlaybackLine NextPlaybackLine(Program& program);

}  // namespace kz
