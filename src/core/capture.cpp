#include "core/capture.h"

#include "core/program.h"

namespace kz {

// Capture files and the flight recorder are not built yet: the capture stays
// "OFF" and the recorder never starts, so these are only reached by tests
// that switch the state on by hand.

void WriteCaptureLine(Program& /*program*/, const std::string& /*line*/) {}

void ToggleFlightRecorder(Program& program) { program.capture.FlightMode = kFlightNone; }

void RecordByte(Program& /*program*/, uint8_t /*byte*/) {}

void CloseCaptureFiles(Program& /*program*/) {}

PlaybackLine NextPlaybackLine(Program& /*program*/) { return {}; }

}  // namespace kz
