#pragma once
// The one way received bytes enter the program. Every loop that waits on the
// game (the main loop, the macro run, the download's scripts, the level
// scanners) drains the line through DrainLine, so that each byte is recorded
// while the flight recorder records and reaches the terminal exactly once,
// and checks the carrier through CheckCarrier. A loop adds only its own
// per-byte test (the wait) and per-pass answers (responders, automatic
// answers).

#include <cstdint>
#include <functional>
#include <string_view>

namespace kz {

struct Program;

inline constexpr std::string_view kNoCarrier = "NO CARRIER      Free Memory: ";
inline constexpr std::string_view kFreeStringSpace = "   Free String Space: ";

// Prints the lost-carrier line below the cursor, once per run.
void NoCarrierNotice(Program& program);

// Called after each received byte has reached the terminal; returns true
// when the byte completes what the loop waits for.
using ByteHook = std::function<bool(uint8_t byte)>;
// Called once per pass before the waiting bytes are drained; returns false
// to end the pass at once (nothing is drained then).
using PassHook = std::function<bool()>;

struct DrainResult {
  int received = 0;        // bytes taken from the line
  bool matched = false;    // the byte hook returned true for one of them
  bool cut_short = false;  // bytes were still waiting when it returned
};

// True while the line has its carrier (or no port is open).
bool CarrierPresent(Program& program);

// Lost carrier: shows the one-time NoCarrierNotice and goes on. A lost
// carrier never stops a loop; only Escape does.
void CheckCarrier(Program& program);

// What a waiting loop drains at most between two looks at its keys.
inline constexpr int kDrainShareBytes = 4096;

// Takes every byte waiting on the line, a burst at a time under the line's
// one lock (SerialLine::ReadBurst), and byte by byte: records it when the
// flight recorder records, hands it to TerminalFeed, then calls on_byte.
// Draining goes on after a match, as the bytes already waiting belong to the
// terminal either way. Keeps the window alive during a long stream and notes
// line activity for the key script's {IDLE}. During a long stream it also
// looks every kDrainShareBytes at the keyboard and the signals to end, and
// returns when either is there, leaving the rest on the line, so that the
// loop answers even while a board never stops sending; with max_bytes above
// 0 it returns at the first look after that many bytes as well. Numbers the bursts of received
// bytes (TerminalState::receive_burst).
DrainResult DrainLine(Program& program, const ByteHook& on_byte = {}, int max_bytes = 0);

// One pass of a loop waiting on the game: a signal to end throws
// ScriptEnded; CheckCarrier, then per_pass, then DrainLine of a few thousand
// bytes at most, so that the pass's key read comes round while the board
// floods. A pass cut short by the end of the input (FloodOutlastsInput)
// throws ScriptEnded. The main loop calls the parts itself, as its key
// dispatch lies between them.
DrainResult ReceivePump(Program& program, const PassHook& per_pass, const ByteHook& on_byte);

// True when a loop whose drain was cut short by a board that goes on
// sending is to end: no key can come any more (a headless run whose key
// script is used up, the window closed) or a signal asked for the exit.
bool FloodOutlastsInput(Program& program);

// True when a waiting loop with nothing to do can never be given anything
// more: no key can come (Machine::InputEnded) and no byte is waiting on the
// line. A headless run whose key script is used up ends then, as a confirmed
// exit does, instead of waiting for ever.
bool HeadlessInputEnded(Program& program);

// The pause of a waiting loop that found nothing to do: throws ScriptEnded
// when HeadlessInputEnded, otherwise sleeps one step (waking early for a key
// or a byte), keeping the window alive.
void IdleWhileWaiting(Program& program);

}  // namespace kz
