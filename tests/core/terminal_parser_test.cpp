// The terminal's parser alone: which bytes it hands on as text, as control
// bytes and as sequences, and which it collects or drops.

#include "core/terminal_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz {
namespace {

// Writes each event as a short text: "t:x" for text, "c:10" for a control
// byte, "s:[1;33|m" for a sequence (collected bytes, then the final letter).
struct RecordedEvents {
  std::vector<std::string> seen;
  void Text(uint8_t b) { seen.push_back("t:" + std::string(1, static_cast<char>(b))); }
  void Control(uint8_t b) { seen.push_back("c:" + std::to_string(b)); }
  void Sequence(char final_letter, const std::string& collected) {
    seen.push_back("s:" + collected + "|" + std::string(1, final_letter));
  }
};

using Events = std::vector<std::string>;

Events Parse(TerminalState& state, std::string_view bytes) {
  RecordedEvents events;
  for (unsigned char b : bytes) ParseTerminalByte(state, b, events);
  return events.seen;
}

TEST(TerminalParserTest, SortsBytesIntoTextControlsAndSequences) {
  struct Case {
    const char* name;
    std::string bytes;
    Events events;
  };
  // "[" and 60 digits: the sequence is full, the next byte gives it up.
  const std::string overlong = "\x1b[" + std::string(60, '1') + "9;x";
  const Case cases[] = {
      {"text", "Ab", {"t:A", "t:b"}},
      {"line end and backspace", "a\r\n\b", {"t:a", "c:13", "c:10", "c:8"}},
      {"other control bytes are text", "\a\t", {"t:\a", "t:\t"}},
      {"colour sequence", "\x1b[1;33mX", {"s:[1;33|m", "t:X"}},
      {"a letter of either case ends it", "\x1b[2J\x1b[s", {"s:[2|J", "s:[|s"}},
      {"a lone escape and its letter",
       "\x1b"
       "M",
       {"s:|M"}},
      {"a blank gives the sequence up and is dropped", "\x1b[1 m", {"t:m"}},
      {"an escape inside a sequence gives it up and is dropped",
       "\x1b[1\x1b[2m",
       {"t:[", "t:2", "t:m"}},
      {"a line feed inside a sequence is dropped with it", "\x1b[1\nA", {"t:A"}},
      {"an overlong sequence is given up at its next non-letter", overlong, {"t:;", "t:x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalState state;
    EXPECT_EQ(Parse(state, c.bytes), c.events);
    EXPECT_EQ(state.escape_state, 0);
    EXPECT_TRUE(state.escape_buffer.empty());
  }
}

TEST(TerminalParserTest, ASequenceSplitAcrossCallsIsKeptInTheState) {
  TerminalState state;
  EXPECT_EQ(Parse(state, "\x1b[0;3"), Events{});
  EXPECT_EQ(state.escape_state, -1);
  EXPECT_EQ(state.escape_buffer, "[0;3");
  EXPECT_EQ(Parse(state, "5mZ"), (Events{"s:[0;35|m", "t:Z"}));
}

}  // namespace
}  // namespace kz
