#pragma once
// The capture file (a log of the completed game lines) and the flight
// recorder (the raw received bytes of a connection, replayed off-line).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "context/capture_state.h"
#include "context/terminal_client.h"

namespace kz {

struct Program;

// The texts of the capture file and the recorder.
inline constexpr std::string_view kCapturePrompt =
    "Enter the filename (an ext of .LOG will be added) for your Starlog: ";
inline constexpr std::string_view kCaptureExists =
    "LOG File already exists, Overwrite .LOG file (Y/n)?";
inline constexpr std::string_view kCaptureExtension = ".LOG";
// Followed by the file name and the system's reason.
inline constexpr std::string_view kCaptureCannotOpen = "Unable to open ";
// Follows the date MM-DD-YYYY in the first line of every capture.
inline constexpr std::string_view kCaptureHeaderTail = "      *****************************";
inline constexpr std::string_view kNoRecording = "No Flight Recording Found!";
inline constexpr std::string_view kRecordingExtension = ".rec";
// Short notices of what F3 and Ctrl-B did, each followed by the file name.
inline constexpr std::string_view kCaptureStarted = "Capture started: ";
inline constexpr std::string_view kCaptureStopped = "Capture stopped: ";
inline constexpr std::string_view kRecordingStarted = "Recording started: ";
inline constexpr std::string_view kRecordingStopped = "Recording stopped: ";
inline constexpr std::string_view kPlaybackFinished = "Playback finished: ";

// Starts or stops the capture file (F3); while off it asks for the file
// name first.
void ToggleCapture(Program& program);

// The capture file name for the player's answer: leading blanks removed, at
// most 8 characters, cut at the first ".", then ".LOG". Empty when nothing
// usable is left (the answer was empty or blank, or named a directory or
// wildcards).
std::string CaptureFileName(std::string_view answer);

// The first line of a capture started on the given date.
std::string CaptureHeader(int month, int day, int year);

// Writes one completed line to the capture file (the terminal calls it only
// while CaptureOn is set; without an open file it does nothing).
void WriteCaptureLine(Program& program, const std::string& line);

// The capture file as a client of the terminal: completed and cut-off lines
// are written while CaptureOn is set.
std::shared_ptr<TerminalClient> MakeCaptureClient();

// Starts or stops recording or playback (Ctrl-B, and the end of a playback):
// with a carrier it records, without one it plays the recording back.
void ToggleFlightRecorder(Program& program);
// The playback has reached the end of the recording: it stops, its last
// line is shown, and the player is told.
void FinishPlayback(Program& program, std::string_view last_line);
// Records one received byte while FlightMode is recording.
void RecordByte(Program& program, uint8_t byte);

// Puts what the capture file and the recording hold in their buffers on
// disk; called when the line goes quiet, so that a line received before a
// pause survives the program being killed.
void FlushCaptureFiles(Program& program);
// Closes the capture file and the recording, if open (at exit).
void CloseCaptureFiles(Program& program);

struct PlaybackLine {
  std::string text;
  bool end_of_file = true;
};
// The next line of the recording being played back, as it was received.
PlaybackLine NextPlaybackLine(Program& program);

// The next received line of a recording from position on, exactly as it
// arrived: its bytes up to and including the line feed that ended it.
// Advances position; end_of_file tells whether the data is used up.
PlaybackLine ReadPlaybackLine(std::string_view data, size_t& position);

}  // namespace kz
