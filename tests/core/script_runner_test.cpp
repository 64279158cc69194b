// The script runner against a fake game: what the game answers to each send
// comes in on the line, the runner must send the next command only once the
// wait has been met, stop at Escape and at an abort, and end a headless run
// whose keys are used up instead of waiting for ever.

#include "core/script_runner.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "context/program.h"
#include "core/terminal.h"
#include "platform/key_script.h"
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

TEST(LineEndsWithTest, ExactTailOnly) {
  EXPECT_TRUE(LineEndsWith("Command? : ", "? : "));
  EXPECT_TRUE(LineEndsWith("ab", "ab"));
  EXPECT_FALSE(LineEndsWith("b", "ab"));
  EXPECT_FALSE(LineEndsWith("Command? ", "command? "));
  EXPECT_FALSE(LineEndsWith("anything", ""));
}

}  // namespace
}  // namespace kz
