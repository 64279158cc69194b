// Boards that send what no game sends: random bytes, a line that never ends,
// endless telnet negotiation, escape sequences with huge numbers, game lines
// with huge numbers, a hang-up in the middle of a sequence, and a board that
// never reads what we send. Each case is bounded in bytes. The program must
// keep answering keys, keep what it stores bounded, stop a macro at Escape
// and leave in order at Ctrl-X.
//
// The first tests feed the bytes to the terminal and the watchers in the
// process and look at the sizes of what the program keeps; the others run
// the real program against a board on 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "base/text.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/receive_pump.h"
#include "core/terminal.h"
#include "platform/machine.h"
#include "platform/speaker.h"
#include "platform/telnet_session.h"
#include "platform/test_line.h"
#include "support/run_program.h"
#include "support/telnet_peer.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "universe/universe.h"

namespace kz {
namespace {

constexpr int kUniverse = 1000;
constexpr size_t kChunk = 64 * 1024;
// What the program may keep of any board's bytes: the scroll-back, the
// line being received, a sequence being read, the macro variables.
constexpr size_t kMostKept = 1024 * 1024;
// The line that never ends: 100 MB, or 32 MB in the sanitizer builds, which
// run the terminal ten times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kLongLineBytes = 32u << 20;
#else
constexpr size_t kLongLineBytes = 100u << 20;
#endif

// Every text the program keeps from what it received.
size_t KeptBytes(const Program& program) {
  size_t kept = program.terminal.CurrentLine.size() + program.terminal.escape_buffer.size() +
                program.capture.pending.size();
  for (const std::string& entry : program.scrollback.entries) kept += entry.size();
  for (int v = 0; v < kMacroVariableCount; ++v) kept += program.vars[v].size();
  return kept;
}

// Where it is kept, for a failure's message.
std::string KeptParts(const Program& program) {
  size_t scrollback = 0;
  for (const std::string& entry : program.scrollback.entries) scrollback += entry.size();
  size_t vars = 0;
  for (int v = 0; v < kMacroVariableCount; ++v) vars += program.vars[v].size();
  return "line " + std::to_string(program.terminal.CurrentLine.size()) + ", sequence " +
         std::to_string(program.terminal.escape_buffer.size()) + ", recorder " +
         std::to_string(program.capture.pending.size()) + ", scroll-back " +
         std::to_string(scrollback) + ", variables " + std::to_string(vars);
}

struct HostileBytes {
  const char* name;
  size_t total;  // bytes sent in all
  // The chunk that starts at `offset`.
  std::function<std::string(std::mt19937&, size_t offset)> chunk;
  bool telnet = false;  // through the telnet layer first
};

void PrintTo(const HostileBytes& hostile, std::ostream* out) { *out << hostile.name; }

std::string Repeated(std::string_view piece, size_t size) {
  std::string out;
  while (out.size() < size) out += piece;
  return out;
}

const std::vector<HostileBytes>& HostileCases() {
  static const std::vector<HostileBytes> cases = {
      {"random bytes", 16u << 20,
       [](std::mt19937& random, size_t) {
         std::string bytes(kChunk, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
       }},
      {"100 MB without a line feed", kLongLineBytes,
       [](std::mt19937&, size_t) { return std::string(kChunk, 'x'); }},
      {"ANSI sequences with huge parameters", 8u << 20,
       [](std::mt19937&, size_t) {
         return Repeated("\x1b[" + std::string(3000, '9') + ";" + std::string(3000, '9') + "H" +
                             "\x1b[" + std::string(2000, ';') + "m\x1b[99999999999999999999J",
                         kChunk);
       }},
      {"an escape sequence that never ends", 8u << 20,
       [](std::mt19937&, size_t offset) {
         return offset == 0 ? "\x1b[" + std::string(kChunk - 2, '1') : std::string(kChunk, '1');
       }},
      // A sector beyond the universe shows the alert for two seconds (of
      // the test machine's clock), though only once while such lines flood
      // in; the case stays small.
      {"huge numbers in game lines", 256u << 10,
       [](std::mt19937&, size_t) {
         return Repeated(
             "Sector  : 99999999999999999999999999 in uncharted space.\r\n"
             "Ports   : Zeta, Class 99999999999 (BBS)\r\n"
             "Warps to Sector(s) :  4294967297 - (99999999999999999) - 18446744073709551617\r\n"
             "Command [TL=99999:99999:99999]:[99999999999999] (?=Help)? \r\n"
             "You have 99999999999999999999 credits and 99999999999 empty cargo holds.\r\n"
             "Fuel Ore   Buying   99999999999    100%    99999999999\r\n",
             kChunk);
       }},
      {"endless telnet negotiation", 8u << 20,
       [](std::mt19937& random, size_t) {
         std::string bytes;
         while (bytes.size() < kChunk) {
           const char verbs[] = {'\xfb', '\xfc', '\xfd', '\xfe'};
           bytes += '\xff';
           bytes += verbs[random() % 4];
           bytes += static_cast<char>(random());
         }
         return bytes;
       },
       true},
      {"a subnegotiation that never ends", 8u << 20,
       [](std::mt19937&, size_t offset) {
         return offset == 0 ? "\xff\xfa\x18" + std::string(kChunk - 3, 'a')
                            : std::string(kChunk, 'a');
       },
       true},
  };
  return cases;
}

class HostileBytesTest : public testing::TestWithParam<HostileBytes> {};

TEST_P(HostileBytesTest, WhatTheProgramKeepsStaysBoundedAndTheWatchersGoOn) {
  const HostileBytes& hostile = GetParam();
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  auto owned_line = std::make_unique<TestLine>();
  TestLine& line = *owned_line;
  machine->SetSerial(std::move(owned_line));
  Program program(*machine, Options{});
  program.GameName = "GAME";
  CreateSectorTable(program.universe, kUniverse);
  CreateBustedTable(program.universe, kUniverse);
  // The flight recorder is on: a line that never ends is written in pieces.
  program.capture.recording_file.reset(std::fopen((dir.path() / "GAME.rec").c_str(), "wb"));
  program.capture.FlightMode = kFlightRecording;

  std::mt19937 random(28);
  TelnetSession session(TelnetOptions{});
  size_t replies = 0;
  size_t most_kept = 0;
  std::string most_kept_parts;
  for (size_t offset = 0; offset < hostile.total; offset += kChunk) {
    std::string bytes = hostile.chunk(random, offset);
    if (hostile.telnet && !session.failed()) {
      std::string data, answers;
      session.Decode(bytes, data, answers);
      replies += answers.size();
      bytes = data;
    }
    line.Receive(bytes);
    DrainLine(program);
    if (KeptBytes(program) > most_kept) {
      most_kept = KeptBytes(program);
      most_kept_parts = KeptParts(program);
    }
  }
  EXPECT_LE(most_kept, kMostKept) << most_kept_parts;
  // The telnet answers are never more than the requests were.
  EXPECT_LE(replies, hostile.total);

  // The terminal and the watchers still read a game.
  line.Receive(
      "\r\n\x1b[0m\r\nSector  : 345 in uncharted space.\r\n"
      "Ports   : Zeta, Class 1 (BBS)\r\n");
  DrainLine(program);
  EXPECT_EQ(program.vars[kCurrentSectorVar], " 345");
  EXPECT_EQ(program.terminal.CurrentLine, "");
  for (int s = 1; s <= kUniverse; ++s)
    for (int warp : WarpsOf(program.universe, s)) ASSERT_TRUE(warp >= 1 && warp <= kUniverse);

  // What was recorded plays back as what was received, line feeds and all.
  program.capture.recording_file.reset();
  const std::string recording = dir.Read("GAME.rec");
  size_t position = 0;
  size_t played = 0;
  for (;;) {
    const PlaybackLine piece = ReadPlaybackLine(recording, position);
    played += piece.text.size();
    if (piece.end_of_file) break;
  }
  EXPECT_EQ(played, line.ReceivedCount() - program.capture.pending.size());
}

INSTANTIATE_TEST_SUITE_P(Boards, HostileBytesTest, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<HostileBytes>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// A board that never stops sending: whenever the program has taken what was
// waiting, the same text has come again, until `limit` bytes in all. After
// `key_after` bytes the player presses a key.
class FloodLine : public TestLine {
 public:
  FloodLine(std::string piece, uint64_t limit, uint64_t key_after, Keyboard& keyboard)
      : piece_(std::move(piece)), limit_(limit), key_after_(key_after), keyboard_(keyboard) {}
  int BytesWaiting() override {
    if (TestLine::BytesWaiting() == 0 && ReceivedCount() < limit_) {
      Receive(piece_);
      if (key_at_ == 0 && ReceivedCount() >= key_after_) {
        keyboard_.Push("k");
        key_at_ = Taken();
      }
    }
    return TestLine::BytesWaiting();
  }
  void Send(std::string_view bytes) override {
    if (Sent().empty()) answered_at_ = Taken();
    TestLine::Send(bytes);
  }
  // What the program had taken when the key was pressed and when it reached
  // the board.
  uint64_t key_at() const { return key_at_; }
  uint64_t answered_at() const { return answered_at_; }

 private:
  uint64_t Taken() { return ReceivedCount() - static_cast<uint64_t>(TestLine::BytesWaiting()); }
  std::string piece_;
  uint64_t limit_;
  uint64_t key_after_;
  Keyboard& keyboard_;
  uint64_t key_at_ = 0;
  uint64_t answered_at_ = 0;
};

// The display of a sector beyond the universe, and what the game reports
// there: each asks the player to enlarge the universe.
constexpr char kBeyondTheUniverse[] =
    "Sector  : 99999999 in uncharted space.\r\n"
    "Ports   : Zeta, Class 1 (BBS)\r\n"
    "Command [TL=00:00:00]:[99999999] (?=Help)? \r\n"
    "For robbing this port you receive 300 experience\r\n";

// The alert is shown once while the board floods, not at every line, and a
// key typed meanwhile reaches the board after at most a few thousand bytes
// more. A later display, after the line has been quiet, shows it again.
TEST(HostileBoard, AFloodOfSectorsBeyondTheUniverseAlertsOnceAndTheKeyIsAnswered) {
  constexpr uint64_t kFlood = 256u << 10;
  constexpr uint64_t kKeyAfter = 16u << 10;
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  std::vector<SoundEvent> sounds;
  machine->SetSpeaker(std::make_unique<RecordingSpeaker>(sounds));
  auto owned_line =
      std::make_unique<FloodLine>(kBeyondTheUniverse, kFlood, kKeyAfter, machine->keyboard);
  FloodLine& line = *owned_line;
  machine->SetSerial(std::move(owned_line));
  Program program(*machine, Options{});
  program.GameName = "GAME";
  CreateSectorTable(program.universe, kUniverse);
  CreateBustedTable(program.universe, kUniverse);
  const auto alerts = [&] {
    return std::count_if(sounds.begin(), sounds.end(), [](const SoundEvent& event) {
      return event.kind == SoundEvent::Kind::kTune && event.tune == "l16 b g";
    });
  };

  while (line.Sent().empty() && line.ReceivedCount() < kFlood) MainLoopPass(program);
  ASSERT_EQ(line.Sent(), "k");
  EXPECT_LE(line.answered_at() - line.key_at(), 8u << 10);
  while (line.BytesWaiting() != 0) MainLoopPass(program);
  EXPECT_GE(line.ReceivedCount(), kFlood);
  EXPECT_EQ(alerts(), 1);

  // The line has been found empty: the next display is news again.
  MainLoopPass(program);
  line.Receive(kBeyondTheUniverse);
  MainLoopPass(program);
  EXPECT_EQ(alerts(), 2);
}

// Headless, the key script used up while the board floods: the main loop
// ends within a few thousand bytes, as it does when the line falls quiet.
TEST(HostileBoard, TheEndOfTheKeyScriptIsHeardDuringAFlood) {
  constexpr uint64_t kFlood = 64u << 20;
  test::TempDir dir;
  auto machine = MakeTestMachine(dir.path());
  auto owned_line =
      std::make_unique<FloodLine>(kBeyondTheUniverse, kFlood, kFlood * 2, machine->keyboard);
  FloodLine& line = *owned_line;
  machine->SetSerial(std::move(owned_line));
  Program program(*machine, Options{});
  program.GameName = "GAME";
  CreateSectorTable(program.universe, kUniverse);
  CreateBustedTable(program.universe, kUniverse);
  while (MainLoopPass(program) && line.ReceivedCount() < kFlood) {
  }
  EXPECT_LT(line.ReceivedCount(), 64u << 10);
}

// The real program against a board on the loopback interface. The game has
// been set up before (COM1 is the built-in modem) and ALT-B holds a macro
// that sends "m" and then waits for a text the board never sends.
constexpr char kConfig[] =
    " 0  0 LPT1\r\n 1  0 Class 0 Class 9\r\n 4  2400  1000 \r\n*             *             *\r\n"
    "5.5           4.5           1.2            92\r\n";
constexpr char kMacros[] = "'waits for ever\r\n{send m}{]NEVER COMES}\r\n";

test::ProgramRun RunAgainst(test::TelnetPeer& board, const test::TempDir& dir,
                            const std::string& keys) {
  dir.Write("kzview.conf", "");
  dir.Write("GAME.cfg", kConfig);
  dir.Write("kzmacros.fil", kMacros);
  dir.Write("keys.txt", keys);
  return test::RunCommand(
      test::KzviewPath(),
      {"--headless", "--seed", "1", "--settings", (dir.path() / "kzview.conf").string(), "--dial",
       board.address(), "--keys-file", (dir.path() / "keys.txt").string(), "GAME"},
      dir.path(), 300);
}

// Smaller than the cases above: the board's script and the key script wait
// for each other with time limits, which a sanitizer build must meet too.
struct WireCase {
  const char* name;
  std::string flood;  // sent before and while the macro runs
};

void PrintTo(const WireCase& wire, std::ostream* out) { *out << wire.name; }

class HostileWireTest : public testing::TestWithParam<WireCase> {};

// The board floods, the player starts the macro, the board floods on,
// Escape stops the macro, the player's next keys reach the board, and
// Ctrl-X leaves with the files saved.
TEST_P(HostileWireTest, KeysAreAnsweredEscapeStopsTheMacroAndCtrlXLeaves) {
  const WireCase& wire = GetParam();
  test::TempDir dir;
  test::TelnetPeer board;
  using P = test::TelnetPeer;
  board.Play({P::Sends(wire.flood), P::Sends("\r\nREADY\r\n"), P::Expects("m"),
              P::Sends(wire.flood), P::Sends("\r\nSTEADY\r\n"), P::Expects("ping\r"),
              P::Sends("\r\nGO\r\n")});
  const test::ProgramRun run = RunAgainst(
      board, dir, "{WAITFOR READY}{ALT-B}{WAITFOR STEADY}{ESC}ping{ENTER}{WAITFOR GO}{CTRL-X}y");
  EXPECT_EQ(board.WaitForScript(), "");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The configuration was saved on the way out, whole.
  EXPECT_EQ(dir.Read("GAME.cfg").substr(0, 11), " 0  0 LPT1\r");
}

std::vector<WireCase> WireCases() {
  std::mt19937 random(2828);
  std::string noise(512u << 10, '\0');
  for (char& c : noise) {
    c = static_cast<char>(random());
    // No telnet commands here: one that switches on compression drops the
    // call, as it should, and the negotiation has a case of its own.
    if (c == '\xff') c = ' ';
  }
  std::string negotiation;
  while (negotiation.size() < (512u << 10)) {
    negotiation += std::string("\xff\xfd") + static_cast<char>(random() % 60);
    negotiation += std::string("\xff\xfb") + static_cast<char>(random() % 60);
    negotiation += "\xff\xfa\x18\x01" + std::string(200, 'n') + "\xff\xf0";
  }
  return {
      {"random bytes", noise},
      {"a long line without a line feed", std::string(1u << 20, 'x')},
      {"telnet negotiation", negotiation},
      {"ANSI sequences with huge parameters",
       Repeated("\x1b[" + std::string(500, '9') + ";" + std::string(500, '9') + "H", 512u << 10)},
  };
}

INSTANTIATE_TEST_SUITE_P(Boards, HostileWireTest, testing::ValuesIn(WireCases()),
                         [](const testing::TestParamInfo<WireCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// A board that never stops sending the display of a sector beyond the
// universe. Each such display asks the player to enlarge the universe, and
// the flood goes on while the player starts the macro, stops it with Escape,
// types to the board and leaves: every key is answered while the board
// floods, and the board stops only when the player's keys arrive (or, at the
// end, when the program hangs up).
TEST(HostileBoard, AFloodOfSectorsBeyondTheUniverseLeavesTheKeysAnswered) {
  test::TempDir dir;
  test::TelnetPeer board;
  using P = test::TelnetPeer;
  const std::string beyond =
      "Sector  : 99999999 in uncharted space.\r\n"
      "Ports   : Zeta, Class 1 (BBS)\r\n"
      "Command [TL=00:00:00]:[99999999] (?=Help)? \r\n"
      "For robbing this port you receive 300 experience\r\n";
  board.Play({P::Sends("\r\nREADY\r\n"), P::Floods(beyond, "m"), P::Sends("\r\nSTEADY\r\n"),
              P::Floods(beyond, "ping\r"), P::Sends("\r\nGO\r\n"), P::Floods(beyond, "")});
  const test::ProgramRun run = RunAgainst(
      board, dir, "{WAITFOR READY}{ALT-B}{WAITFOR STEADY}{ESC}ping{ENTER}{WAITFOR GO}{CTRL-X}y");
  EXPECT_EQ(board.WaitForScript(120000), "");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.Read("GAME.cfg").substr(0, 11), " 0  0 LPT1\r");
}

// The board hangs up in the middle of an escape sequence: the modem says NO
// CARRIER, the keys go to the modem again and Ctrl-X leaves.
TEST(HostileBoard, AHangUpInTheMiddleOfASequence) {
  test::TempDir dir;
  test::TelnetPeer board;
  using P = test::TelnetPeer;
  board.Play({P::Sends("Welcome\r\n\x1b[1;3"), P::Closes()});
  const test::ProgramRun run =
      RunAgainst(board, dir, "{WAITFOR NO CARRIER}AT{ENTER}{WAITFOR OK}{CTRL-X}y");
  EXPECT_EQ(board.WaitForScript(), "");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

// A board that never reads: what the player types piles up until the modem
// drops it, and the program goes on answering keys.
TEST(HostileBoard, ABoardThatNeverReads) {
  test::TempDir dir;
  test::TelnetPeer::Options options;
  options.receive_buffer = 1024;
  test::TelnetPeer board(options);
  board.SetReading(false);
  board.Play({test::TelnetPeer::Sends("\r\nREADY\r\n")});
  std::string keys = "{WAITFOR READY}";
  for (int k = 0; k < 64; ++k) keys += std::string(4000, 'k') + "{ENTER}";
  keys += "{ALT-B}{ESC}{CTRL-X}y";
  const test::ProgramRun run = RunAgainst(board, dir, keys);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace kz
