// The receive pump: what DrainLine takes from the line, how often it asks the
// line for it, and that no byte is lost or handed on twice.

#include "core/receive_pump.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/program.h"
#include "platform/test_line.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"

namespace kz {
namespace {

// A test line that counts the calls that take its queue's lock.
class CountingLine : public SerialLine {
 public:
  void Open(const SerialSettings& settings) override { line.Open(settings); }
  bool CarrierLost() override { return line.CarrierLost(); }
  int BytesWaiting() override {
    ++bytes_waiting_calls;
    return line.BytesWaiting();
  }
  uint8_t ReadByte() override {
    ++read_byte_calls;
    return line.ReadByte();
  }
  size_t ReadBurst(uint8_t* buffer, size_t max) override {
    ++read_burst_calls;
    return line.ReadBurst(buffer, max);
  }
  void Send(std::string_view bytes) override { line.Send(bytes); }
  void Close() override { line.Close(); }

  int LockedCalls() const { return bytes_waiting_calls + read_byte_calls + read_burst_calls; }
  void ResetCounts() { bytes_waiting_calls = read_byte_calls = read_burst_calls = 0; }

  TestLine line;
  int bytes_waiting_calls = 0;
  int read_byte_calls = 0;
  int read_burst_calls = 0;
};

// Bytes that never end a line or start a sequence.
std::string Text(size_t size) {
  std::string text;
  for (size_t i = 0; i < size; ++i) text.push_back(static_cast<char>('!' + i % 90));
  return text;
}

class ReceivePumpTest : public ::testing::Test {
 protected:
  ReceivePumpTest() : machine(MakeTestMachine(dir.path())), program(*machine, Options{}) {
    auto counting = std::make_unique<CountingLine>();
    line = counting.get();
    machine->SetSerial(std::move(counting));
  }

  test::TempDir dir;
  std::unique_ptr<Machine> machine;
  Program program;
  CountingLine* line = nullptr;
};

// A burst is taken from the line a few thousand bytes per lock, never one
// byte per lock: the calls are the bursts plus the look that finds the line
// empty.
TEST_F(ReceivePumpTest, ABurstIsTakenUnderOneLockPerFewThousandBytes) {
  struct Case {
    size_t bytes;
    int locked_calls;
  };
  const Case cases[] = {{0, 1}, {1, 2}, {500, 2}, {4096, 2}, {4097, 3}, {100000, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    line->ResetCounts();
    const std::string sent = Text(c.bytes);
    line->line.Receive(sent);
    std::string seen;
    const DrainResult result = DrainLine(program, [&](uint8_t byte) {
      seen.push_back(static_cast<char>(byte));
      return false;
    });
    EXPECT_EQ(result.received, static_cast<int>(c.bytes));
    EXPECT_TRUE(seen == sent);  // every byte, in order, once
    EXPECT_EQ(line->read_burst_calls, c.locked_calls);
    EXPECT_EQ(line->LockedCalls(), c.locked_calls);
    EXPECT_EQ(line->line.BytesWaiting(), 0);
  }
}

// A key waiting stops the drain at the keyboard's look; what was not handed
// to the terminal yet is still on the line for the next drain.
TEST_F(ReceivePumpTest, AKeyStopsTheDrainAndTheRestStaysOnTheLine) {
  const std::string sent = Text(10000);
  line->line.Receive(sent);
  machine->keyboard.Push("x");
  std::string seen;
  auto hook = [&](uint8_t byte) {
    seen.push_back(static_cast<char>(byte));
    return false;
  };
  EXPECT_EQ(DrainLine(program, hook).received, 4096);
  EXPECT_EQ(line->line.BytesWaiting(), 10000 - 4096);
  machine->keyboard.Pop();
  EXPECT_EQ(DrainLine(program, hook).received, 10000 - 4096);
  EXPECT_TRUE(seen == sent);
}

// A byte whose handling throws is the last one taken: the drain after it
// begins with the next byte of the same burst.
TEST_F(ReceivePumpTest, ABurstCutShortByAnErrorGoesOnAtTheNextByte) {
  const std::string sent = Text(300);
  line->line.Receive(sent);
  std::string seen;
  EXPECT_THROW(DrainLine(program,
                         [&](uint8_t byte) {
                           seen.push_back(static_cast<char>(byte));
                           if (seen.size() == 100) throw std::runtime_error("stop");
                           return false;
                         }),
               std::runtime_error);
  EXPECT_EQ(seen.size(), 100u);
  const DrainResult rest = DrainLine(program, [&](uint8_t byte) {
    seen.push_back(static_cast<char>(byte));
    return false;
  });
  EXPECT_EQ(rest.received, 200);
  EXPECT_TRUE(seen == sent);
  // The rest came from the burst already taken: the line was not asked
  // again until it was used up.
  EXPECT_EQ(line->read_burst_calls, 2);
}

// A match goes on draining: the bytes already waiting belong to the
// terminal either way.
TEST_F(ReceivePumpTest, AMatchDoesNotStopTheDrain) {
  line->line.Receive("ab>cd");
  const DrainResult result = DrainLine(program, [](uint8_t byte) { return byte == '>'; });
  EXPECT_TRUE(result.matched);
  EXPECT_EQ(result.received, 5);
  EXPECT_EQ(program.terminal.CurrentLine, "ab>cd");
}

}  // namespace
}  // namespace kz
