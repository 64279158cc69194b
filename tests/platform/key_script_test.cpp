/*
 * Checks the notation for scripted keystrokes from text to key bytes, along with the key tables
 * and the key queue beneath it. The parser tests are tables: each script is parsed, its steps are
 * flattened to one string by a helper, and that string is compared with the expected one.
 * Malformed scripts must throw and name the offending token. The remaining tests check that Alt
 * scan codes map both ways, that upper-casing leaves other bytes alone, and that queued keys come
 * out in the order they went in.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <stdexcept>

#include "platform/keyboard.h"

namespace kz {
namespace {

// A step as text: a key as its bytes in decimal ("13", "0+59"), a pause as
// "W<ticks>" or "IDLE".
std::string Describe(const std::vector<ScriptStep>& steps) {
  std::string out;
  for (const ScriptStep& step : steps) {
    if (!out.empty()) out += ' ';
    switch (step.kind) {
      case ScriptStep::Kind::kKey:
        for (size_t i = 0; i < step.key.size(); ++i) {
          if (i) out += '+';
          // The cast keeps bytes above 127 positive where char is signed: {CHR 255} must read
          // "255", not "-1".
          out += std::to_string(static_cast<uint8_t>(step.key[i]));
        }
        break;
      case ScriptStep::Kind::kWait:
        out += "W" + std::to_string(step.ticks);
        break;
      case ScriptStep::Kind::kIdle:
        out += "IDLE";
        break;
      case ScriptStep::Kind::kWaitFor:
        // The brackets make the ends of the text visible, so a blank the parser failed to trim
        // would fail the comparison, while the two blanks inside "a  b" must survive.
        out += "FOR[" + step.text + "]";
        break;
      case ScriptStep::Kind::kScreenshot:
        out += "SHOT";
        break;
    }
  }
  return out;
}

TEST(ParseKeyScript, Notation) {
  struct Case {
    const char* text;
    const char* steps;
  };
  // Line breaks in a script type nothing, so "a\nb\r\n{ENTER}\n" gives only 97 98 13. A closing
  // brace without an opening one is an ordinary key, 125.
  const Case cases[] = {
      {"aB", "97 66"},
      {"{ENTER}{esc}{Bs}{TAB}{SPACE}{LBRACE}{RBRACE}", "13 27 8 9 32 123 125"},
      {"{CTRL-A}{ctrl-z}{CTRL-X}{CTRL-B}", "1 26 24 2"},
      {"{F1}{f10}{ALT-F1}{alt-F5}{ALT-F10}", "0+59 0+68 0+104 0+108 0+113"},
      {"{ALT-Q}{ALT-P}{ALT-A}{ALT-L}{ALT-Z}{ALT-M}{alt-t}", "0+16 0+25 0+30 0+38 0+44 0+50 0+20"},
      {"{ALT-1}{ALT-9}{ALT-0}", "0+120 0+128 0+129"},
      {"{UP}{DOWN}{LEFT}{RIGHT}{HOME}{END}{PGUP}{PGDN}{INS}{DEL}",
       "0+72 0+80 0+75 0+77 0+71 0+79 0+73 0+81 0+82 0+83"},
      {"{CHR 65}{chr 0}{CHR 255}{SCAN 59}{scan 0}", "65 0 255 0+59 0+0"},
      {"{WAIT 18}{wait 0}{IDLE}{ Wait  5 }", "W18 W0 IDLE W5"},
      {"{F11}{f11}{F12}{PRTSC}{prtsc}", "0+133 0+133 SHOT SHOT SHOT"},
      {"{WAITFOR Command [TL=}{waitfor  (?=Help)? : }{WAITFOR x}{WAITFOR a  b}",
       "FOR[Command [TL=] FOR[(?=Help)? :] FOR[x] FOR[a  b]"},
      {"a\nb\r\n{ENTER}\n", "97 98 13"},
      {"x} ", "120 125 32"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ParseKeyScript(c.text)), c.steps) << c.text;
}

TEST(ParseKeyScript, BadTokensAreNamed) {
  struct Case {
    const char* text;
    const char* named;  // must appear in the message
  };
  const Case cases[] = {
      {"{", "{"},
      {"ab{F1", "{F1"},
      {"{a{b}", "{a"},
      {"{}", "{}"},
      {"{F13}", "F13"},
      {"{WAITFOR}", "WAITFOR"},
      {"{WAITFOR   }", "WAITFOR"},
      {"{WAITFORx}", "WAITFORx"},
      {"{F0}", "F0"},
      {"{CHR 256}", "CHR 256"},
      {"{CHR -1}", "CHR -1"},
      {"{CHR}", "CHR"},
      {"{WAIT x}", "WAIT x"},
      {"{WAIT}", "WAIT"},
      {"{ALT-!}", "ALT-!"},
      {"{CTRL-1}", "CTRL-1"},
      {"{SCAN 300}", "SCAN 300"},
      {"{NOPE}", "NOPE"},
      {"{ALT-F11}", "ALT-F11"},
  };
  for (const Case& c : cases) {
    try {
      ParseKeyScript(c.text);
      // Reached only when nothing was thrown; an exception of another type escapes the catch and
      // fails the test as well.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
          << c.text << ": " << error.what();
    }
  }
}

TEST(Keys, AltScanCodesRoundTrip) {
  const std::string letters_and_digits = "QWERTYUIOPASDFGHJKLZXCVBNM0123456789";
  std::set<int> seen;
  for (char c : letters_and_digits) {
    uint8_t scan = keys::AltScanCode(c);
    EXPECT_EQ(scan, keys::AltScanCode(static_cast<char>(std::tolower(c)))) << c;
    EXPECT_EQ(keys::AltKeyChar(scan), c) << c;
    seen.insert(scan);
  }
  // A set drops duplicates, so equal sizes prove that no two of the 36 characters share a scan
  // code.
  EXPECT_EQ(seen.size(), letters_and_digits.size());
  EXPECT_EQ(keys::AltScanCode('!'), 0);
  EXPECT_EQ(keys::AltKeyChar(keys::kF1), 0);
  EXPECT_EQ(keys::AltKeyChar(0), 0);
}

TEST(Keys, UpperCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("az{} 09\x84\x82\xa0"), "AZ{} 09\x84\x82\xa0");
  // The explicit length is needed because the key starts with a NUL byte, which would otherwise
  // end the literal at once. 'D' is 68, matching "0+68" for {f10} above.
  EXPECT_EQ(keys::FunctionKey(10), std::string("\0D", 2));
}

TEST(Keyboard, KeysComeOutInOrder) {
  Keyboard keyboard;
  keyboard.Push("a");
  keyboard.Push(keys::FunctionKey(1));
  EXPECT_EQ(keyboard.Pop(), "a");
  EXPECT_EQ(keyboard.Pop(), keys::FunctionKey(1));
  EXPECT_EQ(keyboard.Pop(), std::nullopt);
  EXPECT_TRUE(keyboard.empty());
}

}  // namespace
}  // namespace kz
