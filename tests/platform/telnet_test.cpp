// The telnet layer of the built-in modem: bytes from the board in, text and
// protocol answers out; program data in, wire bytes out.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/telnet_session.h"

namespace kz {
namespace {

// Telnet command bytes, as text so that cases read like the wire.
const std::string IAC = "\xff", DONT = "\xfe", DO = "\xfd", WONT = "\xfc", WILL = "\xfb",
                  SB = "\xfa", GA = "\xf9", SE = "\xf0";
// BINARY is the byte 0, so its length is given; built from the plain literal it would be an empty
// string, and a command such as IAC DO BINARY would lose its option byte.
const std::string BINARY("\x00", 1), ECHO_ = "\x01", SGA = "\x03", TTYPE = "\x18", NAWS = "\x1f",
                                     UNKNOWN = "\xc8";

struct Decoded {
  std::string data;
  std::string replies;
};

// Gives the chunks to one session in turn, so a command cut between chunks must be carried over
// inside the session. The result starts empty in each call while the session keeps its negotiated
// state, so a test can check the answers to its latest bytes alone.
Decoded DecodeAll(TelnetSession& session, const std::vector<std::string>& chunks) {
  Decoded out;
  for (const std::string& chunk : chunks) session.Decode(chunk, out.data, out.replies);
  return out;
}

TEST(TelnetSession, StartAsksForBinaryAndSuppressGoAheadUnlessBinaryIsOff) {
  TelnetSession with_binary(TelnetOptions{});
  EXPECT_EQ(with_binary.Start(), IAC + WILL + BINARY + IAC + DO + BINARY + IAC + DO + SGA);
  TelnetOptions no_binary;
  no_binary.binary = false;
  TelnetSession without(no_binary);
  EXPECT_EQ(without.Start(), IAC + DO + SGA);
}

struct NegotiationCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // characters that googletest accepts there, such as letters and digits.
  const char* name;
  bool binary;
  std::vector<std::string> from_board;  // chunks as they arrive
  std::string data;                     // what the terminal gets
  std::string replies;                  // what goes back to the board
};

class Negotiation : public ::testing::TestWithParam<NegotiationCase> {};

TEST_P(Negotiation, AnswersAndStripsCommands) {
  const NegotiationCase& c = GetParam();
  TelnetOptions options;
  options.binary = c.binary;
  TelnetSession session(options);
  // The returned requests are not kept, so c.replies lists only what Decode adds. Without this
  // call nothing would be pending, and a WILL SGA could not pass as the answer to our own DO SGA.
  session.Start();  // as on a fresh connection: our requests are pending
  Decoded out = DecodeAll(session, c.from_board);
  EXPECT_EQ(out.data, c.data);
  EXPECT_EQ(out.replies, c.replies);
  EXPECT_FALSE(session.failed());
}

// WILL SGA gets no reply because it answers the DO SGA sent by Start; DO SGA was not prompted by
// Start, so it needs our WILL. A repeated WILL ECHO gets one DO, since replying to a state already
// agreed could make both ends answer each other forever. In the terminal type exchange the byte 1
// asks and the byte 0 leads the answer. The window size is two 16-bit numbers, high byte first: 00
// 50 is 80 columns and 00 18 is 24 rows.
INSTANTIATE_TEST_SUITE_P(
    Board, Negotiation,
    ::testing::Values(
        NegotiationCase{"RemoteEchoAccepted", true, {IAC + WILL + ECHO_}, "", IAC + DO + ECHO_},
        NegotiationCase{"LocalEchoRefused", true, {IAC + DO + ECHO_}, "", IAC + WONT + ECHO_},
        NegotiationCase{"SuppressGoAheadAcknowledged", true, {IAC + WILL + SGA}, "", ""},
        NegotiationCase{"SuppressGoAheadOffered", true, {IAC + DO + SGA}, "", IAC + WILL + SGA},
        NegotiationCase{
            "BinaryAcknowledged", true, {IAC + DO + BINARY + IAC + WILL + BINARY}, "", ""},
        NegotiationCase{"BinaryRefusedWhenOff",
                        false,
                        {IAC + DO + BINARY + IAC + WILL + BINARY},
                        "",
                        IAC + WONT + BINARY + IAC + DONT + BINARY},
        NegotiationCase{
            "TerminalTypeIsAnsi",
            true,
            {IAC + DO + TTYPE, IAC + SB + TTYPE + std::string("\x01", 1) + IAC + SE},
            "",
            IAC + WILL + TTYPE + IAC + SB + TTYPE + std::string("\x00", 1) + "ANSI" + IAC + SE},
        NegotiationCase{"TerminalTypeNotSentBeforeAgreed",
                        true,
                        {IAC + SB + TTYPE + std::string("\x01", 1) + IAC + SE},
                        "",
                        ""},
        NegotiationCase{
            "WindowSize80By24",
            true,
            {IAC + DO + NAWS},
            "",
            IAC + WILL + NAWS + IAC + SB + NAWS + std::string("\x00\x50\x00\x18", 4) + IAC + SE},
        NegotiationCase{"UnknownOptionsRefused",
                        true,
                        {IAC + WILL + UNKNOWN + IAC + DO + UNKNOWN},
                        "",
                        IAC + DONT + UNKNOWN + IAC + WONT + UNKNOWN},
        NegotiationCase{"RepeatedOfferAnsweredOnce",
                        true,
                        {IAC + WILL + ECHO_ + IAC + WILL + ECHO_, IAC + WILL + ECHO_},
                        "",
                        IAC + DO + ECHO_},
        NegotiationCase{"CommandsInsideTextStripped",
                        true,
                        {"ab" + IAC + WILL + ECHO_ + "cd" + IAC + GA + "e"},
                        "abcde",
                        IAC + DO + ECHO_},
        NegotiationCase{"CommandSplitAcrossReads",
                        true,
                        {"ab" + IAC, WILL, ECHO_ + "cd"},
                        "abcd",
                        IAC + DO + ECHO_},
        NegotiationCase{"DoubledIacIsOneByte",
                        true,
                        {"a" + IAC + IAC + "b", IAC, IAC},
                        "a\xff"
                        "b\xff",
                        ""},
        NegotiationCase{"UnknownSubnegotiationIgnored",
                        true,
                        {"x" + IAC + SB + UNKNOWN + "junk" + IAC + SE + "y"},
                        "xy",
                        ""}),
    [](const ::testing::TestParamInfo<NegotiationCase>& info) { return info.param.name; });

TEST(TelnetSession, TracksBinaryStateBothWays) {
  TelnetSession session(TelnetOptions{});
  session.Start();
  Decoded out = DecodeAll(session, {IAC + DO + BINARY});
  EXPECT_TRUE(session.transmit_binary());
  EXPECT_FALSE(session.receive_binary());
  out = DecodeAll(session, {IAC + WILL + BINARY});
  EXPECT_TRUE(session.receive_binary());
  // Withdrawing an agreed option is a change of state and so gets an answer, in the order
  // received: WONT is met with DONT, DONT with WONT.
  out = DecodeAll(session, {IAC + WONT + BINARY + IAC + DONT + BINARY});
  EXPECT_FALSE(session.receive_binary());
  EXPECT_FALSE(session.transmit_binary());
  EXPECT_EQ(out.replies, IAC + DONT + BINARY + IAC + WONT + BINARY);
}

TEST(TelnetSession, ByteTwoFiftyFiveIsDoubledOnTheWayOut) {
  TelnetSession session(TelnetOptions{});
  session.Start();
  // The literal is cut after the 255 because a hex escape takes in every hex digit that follows,
  // and b is one.
  EXPECT_EQ(session.Encode("a\xff"
                           "b"),
            "a\xff\xff"
            "b");
  // Each 255 is doubled by itself, so two bytes become four; two data bytes of 255 are not taken
  // for a pair that is already escaped.
  EXPECT_EQ(session.Encode("\xff\xff"), "\xff\xff\xff\xff");
  // Also in binary mode, where nothing else is translated.
  std::string data, replies;
  session.Decode(IAC + DO + BINARY, data, replies);
  ASSERT_TRUE(session.transmit_binary());
  EXPECT_EQ(session.Encode("\xff\r"), "\xff\xff\r");
}

struct EnterCase {
  const char* name;
  bool crlf;
  bool binary_agreed;
  std::string data;
  std::string wire;
};

class Enter : public ::testing::TestWithParam<EnterCase> {};

TEST_P(Enter, FollowsTheEndOfLineRule) {
  const EnterCase& c = GetParam();
  TelnetOptions options;
  options.enter_crlf = c.crlf;
  TelnetSession session(options);
  session.Start();
  if (c.binary_agreed) {
    std::string data, replies;
    session.Decode(IAC + DO + BINARY, data, replies);
    ASSERT_TRUE(session.transmit_binary());
  }
  EXPECT_EQ(session.Encode(c.data), c.wire);
}

// Outside binary mode a lone CR gets a NUL, or an LF when enter_crlf is set, and a CR that already
// has its LF stays as it is. For example a CR b CR, four bytes, becomes six. Once binary is agreed
// the CR goes out alone and enter_crlf has no effect. Strings with a NUL are given their length,
// as they would otherwise end there.
INSTANTIATE_TEST_SUITE_P(
    Send, Enter,
    ::testing::Values(EnterCase{"CrNul", false, false, "x\r", std::string("x\r\0", 3)},
                      EnterCase{"CrNulInside", false, false, "a\rb\r",
                                std::string("a\r\0b\r\0", 6)},
                      EnterCase{"CrLfKept", false, false, "x\r\n", "x\r\n"},
                      EnterCase{"CrLfSetting", true, false, "x\r", "x\r\n"},
                      EnterCase{"CrLfSettingNoDouble", true, false, "x\r\n", "x\r\n"},
                      EnterCase{"BinaryCrAlone", false, true, "x\r", "x\r"},
                      EnterCase{"BinaryCrLfSetting", true, true, "x\r", "x\r"}),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return info.param.name; });

TEST(TelnetSession, NulAfterCarriageReturnDroppedOutsideBinary) {
  TelnetSession session(TelnetOptions{});
  session.Start();
  using namespace std::string_literals;
  // The s suffix keeps the NULs in the literals. The second chunk ends with CR and the third
  // begins with its NUL, so the session must remember the CR between calls; the NUL after e
  // follows no CR and stays in the text.
  Decoded out = DecodeAll(session, {"a\r\0b"s, "c\r"s, "\0d"s, "e\0f"s});
  EXPECT_EQ(out.data, "a\rbc\rde\0f"s);
  // In binary mode every byte is data.
  out = DecodeAll(session, {IAC + WILL + BINARY, "a\r\0b"s});
  EXPECT_EQ(out.data, "a\r\0b"s);
}

TEST(TelnetSession, CompressionThatWasNeverAgreedFailsTheSession) {
  TelnetSession session(TelnetOptions{});
  session.Start();
  std::string data, replies;
  // Start of an MCCP2 stream, then deflate data for "hello".
  session.Decode(
      IAC + SB + "\x56" + IAC + SE + std::string("x\x9c\xcbH\xcd\xc9\xc9\x07\x00\x06,\x02\x15", 13),
      data, replies);
  // The end of the subnegotiation switches to compressed data, which was not agreed here, so the
  // session fails and the bytes behind it are not passed on as text.
  EXPECT_TRUE(session.failed());
  EXPECT_EQ(data, "");
}

TEST(TelnetSession, OverlongSubnegotiationDoesNotSwallowTheStream) {
  TelnetSession session(TelnetOptions{});
  session.Start();
  std::string data, replies;
  session.Decode(IAC + SB + TTYPE + std::string(100000, 'x') + IAC + SE + "hello", data, replies);
  EXPECT_FALSE(session.failed());
  EXPECT_EQ(data.substr(data.size() - 5), "hello");
  EXPECT_LT(data.size(), 100005u);
  // None of the subnegotiation reaches the text.
  EXPECT_EQ(data, "hello");
}

TEST(TelnetSession, AnEndlessSubnegotiationIsDroppedAsItComes) {
  TelnetSession session(TelnetOptions{});
  session.Start();
  std::string data, replies;
  session.Decode(IAC + SB + UNKNOWN, data, replies);
  // Eight megabytes, as a board might send them; none of it is kept as text.
  const std::string block(1 << 16, 'z');
  for (int i = 0; i < 128; ++i) session.Decode(block, data, replies);
  EXPECT_EQ(data, "");
  EXPECT_FALSE(session.failed());
  // Its end brings the text back, and so does a complete subnegotiation
  // that follows an overlong one.
  session.Decode(IAC + SE + "after" + IAC + SB + UNKNOWN + block + IAC + SB + TTYPE + "\x01" + IAC +
                     SE + "again",
                 data, replies);
  // The second long one has no IAC SE of its own: an IAC SB comes up inside it, and the text must
  // still return after the next IAC SE.
  EXPECT_EQ(data, "afteragain");
}

TEST(TelnetSession, RandomBytesAndCutCommandsNeverCrash) {
  std::mt19937 random(4711);
  // Purely random bytes hold an IAC only about once in 256, so one draw in four takes one of these
  // pieces to reach the command states often, with some commands left open at the end of a chunk.
  const std::string pieces[] = {
      IAC,       IAC + SB, IAC + SB + TTYPE,     IAC + WILL, IAC + DO, IAC + SE,
      IAC + IAC, "\r",     std::string("\0", 1), "text"};
  for (int run = 0; run < 20; ++run) {
    TelnetSession session(TelnetOptions{});
    session.Start();
    size_t fed = 0;
    Decoded out;
    for (int chunk = 0; chunk < 200; ++chunk) {
      std::string wire;
      size_t size = random() % 700;
      while (wire.size() < size) {
        if (random() % 4 == 0)
          wire += pieces[random() % std::size(pieces)];
        else
          wire.push_back(static_cast<char>(random() & 255));
      }
      fed += wire.size();
      session.Decode(wire, out.data, out.replies);
      session.Encode(wire);
    }
    // Unless the peer switched on compression, text can only shrink.
    if (!session.failed()) {
      // The comparison is over all chunks of the run, as out is not cleared between them. Decoding
      // drops commands and turns a doubled 255 into one byte; it adds nothing to the text.
      EXPECT_LE(out.data.size(), fed);
    }
  }
}

}  // namespace
}  // namespace kz
