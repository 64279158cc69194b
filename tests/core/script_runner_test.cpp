// The script runner against a fake game: what the game answers to each send
// comes in on the line, the runner must send the next command only once the
// wait has been met, stop at Escape and at an abort, and end a headless run
// whose keys are used up instead of waiting for ever.

#include "core/script_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "context/program.h"
#include "core/terminal.h"
#include "platform/exit_signals.h"
#include "platform/key_script.h"
#include "support/status_line_watch.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

// The game: each text sent is answered with the reply the test gave for it.
// Every send is logged with the number of reply bytes read before it, so a
// test sees whether a send waited for the text before it.
class FakeGame : public SerialLine {
 public:
  std::map<std::string, std::string> replies;
  struct SentText {
    std::string text;
    size_t bytes_read_before;
    bool operator==(const SentText&) const = default;
  };
  std::vector<SentText> sends;

  void Open(const SerialSettings&) override {}
  bool CarrierLost() override { return false; }
  int BytesWaiting() override { return incoming_.empty() ? 0 : 1; }
  uint8_t ReadByte() override {
    const uint8_t b = static_cast<uint8_t>(incoming_.front());
    incoming_.pop_front();
    ++read_;
    return b;
  }
  void Send(std::string_view bytes) override {
    sends.push_back({std::string(bytes), read_});
    auto reply = replies.find(std::string(bytes));
    if (reply != replies.end())
      incoming_.insert(incoming_.end(), reply->second.begin(), reply->second.end());
  }
  void Close() override {}

 private:
  std::deque<char> incoming_;
  size_t read_ = 0;
};

// A stand-in for the interpreter: the script is commands "SEND>WAIT",
// one per line; each step takes the first.
void FakeStep(Program&, ScriptRun& run) {
  run.send_text.clear();
  run.wait_text.clear();
  if (run.remaining.empty()) return;
  size_t end = run.remaining.find('\n');
  const std::string command = run.remaining.substr(0, end);
  run.remaining.erase(0, end == std::string::npos ? std::string::npos : end + 1);
  const size_t arrow = command.find('>');
  run.send_text = command.substr(0, arrow);
  if (arrow != std::string::npos) run.wait_text = command.substr(arrow + 1);
}

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest() : machine(MakeTestMachine(dir.path())), program(*machine, Options{}) {
    auto line = std::make_unique<FakeGame>();
    game = line.get();
    machine->SetSerial(std::move(line));
    program.terminal.QuietMode = kQuietBuiltInMacro;
  }

  void Keys(std::string_view script) { machine->SetKeyScript(ParseKeyScript(script)); }

  std::vector<std::string> SentTexts() const {
    std::vector<std::string> texts;
    for (const FakeGame::SentText& send : game->sends) texts.push_back(send.text);
    return texts;
  }

  test::TempDir dir;
  std::unique_ptr<Machine> machine;
  Program program;
  FakeGame* game = nullptr;
};

// Both rule sets send, wait and go on alike when no key is typed.
TEST_F(ScriptRunnerTest, EachSendWaitsForItsTextBeforeTheNextCommand) {
  game->replies = {{"c", "Computer command [?] "},
                   {"I", "I\r\n   1    2    3\r\n   2    1\r\n: "},
                   {"x", "ignored\r\n"},
                   {"Q", "\r\nCommand [TL=00:00:00]:[1] (?=Help)? : "}};
  const std::string script = "c>] \nI>: \nx>\nQ>? : \n";
  for (const ScriptRules& rules : {MacroRunRules(), DownloadRunRules()}) {
    SCOPED_TRACE(rules.key_before_answers ? "macro rules" : "download rules");
    game->sends.clear();
    Keys("");  // a script with no keys: the run ends only by itself
    ScriptRun run(script);
    RunScript(program, run, FakeStep, rules);
    EXPECT_FALSE(run.escaped());
    EXPECT_TRUE(run.remaining.empty());
    // Every waiting send comes after the whole text it waited for; "x"
    // waits for nothing, so "Q" follows after one look at the line.
    const size_t base = game->sends.at(0).bytes_read_before;
    const size_t after_c = base + std::string("Computer command [?] ").size();
    const size_t after_i = after_c + std::string("I\r\n   1    2    3\r\n   2    1\r\n: ").size();
    const size_t after_x = after_i + std::string("ignored\r\n").size();
    EXPECT_EQ(game->sends, (std::vector<FakeGame::SentText>{
                               {"c", base}, {"I", after_c}, {"x", after_i}, {"Q", after_x}}));
    EXPECT_EQ(program.terminal.CurrentLine, "Command [TL=00:00:00]:[1] (?=Help)? : ");
  }
}

// The wait is met the moment the text has arrived, in the middle of a line,
// and a match counts only when the rules let it.
TEST_F(ScriptRunnerTest, WaitIsTestedAfterEveryByteAndMayBeVetoed) {
  std::vector<std::string> line_at_match;
  ScriptRules rules = MacroRunRules();
  rules.after_byte = [&](Program& p, ScriptRun& run, uint8_t) {
    if (!run.waiting && line_at_match.size() < game->sends.size())
      line_at_match.push_back(p.terminal.CurrentLine);
  };
  // A bare prompt only: a longer line ending in ">" does not count.
  rules.wait_counts = [](Program& p, const ScriptRun&) {
    return p.terminal.CurrentLine.size() <= 2;
  };
  game->replies = {{"a", "ab>cd\r\n>"}, {"b", "\r\nxy>\r\n>"}};
  Keys("");
  ScriptRun run("a>>\nb>>\n");
  RunScript(program, run, FakeStep, rules);
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"a", "b"}));
  // "ab>" and "xy>" did not count; the bare ">" on the next line did.
  EXPECT_EQ(line_at_match, (std::vector<std::string>{">", ">"}));
}

TEST_F(ScriptRunnerTest, EscapeStopsAWaitingMacroButTheDownloadDropsAKeyFirst) {
  game->replies = {{"a", "one: "}};
  {
    Keys("{ESC}");
    game->sends.clear();
    ScriptRun run("a>never\nb>\n");
    RunScript(program, run, FakeStep, MacroRunRules());
    EXPECT_TRUE(run.escaped());
    EXPECT_EQ(SentTexts(), std::vector<std::string>{"a"});
  }
  {
    // The download reads and drops a key before each command: the first
    // Escape is lost, the second one stops the run.
    Keys("{ESC}{WAIT 1}{ESC}");
    game->sends.clear();
    ScriptRun run("a>: \nb>never\nc>\n");
    RunScript(program, run, FakeStep, DownloadRunRules());
    EXPECT_TRUE(run.escaped());
    EXPECT_EQ(SentTexts(), (std::vector<std::string>{"a", "b"}));
  }
}

TEST_F(ScriptRunnerTest, AMacroRunBegunAtEscapeStillSendsItsFirstCommand) {
  Keys("");
  ScriptRun run("a>\nb>\n", std::string(kEscapeKey));
  RunScript(program, run, FakeStep, MacroRunRules());
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"a"});
  EXPECT_TRUE(run.escaped());
}

// The per-pass answers talk to the game while the script waits, and a byte
// hook may end the run as Escape does.
TEST_F(ScriptRunnerTest, AnswersAndAbortLinesWhileWaiting) {
  game->replies = {{"m", "Stop in this sector (Y/N)? "}, {"\r", "\r\nWe're not in a port\r\n"}};
  ScriptRules rules = MacroRunRules();
  rules.answers = [](Program& p, ScriptRun&) {
    std::string& line = p.terminal.CurrentLine;
    if (line.rfind("Stop in", 0) == 0) {
      p.machine.serial().Send("\r");
      line.insert(0, " ");  // answered once only
    }
  };
  rules.after_byte = [](Program& p, ScriptRun& run, uint8_t) {
    if (p.terminal.CurrentLine.rfind("We're not in", 0) == 0) run.Abort();
  };
  Keys("");
  ScriptRun run("m>Command?\nz>\n");
  RunScript(program, run, FakeStep, rules);
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"m", "\r"}));
  EXPECT_TRUE(run.escaped());
  EXPECT_TRUE(run.remaining.empty());
}

// Headless with the key script used up and a wait the game never meets:
// the run ends as a confirmed exit instead of spinning.
TEST_F(ScriptRunnerTest, HeadlessRunWithNoKeysLeftEndsTheWait) {
  Keys("k");
  ScriptRun run("a>never\n");
  EXPECT_THROW(RunScript(program, run, FakeStep, MacroRunRules()), ScriptEnded);
  EXPECT_EQ(SentTexts(), std::vector<std::string>{"a"});
}

// A wait the game leaves silent: the status line names what is awaited and
// that Escape stops it, and the silence limit ends the run with a message;
// the status line is left as it was before the wait.
TEST(ScriptRunnerSilenceTest, ASilentWaitIsShownAndEndsAfterTheLimit) {
  const std::string notice = std::string(kWaitingFor) + "Computer" + std::string(kWaitEscapeStops);
  const std::string ended =
      std::string(kWaitSilenceEnded) + "Computer" + std::string(kWaitTextClose);
  struct Case {
    const char* name;
    const char* setting;  // the settings file's line, "" = none
    int64_t ends_at_ms;   // when the run ends, on the program's clock
    bool silence_ends_it;
  };
  const Case cases[] = {
      {"the default limit", "", 15000, true},
      {"a limit of its own", "wait.silence_seconds = 5\n", 5000, true},
      {"no limit: Escape ends it", "wait.silence_seconds = 0\n", 20000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WatchingHost* host = nullptr;
    auto machine = test::MakeWatchingMachine(dir.path(), host, {notice, ended},
                                             {test::AlertX(notice), test::AlertX(ended)});
    auto line = std::make_unique<FakeGame>();
    FakeGame* game = line.get();
    machine->SetSerial(std::move(line));
    Program program(*machine, Options{});
    program.settings = ParseSettings(c.setting);
    program.terminal.QuietMode = kQuietBuiltInMacro;
    ClearStatusLine(machine->display);
    GraphicsPrint(machine->display, 0, "before", 8, kStatusTextY, kYellow, kLightBlue, 8);
    // Escape comes after any limit: 364 ticks are 20 seconds.
    machine->SetKeyScript(ParseKeyScript("{WAIT 364}{ESC}{WAIT 2000}"));
    const int64_t start_ms = machine->clock().MonotonicMs();
    ScriptRun run("c>Computer\nq>\n");
    RunScript(program, run, FakeStep, MacroRunRules());
    const int64_t took_ms = machine->clock().MonotonicMs() - start_ms;
    EXPECT_TRUE(run.escaped());
    EXPECT_EQ(game->sends.size(), 1u);  // nothing after the wait that failed
    EXPECT_GE(took_ms, c.ends_at_ms);
    EXPECT_LT(took_ms, c.ends_at_ms + 3000);
    if (c.silence_ends_it) {
      EXPECT_EQ(host->seen, (std::vector<std::string>{notice, ended}));
    } else {
      EXPECT_EQ(host->seen, std::vector<std::string>{notice});
    }
    EXPECT_TRUE(test::StatusLineShows(machine->display, "before", 8));
  }
}

// Bytes from the game keep a wait alive however long it lasts, and a wait
// that is met soon shows nothing.
TEST_F(ScriptRunnerTest, AGameThatAnswersIsNeverCutShort) {
  game->replies = {{"a", "one: "}};
  Keys("{WAIT 2000}");
  ScriptRun run("a>: \nb>\n");
  RunScript(program, run, FakeStep, MacroRunRules());
  EXPECT_FALSE(run.escaped());
  EXPECT_EQ(SentTexts(), (std::vector<std::string>{"a", "b"}));
  EXPECT_LT(machine->clock().MonotonicMs(), kWaitNoticeAfterMs);
}

// A board that floods while the script waits: a game line over and over,
// up to kMost bytes in all. After `event_after` bytes the test's event
// happens (a key is pressed, a signal arrives).
class FloodingGame : public SerialLine {
 public:
  static constexpr uint64_t kMost = 8u << 20;
  uint64_t event_after = 0;
  std::function<void()> event;
  uint64_t read = 0;
  uint64_t event_at = 0;  // bytes read when the event happened

  void Open(const SerialSettings&) override {}
  bool CarrierLost() override { return false; }
  int BytesWaiting() override { return read < kMost ? 1 : 0; }
  uint8_t ReadByte() override {
    static constexpr std::string_view kPiece = "Warps to Sector(s) :  12 - 455\r\n";
    if (read == event_after && event) {
      event();
      event_at = read;
    }
    return static_cast<uint8_t>(kPiece[read++ % kPiece.size()]);
  }
  void Send(std::string_view) override {}
  void Close() override {}
};

// One Escape, a signal to end, or the end of the key script, while the
// board never stops sending: the run hears it within a few thousand bytes,
// not when the board falls silent.
TEST(ScriptRunnerFloodTest, OneEscapeASignalOrTheScriptsEndIsHeardDuringAFlood) {
  enum class Event { kEscape, kSignal, kScriptEnd };
  struct Case {
    const char* name;
    bool download_rules;
    Event event;
  };
  const Case cases[] = {
      {"macro, Escape", false, Event::kEscape},
      {"download, Escape", true, Event::kEscape},
      {"macro, SIGTERM", false, Event::kSignal},
      {"download, SIGTERM", true, Event::kSignal},
      {"macro, key script used up", false, Event::kScriptEnd},
      {"download, key script used up", true, Event::kScriptEnd},
  };
  constexpr uint64_t kEventAfter = 256u << 10;
  // What the run may still take after the event.
  constexpr uint64_t kHeardWithin = 16u << 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    auto machine = MakeTestMachine(dir.path());
    auto owned = std::make_unique<FloodingGame>();
    FloodingGame& game = *owned;
    machine->SetSerial(std::move(owned));
    Program program(*machine, Options{});
    program.terminal.QuietMode = kQuietBuiltInMacro;
    ClearExitSignal();
    const ExitSignals signals;
    // A key script that lasts until the event, but for the case of its end.
    machine->SetKeyScript(ParseKeyScript(c.event == Event::kScriptEnd ? "" : "{WAIT 65536}x"));
    game.event_after = c.event == Event::kScriptEnd ? 0 : kEventAfter;
    if (c.event == Event::kEscape)
      game.event = [&] { machine->keyboard.Push(std::string(kEscapeKey)); };
    if (c.event == Event::kSignal) game.event = [] { std::raise(SIGTERM); };
    ScriptRun run("a>never\nb>\n");
    const ScriptRules rules = c.download_rules ? DownloadRunRules() : MacroRunRules();
    if (c.event == Event::kEscape) {
      RunScript(program, run, FakeStep, rules);
      EXPECT_TRUE(run.escaped());
    } else {
      EXPECT_THROW(RunScript(program, run, FakeStep, rules), ScriptEnded);
    }
    EXPECT_LT(game.read, game.event_at + kHeardWithin);
  }
  ClearExitSignal();
}

TEST(LineEndsWithTest, ExactTailOnly) {
  EXPECT_TRUE(LineEndsWith("Command? : ", "? : "));
  EXPECT_TRUE(LineEndsWith("ab", "ab"));
  EXPECT_FALSE(LineEndsWith("b", "ab"));
  EXPECT_FALSE(LineEndsWith("Command? ", "command? "));
  EXPECT_FALSE(LineEndsWith("anything", ""));
}

}  // namespace
}  // namespace kz
