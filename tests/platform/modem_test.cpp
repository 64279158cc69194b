// The built-in modem: Hayes commands typed through the line, and calls to a
// loopback telnet peer.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/hayes.h"
#include "platform/modem.h"
#include "platform/tcp_dial.h"
#include "platform/telnet_session.h"
#include "support/line_waiter.h"
#include "support/telnet_peer.h"
#include "support/unanswered_listener.h"

namespace kz {
namespace {

using test::LineWaiter;
using test::TelnetPeer;
using namespace std::string_literals;

// Polls a condition that no byte signals (the modem's own state) for a
// bounded time.
bool Eventually(const std::function<bool()>& condition, int timeout_ms = 30000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

SerialSettings Com1() {
  SerialSettings settings;
  settings.port = 1;
  settings.baud_rate = 2400;
  return settings;
}

// A modem on a controllable clock, its reader, and a peer to dial.
class Rig {
 public:
  explicit Rig(ModemOptions options = {}, TelnetPeer::Options peer_options = {}, bool open = true)
      : peer(peer_options) {
    for (auto& [name, target] : options.phonebook)
      if (target == "PEER") target = peer.address();
    if (options.dial_on_open == "PEER") options.dial_on_open = peer.address();
    modem = std::make_unique<Modem>(std::move(options), [this] { return now_ms.load(); });
    line = std::make_unique<LineWaiter>(*modem);
    if (open) modem->Open(Com1());
  }
  ~Rig() {
    line.reset();
    modem.reset();
  }

  void Type(std::string_view text) { modem->Send(text); }
  void Advance(int64_t ms) { now_ms += ms; }
  std::string DialCommand() const { return "ATDT " + peer.address() + "\r"; }
  // Dials the peer and waits for the connection on both sides.
  bool Dial() {
    Type(DialCommand());
    return line->WaitFor("CONNECT 2400\r\n") && peer.WaitForClient() && modem->connected();
  }
  // The bytes the peer received after the modem's own opening requests.
  std::string PeerData() {
    std::string received = peer.Received();
    size_t start = 0;
    while (received.compare(start, 1, "\xff") == 0) start += 3;
    return received.substr(start);
  }

  std::atomic<int64_t> now_ms{1000000};
  TelnetPeer peer;
  std::unique_ptr<Modem> modem;
  std::unique_ptr<LineWaiter> line;
};

// ---- Command mode, without a call ----

struct CommandCase {
  const char* name;
  std::string typed;
  std::string answer;  // everything the modem sends back, echo included
};

class CommandMode : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandMode, AnswersLikeAHayesModem) {
  const CommandCase& c = GetParam();
  Rig rig;
  rig.Type(c.typed);
  rig.line->Drain();
  EXPECT_EQ(rig.line->text(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, CommandMode,
    ::testing::Values(
        CommandCase{"Attention", "AT\r", "AT\r\r\nOK\r\n"},
        CommandCase{"LowerCase", "at\r", "at\r\r\nOK\r\n"},
        CommandCase{"MixedCaseSeveral", "aT e1 V1q0&c1\r", "aT e1 V1q0&c1\r\r\nOK\r\n"},
        CommandCase{"EchoOff", "ATE0\rAT\r", "ATE0\r\r\nOK\r\n\r\nOK\r\n"},
        CommandCase{"NumericResults", "ATV0\rAT\rATY\r", "ATV0\r0\rAT\r0\rATY\r4\r"},
        CommandCase{"Quiet", "ATQ1\rAT\r", "ATQ1\rAT\r"},
        CommandCase{"UnknownCommand", "ATY\r", "ATY\r\r\nERROR\r\n"},
        CommandCase{"BadValue", "ATE2\r", "ATE2\r\r\nERROR\r\n"},
        CommandCase{"UnknownAmpersand", "AT&Z\r", "AT&Z\r\r\nERROR\r\n"},
        CommandCase{"ErrorDoesNothingOfTheLine", "ATE0Y\rAT\r",
                    "ATE0Y\r\r\nERROR\r\nAT\r\r\nOK\r\n"},
        CommandCase{"InitStringSettingsAccepted", "AT&FL0M1X4&D2&K3\r",
                    "AT&FL0M1X4&D2&K3\r\r\nOK\r\n"},
        CommandCase{"ReadRegister", "ATS2?\r", "ATS2?\r\r\n043\r\n\r\nOK\r\n"},
        CommandCase{"WriteRegister", "ATS12=25S12?\r", "ATS12=25S12?\r\r\n025\r\n\r\nOK\r\n"},
        CommandCase{"SelectedRegister", "ATS7\rAT?\r",
                    "ATS7\r\r\nOK\r\nAT?\r\r\n030\r\n\r\nOK\r\n"},
        CommandCase{"RegisterValueTooLarge", "ATS12=256\r", "ATS12=256\r\r\nERROR\r\n"},
        CommandCase{"NoSuchRegister", "ATS99?\r", "ATS99?\r\r\nERROR\r\n"},
        CommandCase{"ResultFramingFollowsS3S4", "ATS4=13\rAT\r",
                    "ATS4=13\r\r\rOK\r\rAT\r\r\rOK\r\r"},
        CommandCase{"ResetRestoresDefaults", "ATE0V0\rATZ\rAT\r",
                    "ATE0V0\r0\r\r\nOK\r\nAT\r\r\nOK\r\n"},
        CommandCase{"NotACommand", "hello\r", "hello\r"}, CommandCase{"EmptyLine", "\r", "\r"},
        CommandCase{"BackspaceEdits", "ATZ\bE0\r", "ATZ\b \bE0\r\r\nOK\r\n"},
        CommandCase{"BackspaceOnEmptyLine", "\bAT\r", "AT\r\r\nOK\r\n"},
        CommandCase{"LineFeedAndControlsIgnored", "A\nT\x01\r", "AT\r\r\nOK\r\n"},
        CommandCase{"RepeatLastLine", "ATS2?\rA/",
                    "ATS2?\r\r\n043\r\n\r\nOK\r\nA/\r\n043\r\n\r\nOK\r\n"},
        CommandCase{"Info", "ATI\r", "ATI\r\r\nKZVIEW built-in modem (telnet)\r\n\r\nOK\r\n"},
        CommandCase{"OnlineWithoutCall", "ATO\r", "ATO\r\r\nNO CARRIER\r\n"},
        CommandCase{"HangUpWithoutCall", "ATH0\r", "ATH0\r\r\nOK\r\n"},
        CommandCase{"DialNothing", "ATD\r", "ATD\r\r\nERROR\r\n"},
        CommandCase{"DialBadPort", "ATDT host:99999\r", "ATDT host:99999\r\r\nERROR\r\n"},
        CommandCase{"RedialWithoutNumber", "ATDL\r", "ATDL\r\r\nERROR\r\n"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST(Modem, OverlongCommandLineIsCutNotOverrun) {
  Rig rig;
  rig.Type("AT" + std::string(1000, ' ') + "\r");
  rig.line->Drain();
  // 255 characters are kept and echoed; the rest are ignored; the blank
  // command line is fine.
  EXPECT_EQ(rig.line->text(), "AT" + std::string(253, ' ') + "\r\r\nOK\r\n");
}

TEST(Modem, CarrierFollowsAmpersandC) {
  Rig rig;
  EXPECT_TRUE(rig.modem->CarrierLost());  // &C1, no call
  rig.Type("AT&C0\r");
  EXPECT_FALSE(rig.modem->CarrierLost());
  rig.Type("AT&C1\r");
  EXPECT_TRUE(rig.modem->CarrierLost());
  rig.Type("AT&C0\rATZ\r");
  EXPECT_TRUE(rig.modem->CarrierLost());  // the reset restores &C1
  EXPECT_TRUE(rig.modem->AcceptsCommandsOffline());
}

// ---- Parsing ----

TEST(HayesParser, SplitsACommandLine) {
  auto commands = ParseHayesLine("E0 v1&C0S12=10s2?DT 127.0.0.1:23;");
  ASSERT_TRUE(commands);
  ASSERT_EQ(commands->size(), 6u);
  EXPECT_EQ((*commands)[0].op, HayesOp::kEcho);
  EXPECT_EQ((*commands)[0].value, 0);
  EXPECT_EQ((*commands)[1].op, HayesOp::kVerbose);
  EXPECT_EQ((*commands)[2].op, HayesOp::kCarrierMode);
  EXPECT_EQ((*commands)[3].op, HayesOp::kRegisterWrite);
  EXPECT_EQ((*commands)[3].reg, 12);
  EXPECT_EQ((*commands)[3].value, 10);
  EXPECT_EQ((*commands)[4].op, HayesOp::kRegisterRead);
  EXPECT_EQ((*commands)[4].reg, 2);
  EXPECT_EQ((*commands)[5].op, HayesOp::kDial);
  EXPECT_EQ((*commands)[5].dial, "127.0.0.1:23");
}

struct DialCase {
  std::string line;  // after AT
  HayesOp op;
  std::string dial;
  std::string as_typed;
};

TEST(HayesParser, DialModifiers) {
  const DialCase cases[] = {
      {"DT bbs.example", HayesOp::kDial, "bbs.example", "T bbs.example"},
      {"dp bbs.example 2323", HayesOp::kDial, "bbs.example 2323", "p bbs.example 2323"},
      {"D bbs.example;", HayesOp::kDial, "bbs.example", "bbs.example"},
      {"DPRACTICE", HayesOp::kDial, "RACTICE", "PRACTICE"},
      {"DL", HayesOp::kRedial, "", ""},
      {"DTL;", HayesOp::kRedial, "L", "TL"},
      // T and P are modifiers only directly after D: a host name that begins
      // with either letter keeps it.
      {"D telnet.example.com", HayesOp::kDial, "telnet.example.com", "telnet.example.com"},
      {"D pulse.example.com:2323", HayesOp::kDial, "pulse.example.com:2323",
       "pulse.example.com:2323"},
      {"D  Tp.example 23;", HayesOp::kDial, "Tp.example 23", "Tp.example 23"},
      {"DT telnet.example.com", HayesOp::kDial, "telnet.example.com", "T telnet.example.com"},
      {"DTtelnet.example.com", HayesOp::kDial, "telnet.example.com", "Ttelnet.example.com"},
      {"DP pulse.example.com", HayesOp::kDial, "pulse.example.com", "P pulse.example.com"},
      {"D TL", HayesOp::kDial, "TL", "TL"},
      {"D L", HayesOp::kRedial, "", ""},
  };
  for (const DialCase& c : cases) {
    SCOPED_TRACE(c.line);
    auto commands = ParseHayesLine(c.line);
    ASSERT_TRUE(commands);
    ASSERT_EQ(commands->size(), 1u);
    EXPECT_EQ(commands->front().op, c.op);
    if (c.op == HayesOp::kDial) {
      EXPECT_EQ(commands->front().dial, c.dial);
      EXPECT_EQ(commands->front().dial_as_typed, c.as_typed);
    }
  }
}

TEST(HayesParser, DialStrings) {
  const std::map<std::string, std::string> phonebook = {{"practice", "127.0.0.1:2002"},
                                                        {"broken", "host:0"}};
  struct Case {
    std::string text;
    bool valid;
    std::string host;
    int port;
  };
  const Case cases[] = {
      {"127.0.0.1:2002", true, "127.0.0.1", 2002},
      {"bbs.example 2323", true, "bbs.example", 2323},
      {"  bbs.example  ", true, "bbs.example", 23},
      {"[::1]:2300", true, "::1", 2300},
      {"::1", true, "::1", 23},
      {"Practice", true, "127.0.0.1", 2002},
      {"broken", false, "", 0},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:23x", false, "", 0},
      {"host:", true, "host", 23},
      {":23", false, "", 0},
      {"", false, "", 0},
      {"[::1", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto target = ParseDialString(c.text, phonebook);
    ASSERT_EQ(target.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(target->host, c.host);
    EXPECT_EQ(target->port, c.port);
  }
}

// ---- Calls ----

TEST(Modem, DialsTalksAndHandlesNegotiation) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  EXPECT_EQ(rig.line->Take(), rig.DialCommand() + "\r\nCONNECT 2400\r\n");
  EXPECT_FALSE(rig.modem->CarrierLost());
  // Our opening requests.
  ASSERT_TRUE(rig.peer.WaitForReceived("\xff\xfd\x03"));
  EXPECT_EQ(rig.peer.TakeReceived(), "\xff\xfb\x00\xff\xfd\x00\xff\xfd\x03"s);

  // The board negotiates in the middle of its text; the terminal sees text.
  rig.peer.Send("Welcome\xff\xfb\x01\xff\xfd\x1f to the game\xff\xfb\x03\r\n");
  ASSERT_TRUE(rig.line->WaitFor("game\r\n"));
  EXPECT_EQ(rig.line->Take(), "Welcome to the game\r\n");
  ASSERT_TRUE(rig.peer.WaitForReceived("\xff\xf0"));
  EXPECT_EQ(rig.peer.TakeReceived(),
            "\xff\xfd\x01\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"s);

  // Text the other way; Enter as CR NUL outside binary mode.
  rig.Type("Trader\r");
  ASSERT_TRUE(rig.peer.WaitForReceived("Trader\r"));
  ASSERT_TRUE(rig.peer.WaitForReceivedSize(8));
  EXPECT_EQ(rig.peer.TakeReceived(), "Trader\r\0"s);
}

TEST(Modem, ScriptedBoardSession) {
  Rig rig;
  rig.peer.Play({TelnetPeer::Sends("\xff\xfb\x01"
                                   "Enter your name: "),
                 TelnetPeer::Expects("\xff\xfd\x01"),  // the modem takes the remote echo
                 TelnetPeer::Expects("Trader\r"), TelnetPeer::Sends("Welcome, Trader\r\n"),
                 TelnetPeer::Expects("Q\r"), TelnetPeer::Closes()});
  ASSERT_TRUE(rig.Dial());
  ASSERT_TRUE(rig.line->WaitFor("name: "));
  rig.Type("Trader\r");
  ASSERT_TRUE(rig.line->WaitFor("Welcome, Trader\r\n"));
  rig.Type("Q\r");
  ASSERT_TRUE(rig.line->WaitFor("NO CARRIER\r\n"));
  EXPECT_EQ(rig.peer.WaitForScript(), "");
  EXPECT_EQ(rig.line->Take(), rig.DialCommand() +
                                  "\r\nCONNECT 2400\r\nEnter your name: Welcome, Trader\r\n"
                                  "\r\nNO CARRIER\r\n");
}

TEST(Modem, ByteTwoFiftyFiveDoubledOutAndUndoubledIn) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  rig.line->Take();
  ASSERT_TRUE(rig.peer.WaitForReceived("\xff\xfd\x03"));
  rig.peer.TakeReceived();
  rig.Type(
      "a\xff"
      "b");
  ASSERT_TRUE(rig.peer.WaitForReceivedSize(4));
  EXPECT_EQ(rig.peer.TakeReceived(),
            "a\xff\xff"
            "b");
  rig.peer.Send(
      "c\xff\xff"
      "d");
  ASSERT_TRUE(rig.line->WaitForSize(3));
  EXPECT_EQ(rig.line->Take(),
            "c\xff"
            "d");
}

TEST(Modem, BinaryModeSendsCarriageReturnAlone) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  ASSERT_TRUE(rig.peer.WaitForReceived("\xff\xfd\x03"));
  rig.peer.TakeReceived();
  rig.peer.Send("\xff\xfd\x00\xff\xfb\x00ok"s);  // the board agrees to binary both ways
  ASSERT_TRUE(rig.line->WaitFor("ok"));
  rig.line->Take();
  rig.Type("x\r");
  rig.Type("\xff");
  ASSERT_TRUE(rig.peer.WaitForReceivedSize(4));
  EXPECT_EQ(rig.peer.TakeReceived(), "x\r\xff\xff");
  rig.peer.Send("y\r\0z"s);
  ASSERT_TRUE(rig.line->WaitFor("z"));
  EXPECT_EQ(rig.line->Take(), "y\r\0z"s);
}

TEST(Modem, BinaryRequestCanBeTurnedOffAndEnterSentAsCrLf) {
  ModemOptions options;
  options.binary = false;
  options.enter_crlf = true;
  Rig rig(options);
  ASSERT_TRUE(rig.Dial());
  ASSERT_TRUE(rig.peer.WaitForReceived("\xff\xfd\x03"));
  EXPECT_EQ(rig.peer.TakeReceived(), "\xff\xfd\x03");
  rig.peer.Send("\xff\xfd\x00ok"s);  // offered anyway: refused
  ASSERT_TRUE(rig.line->WaitFor("ok"));
  ASSERT_TRUE(rig.peer.WaitForReceivedSize(3));
  EXPECT_EQ(rig.peer.TakeReceived(), "\xff\xfc\x00"s);
  rig.Type("x\r");
  ASSERT_TRUE(rig.peer.WaitForReceived("x\r\n"));
  EXPECT_EQ(rig.peer.TakeReceived(), "x\r\n");
}

TEST(Modem, RawTcpPassesEveryByte) {
  ModemOptions options;
  options.telnet = false;
  Rig rig(options);
  ASSERT_TRUE(rig.Dial());
  rig.line->Take();
  rig.Type("\xff\r");
  ASSERT_TRUE(rig.peer.WaitForReceivedSize(2));
  EXPECT_EQ(rig.peer.TakeReceived(), "\xff\r");
  rig.peer.Send("\xff\xfb\x01\r\0"s);
  ASSERT_TRUE(rig.line->WaitForSize(5));
  EXPECT_EQ(rig.line->Take(), "\xff\xfb\x01\r\0"s);
}

TEST(Modem, NumericConnectResult) {
  Rig rig;
  rig.Type("ATV0E0\r");
  rig.line->Take();
  rig.Type(rig.DialCommand());
  ASSERT_TRUE(rig.line->WaitFor("10\r"));
  EXPECT_EQ(rig.line->Take(), "10\r");
}

// A step of an escape attempt: wait, then type.
struct EscapeStep {
  int64_t wait_ms;
  std::string typed;
};

struct EscapeCase {
  const char* name;
  std::string setup;  // typed before dialing
  std::vector<EscapeStep> steps;
  int64_t final_wait_ms;
  bool escapes;
};

class Escape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, NeedsSilenceAroundThreeEscapeCharacters) {
  const EscapeCase& c = GetParam();
  Rig rig;
  rig.Type(c.setup);
  ASSERT_TRUE(rig.Dial());
  rig.line->Take();
  std::string typed;
  for (const EscapeStep& step : c.steps) {
    rig.Advance(step.wait_ms);
    rig.Type(step.typed);
    typed += step.typed;
  }
  rig.Advance(c.final_wait_ms);
  rig.line->Drain();
  EXPECT_EQ(rig.modem->command_mode(), c.escapes);
  EXPECT_EQ(rig.line->text() == "\r\nOK\r\n", c.escapes) << rig.line->text();
  EXPECT_TRUE(rig.modem->connected());
  // The escape characters went to the board like any other text.
  ASSERT_TRUE(Eventually([&] { return rig.PeerData().size() >= typed.size(); }));
  EXPECT_EQ(rig.PeerData(), typed);
}

INSTANTIATE_TEST_SUITE_P(
    GuardTimes, Escape,
    ::testing::Values(
        EscapeCase{"Plain", "", {{1100, "+++"}}, 1000, true},
        EscapeCase{"InsideText", "", {{1100, "a+++"}}, 1100, false},
        EscapeCase{"TooSoonAfterText", "", {{1100, "a"}, {500, "+++"}}, 1100, false},
        EscapeCase{"GuardAfterNotOver", "", {{1100, "+++"}}, 900, false},
        EscapeCase{"TextInGuardAfter", "", {{1100, "+++"}, {500, "x"}}, 1100, false},
        EscapeCase{"FourPluses", "", {{1100, "++++"}}, 1100, false},
        EscapeCase{"PlusesSlowlyApart", "", {{1100, "+"}, {1100, "+"}, {1100, "+"}}, 1100, false},
        EscapeCase{"PlusesWithinGuard", "", {{1100, "+"}, {600, "+"}, {600, "+"}}, 1000, true},
        EscapeCase{"ShortGuardRegister", "ATS12=10\r", {{300, "+++"}}, 200, true},
        EscapeCase{"ShortGuardTooSoon", "ATS12=10\r", {{100, "+++"}}, 300, false},
        EscapeCase{"OtherEscapeCharacter", "ATS2=42\r", {{1100, "***"}}, 1100, true},
        EscapeCase{"PlusNotEscapeAfterS2", "ATS2=42\r", {{1100, "+++"}}, 1100, false},
        EscapeCase{"EscapeDisabled", "ATS2=200\r", {{1100, "\xc8\xc8\xc8"}}, 1100, false}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

TEST(Modem, EscapeThenHangUpDropsTheCarrier) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  rig.line->Take();
  rig.Advance(1500);
  rig.Type("+++");
  rig.Advance(1500);
  ASSERT_TRUE(rig.line->WaitFor("OK\r\n"));
  EXPECT_FALSE(rig.modem->CarrierLost());  // still connected in command mode
  rig.Type("ATH\r");
  rig.line->Drain();
  EXPECT_EQ(rig.line->Take(), "\r\nOK\r\nATH\r\r\nOK\r\n");
  EXPECT_TRUE(rig.modem->CarrierLost());
  EXPECT_FALSE(rig.modem->connected());
  EXPECT_TRUE(rig.peer.WaitForClientGone());
  // Keys are commands again.
  rig.Type("AT\r");
  rig.line->Drain();
  EXPECT_EQ(rig.line->Take(), "AT\r\r\nOK\r\n");
}

TEST(Modem, OnlineAgainAfterEscape) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  rig.Advance(1500);
  rig.Type("+++");
  rig.Advance(1500);
  ASSERT_TRUE(rig.line->WaitFor("OK\r\n"));
  rig.Type("ATDT 127.0.0.1:1\r");  // no second call while one is up
  rig.Type("ATO\r");
  ASSERT_TRUE(rig.line->WaitFor("ATO\r\r\nCONNECT 2400\r\n"));
  EXPECT_NE(rig.line->text().find("127.0.0.1:1\r\r\nERROR\r\n"), std::string::npos);
  rig.Type("back\r");
  ASSERT_TRUE(Eventually([&] { return rig.PeerData() == "+++back\r\0"s; }));
}

TEST(Modem, ResetWhileEscapedHangsUp) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  rig.Advance(1500);
  rig.Type("+++");
  rig.Advance(1500);
  ASSERT_TRUE(rig.line->WaitFor("OK\r\n"));
  rig.Type("ATZ\r");
  EXPECT_FALSE(rig.modem->connected());
  EXPECT_TRUE(rig.peer.WaitForClientGone());
}

TEST(Modem, PeerClosingGivesNoCarrierAfterItsLastWords) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  rig.line->Take();
  rig.peer.Send("Goodbye\r\n");
  rig.peer.CloseClient();
  ASSERT_TRUE(Eventually([&] { return !rig.modem->connected(); }));
  // The carrier drops with the call; what came before it is still read, in
  // order, before the modem's result.
  EXPECT_TRUE(rig.modem->CarrierLost());
  rig.line->Drain();
  EXPECT_EQ(rig.line->Take(), "Goodbye\r\n\r\nNO CARRIER\r\n");
  rig.Type("x");  // an ordinary key is command input now
  rig.line->Drain();
  EXPECT_EQ(rig.line->Take(), "x");
}

TEST(Modem, ClosedPortGivesNoAnswerAndTheModemCarriesOn) {
  Rig rig;
  const std::string command = "ATDT 127.0.0.1:" + std::to_string(ClosedPort()) + "\r";
  rig.Type(command);
  ASSERT_TRUE(rig.line->WaitFor("NO ANSWER\r\n"));
  EXPECT_EQ(rig.line->Take(), command + "\r\nNO ANSWER\r\n");
  EXPECT_TRUE(rig.modem->CarrierLost());
  rig.Type("AT\r");
  rig.line->Drain();
  EXPECT_EQ(rig.line->Take(), "AT\r\r\nOK\r\n");
}

// A failed call tells why, beside its result code: the name was not found,
// the board refused the call, or it did not answer within S7 seconds. A call
// the player abandons has nothing to tell.
TEST(Modem, AFailedCallTellsWhy) {
  test::UnansweredListener silent;
  ASSERT_TRUE(silent.ok());
  const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
  const struct {
    std::string dial;
    std::string result;
    std::string reason;
  } cases[] = {
      {"bbs.invalid:23", "NO CARRIER", "NO CARRIER: the host name bbs.invalid was not found"},
      {closed, "NO ANSWER", "NO ANSWER: " + closed + " refused the connection"},
      {silent.address(), "NO ANSWER",
       "NO ANSWER: " + silent.address() + " did not answer within 1 second"},
  };
  for (const auto& c : cases) {
    ModemOptions options;
    // The unknown host is unknown to this lookup; the others are numbers.
    options.lookup = [](const std::string& host, int port) {
      return host == "bbs.invalid" ? std::vector<HostAddress>{} : LookUpHost(host, port);
    };
    Rig rig(options);
    rig.Type("ATS7=1\r");
    ASSERT_TRUE(rig.line->WaitFor("OK\r\n"));
    rig.line->Take();
    EXPECT_EQ(rig.modem->TakeDialFailure(), "");
    rig.Type("ATDT " + c.dial + "\r");
    // While the call is made the modem names it.
    if (c.dial == silent.address()) {
      EXPECT_TRUE(rig.modem->Dialing());
      EXPECT_EQ(rig.modem->CallHost(), c.dial);
    }
    ASSERT_TRUE(rig.line->WaitFor(c.result + "\r\n")) << c.dial;
    EXPECT_EQ(rig.modem->TakeDialFailure(), c.reason);
    EXPECT_EQ(rig.modem->TakeDialFailure(), "") << "told once";
    EXPECT_EQ(rig.modem->CallHost(), "");
  }
  Rig rig;
  rig.Type("ATDT " + silent.address() + "\r");
  ASSERT_TRUE(rig.modem->Dialing());
  rig.Type("x");
  ASSERT_TRUE(rig.line->WaitFor("NO CARRIER\r\n"));
  EXPECT_EQ(rig.modem->TakeDialFailure(), "");
}

TEST(Modem, TheCallHostIsNamedWhileTheCallIsUp) {
  Rig rig;
  EXPECT_EQ(rig.modem->CallHost(), "");
  ASSERT_TRUE(rig.Dial());
  EXPECT_EQ(rig.modem->CallHost(), rig.peer.address());
  EXPECT_EQ(rig.modem->TakeDialFailure(), "");
  rig.line->Take();
  rig.Advance(1500);
  rig.Type("+++");
  rig.Advance(1500);
  ASSERT_TRUE(rig.line->WaitFor("OK\r\n"));
  // Escaped to command mode the call is still up.
  EXPECT_EQ(rig.modem->CallHost(), rig.peer.address());
  rig.Type("ATH\r");
  EXPECT_EQ(rig.modem->CallHost(), "");
}

TEST(Modem, PhonebookSpaceFormSemicolonAndRedial) {
  ModemOptions options;
  options.phonebook["practice"] = "PEER";
  Rig rig(options);
  rig.Type("ATDT Practice\r");
  ASSERT_TRUE(rig.line->WaitFor("CONNECT 2400"));
  ASSERT_TRUE(rig.peer.WaitForClient());
  EXPECT_EQ(rig.peer.clients(), 1);
  auto hang_up = [&] {
    rig.line->Take();
    rig.Advance(1500);
    rig.Type("+++");
    rig.Advance(1500);
    ASSERT_TRUE(rig.line->WaitFor("OK\r\n"));
    rig.Type("ATH\r");
    ASSERT_FALSE(rig.modem->connected());
    rig.line->Take();
  };
  hang_up();
  rig.Type("ATDPRACTICE\r");  // not "RACTICE" by pulse
  ASSERT_TRUE(rig.line->WaitFor("CONNECT 2400"));
  ASSERT_TRUE(Eventually([&] { return rig.peer.clients() == 2; }));
  hang_up();
  rig.Type("ATD 127.0.0.1 " + std::to_string(rig.peer.port()) + ";\r");
  ASSERT_TRUE(rig.line->WaitFor("CONNECT 2400"));
  ASSERT_TRUE(Eventually([&] { return rig.peer.clients() == 3; }));
  hang_up();
  rig.Type("ATDL\r");
  ASSERT_TRUE(rig.line->WaitFor("CONNECT 2400"));
  ASSERT_TRUE(Eventually([&] { return rig.peer.clients() == 4; }));
}

TEST(Modem, DialOnOpenConnectsInTheBackground) {
  ModemOptions options;
  options.dial_on_open = "PEER";
  Rig rig(options);
  ASSERT_TRUE(rig.line->WaitFor("CONNECT 2400\r\n"));
  EXPECT_FALSE(rig.modem->Dialing());
  EXPECT_TRUE(rig.modem->connected());
  EXPECT_FALSE(rig.modem->CarrierLost());
  // What start-up does on a connected line: one carriage return.
  rig.modem->Send("\r");
  ASSERT_TRUE(Eventually([&] { return rig.PeerData() == "\r\0"s; }));
  rig.line->Drain();
  EXPECT_EQ(rig.line->text(), "\r\nCONNECT 2400\r\n");
}

TEST(Modem, FailedDialOnOpenLeavesTheLineOffline) {
  ModemOptions options;
  options.dial_on_open = "127.0.0.1:" + std::to_string(ClosedPort());
  Rig rig(options);
  ASSERT_TRUE(rig.line->WaitFor("NO ANSWER\r\n"));
  EXPECT_FALSE(rig.modem->Dialing());
  EXPECT_FALSE(rig.modem->connected());
  rig.line->Drain();
  EXPECT_EQ(rig.line->text(), "\r\nNO ANSWER\r\n");
  EXPECT_TRUE(rig.modem->CarrierLost());
}

TEST(Modem, UnusableDialOnOpenAnswersError) {
  ModemOptions options;
  options.dial_on_open = "host:0";
  Rig rig(options);
  rig.line->Drain();
  EXPECT_EQ(rig.line->text(), "\r\nERROR\r\n");
  EXPECT_TRUE(rig.modem->CarrierLost());
}

TEST(Modem, DialOnOpenReturnsAtOnceAndAKeyAbandonsTheCall) {
  test::UnansweredListener listener;
  ASSERT_TRUE(listener.ok());
  ModemOptions options;
  options.dial_on_open = listener.address();
  Rig rig(options);
  // Open has returned while the call is still being made.
  EXPECT_TRUE(rig.modem->Dialing());
  EXPECT_TRUE(rig.modem->CarrierLost());
  EXPECT_FALSE(rig.modem->command_mode());
  rig.Type("x");
  EXPECT_FALSE(rig.modem->Dialing());
  rig.line->Drain();
  EXPECT_EQ(rig.line->Take(), "\r\nNO CARRIER\r\n");
  EXPECT_TRUE(rig.modem->command_mode());
  EXPECT_TRUE(rig.modem->CarrierLost());
  rig.modem->Close();  // lets the abandoned call go
}

TEST(Modem, AKeyAbandonsACallInProgress) {
  // A listener whose queue is full and that never accepts: the connection
  // attempt hangs until its timeout.
  struct Descriptors {
    std::vector<int> fds;
    ~Descriptors() {
      for (int fd : fds) ::close(fd);
    }
  } owned;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  owned.fds.push_back(fd);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 0), 0);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  for (int i = 0; i < 4; ++i) {
    int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    owned.fds.push_back(filler);
  }
  Rig rig;
  rig.Type("ATDT 127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "\r");
  rig.line->Take();
  // Give a connection that the system completes after all a moment to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  rig.line->Drain();
  if (rig.modem->connected() || !rig.line->text().empty()) {
    GTEST_SKIP() << "the system accepted the connection";
  }
  EXPECT_FALSE(rig.modem->command_mode());  // dialing
  EXPECT_TRUE(rig.modem->CarrierLost());
  rig.Type("x");
  rig.line->Drain();
  EXPECT_EQ(rig.line->Take(), "\r\nNO CARRIER\r\n");
  EXPECT_FALSE(rig.modem->connected());
  EXPECT_TRUE(rig.modem->command_mode());
  rig.Type("AT\r");
  rig.line->Drain();
  EXPECT_EQ(rig.line->Take(), "AT\r\r\nOK\r\n");
  rig.modem->Close();  // lets the abandoned call go
}

TEST(Modem, MegabyteWaitsInOrderWhileTheProgramIsBusy) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  rig.line->Take();
  std::string pattern;
  for (size_t i = 0; i < (1u << 20); ++i) pattern.push_back(static_cast<char>(1 + i % 250));
  // The program does not read while the board sends a megabyte without a
  // line feed.
  ASSERT_TRUE(rig.peer.Send(pattern, 20000));
  ASSERT_TRUE(Eventually([&] { return rig.modem->ReceivedCount() >= pattern.size(); }, 20000));
  rig.line->Drain();
  EXPECT_EQ(rig.line->text().size(), pattern.size());
  EXPECT_TRUE(rig.line->text() == pattern);
}

// Random bytes with telnet commands cut short among them. A compression
// start (IAC SB 86) is left out: the modem rightly hangs up on one it never
// agreed to (UnagreedCompressionHangsUp), and the garbage after it would then
// meet a closed socket or not depending on how far the modem had read.
std::string TelnetGarbage(size_t size) {
  std::mt19937 random(2024);
  const std::string cuts[] = {
      "\xff",     "\xff\xfa",          "\xff\xfa\x18", "\xff\xfd", "\xff\xfb\x01",
      "\xff\xf0", "\xff\xfa\x1f\x00"s, "\r",           "\n"};
  std::string garbage;
  while (garbage.size() < size) {
    if (random() % 8 == 0)
      garbage += cuts[random() % std::size(cuts)];
    else
      garbage.push_back(static_cast<char>(random() & 255));
  }
  for (size_t i = 2; i < garbage.size(); ++i)
    if (garbage[i - 2] == '\xff' && garbage[i - 1] == '\xfa' && garbage[i] == '\x56')
      garbage[i] = '\x57';
  return garbage;
}

TEST(Modem, TheGarbageHoldsNothingThatEndsTheSession) {
  const std::string garbage = TelnetGarbage(1u << 20);
  TelnetSession session(TelnetOptions{});
  session.Start();
  std::string data, replies;
  for (size_t at = 0; at < garbage.size(); at += 4096) {
    session.Decode(std::string_view(garbage).substr(at, 4096), data, replies);
    ASSERT_FALSE(session.failed()) << "near byte " << at;
  }
  EXPECT_GT(data.size(), garbage.size() / 3);  // most of it is text
}

TEST(Modem, GarbageFromTheBoardNeverCrashes) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  rig.line->Take();
  const std::string garbage = TelnetGarbage(1u << 20);
  ASSERT_TRUE(rig.peer.Send(garbage, 20000));
  // Whatever command the garbage broke off in ends here; the text after it
  // shows that the modem read everything and kept the call.
  ASSERT_TRUE(rig.peer.Send("x\xff\xf0\xff\xf0\xff\xf0\r\nEND OF THE GARBAGE\r\n"));
  ASSERT_TRUE(rig.line->WaitFor("END OF THE GARBAGE\r\n", 20000));
  EXPECT_FALSE(rig.modem->CarrierLost());
  rig.peer.Send("\xff");  // a command cut off by the hang-up
  rig.peer.CloseClient();
  ASSERT_TRUE(rig.line->WaitFor("\r\nNO CARRIER\r\n", 20000));
  EXPECT_LE(rig.line->text().size(), garbage.size() + 40);
  EXPECT_TRUE(rig.modem->CarrierLost());
  rig.line->Take();
  rig.Type("AT\r");
  rig.line->Drain();
  EXPECT_EQ(rig.line->Take(), "AT\r\r\nOK\r\n");
}

TEST(Modem, UnagreedCompressionHangsUp) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  rig.line->Take();
  rig.peer.Send("before\xff\xfa\x56\xff\xf0x\x9c\xcbH\xcd\xc9\xc9\x07\x00\x06,\x02\x15"s);
  ASSERT_TRUE(rig.line->WaitFor("NO CARRIER\r\n"));
  EXPECT_EQ(rig.line->Take(), "before\r\nNO CARRIER\r\n");
  EXPECT_TRUE(rig.peer.WaitForClientGone());
  EXPECT_TRUE(rig.modem->CarrierLost());
}

TEST(Modem, PeerThatStopsReadingDoesNotHangSending) {
  ModemOptions options;
  options.send_timeout_ms = 100;
  TelnetPeer::Options peer_options;
  peer_options.receive_buffer = 4096;
  Rig rig(options, peer_options);
  ASSERT_TRUE(rig.Dial());
  rig.peer.SetReading(false);
  const std::string block(64 * 1024, 'z');
  int sends = 0;
  // Network buffers take a few megabytes; after that sends are dropped
  // instead of waiting for ever.
  while (rig.modem->send_dropped() == 0 && sends < 2000) {
    rig.Type(block);
    ++sends;
  }
  EXPECT_GT(rig.modem->send_dropped(), 0u);
  // Once the board reads again, sending works again.
  rig.peer.SetReading(true);
  bool arrived = Eventually(
      [&] {
        rig.Type("MARK");
        return rig.peer.Received().find("MARK") != std::string::npos;
      },
      20000);
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(rig.modem->CarrierLost());
}

TEST(Modem, CloseHangsUp) {
  Rig rig;
  ASSERT_TRUE(rig.Dial());
  rig.modem->Close();
  EXPECT_FALSE(rig.modem->connected());
  EXPECT_TRUE(rig.peer.WaitForClientGone());
  rig.modem->Close();  // a second close does nothing
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// The program's own clock runs the modem's guard times: the virtual clock of
// a test or headless run moves on the program's thread while the dial and
// the link threads read it. (ThreadSanitizer holds this test to it.)
TEST(Modem, TheVirtualClockIsSharedWithTheDialAndLinkThreads) {
  VirtualClock clock;
  test::TelnetPeer peer;
  Modem modem(ModemOptions{}, [&clock] { return clock.MonotonicMs(); });
  test::LineWaiter line(modem);
  SerialSettings settings;
  settings.port = 1;
  modem.Open(settings);
  modem.Send("ATDT " + peer.address() + "\r");
  // The clock moves on while the dial thread finishes the call.
  for (int k = 0; k < 1000000 && !modem.connected(); ++k) {
    clock.Advance(1);
    std::this_thread::yield();
  }
  ASSERT_TRUE(line.WaitFor("CONNECT"));
  ASSERT_TRUE(peer.WaitForClient());
  for (int k = 0; k < 200; ++k) {
    peer.Send("data " + std::to_string(k) + "\r\n");
    clock.Advance(1);
  }
  ASSERT_TRUE(line.WaitFor("data 199\r\n"));
  modem.Close();
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// A name lookup the test holds: a lookup waits until the test lets it
// answer, and then names the peer on 127.0.0.1. It counts its own copies,
// so the test can tell when the dial thread that held one has ended.
struct HeldLookupState {
  std::mutex mutex;
  std::condition_variable changed;
  int port = 0;
  int asked = 0;
  int answered = 0;
  int copies = 0;
  bool released = false;
};

class HeldLookup {
 public:
  explicit HeldLookup(std::shared_ptr<HeldLookupState> state) : state_(std::move(state)) {
    Count(1);
  }
  HeldLookup(const HeldLookup& other) : state_(other.state_) { Count(1); }
  HeldLookup& operator=(const HeldLookup&) = delete;
  ~HeldLookup() { Count(-1); }

  std::vector<HostAddress> operator()(const std::string&, int) const {
    int port;
    {
      std::unique_lock lock(state_->mutex);
      ++state_->asked;
      state_->changed.notify_all();
      state_->changed.wait(lock, [&] { return state_->released; });
      ++state_->answered;
      state_->changed.notify_all();
      port = state_->port;
    }
    return LookUpHost("127.0.0.1", port);
  }

 private:
  void Count(int change) {
    std::lock_guard lock(state_->mutex);
    state_->copies += change;
    state_->changed.notify_all();
  }
  std::shared_ptr<HeldLookupState> state_;
};

bool WaitOn(HeldLookupState& state, const std::function<bool()>& condition) {
  std::unique_lock lock(state.mutex);
  return state.changed.wait_for(lock, std::chrono::seconds(30), condition);
}

void Release(HeldLookupState& state) {
  std::lock_guard lock(state.mutex);
  state.released = true;
  state.changed.notify_all();
}

// Runs `action` on a thread of its own while the lookup is held; true when
// it returned without the lookup having answered. The lookup is released
// afterwards in any case, so that an action that waits for it can end.
bool ReturnsWhileTheLookupIsHeld(HeldLookupState& state, const std::function<void()>& action) {
  std::mutex mutex;
  std::condition_variable done_changed;
  bool done = false;
  std::thread worker([&] {
    action();
    std::lock_guard lock(mutex);
    done = true;
    done_changed.notify_all();
  });
  bool returned;
  {
    std::unique_lock lock(mutex);
    returned = done_changed.wait_for(lock, std::chrono::seconds(30), [&] { return done; });
  }
  {
    std::lock_guard lock(state.mutex);
    returned = returned && state.answered == 0;
  }
  Release(state);
  worker.join();
  return returned;
}

// Hanging up (Ctrl-X, a new call) closes the modem while a call may still
// be in its name lookup, which only the resolver bounds: closing lets the
// call go at once, the call's result is dropped when its lookup answers, and
// the modem dials again as usual.
TEST(Modem, CloseDoesNotWaitForANameLookup) {
  test::TelnetPeer peer;
  auto state = std::make_shared<HeldLookupState>();
  state->port = peer.port();
  ModemOptions options;
  options.lookup = HeldLookup(state);
  Modem modem(options, {});
  options.lookup = nullptr;
  test::LineWaiter line(modem);
  modem.Open(Com1());
  modem.Send("ATDT slow.example.net\r");
  ASSERT_TRUE(WaitOn(*state, [&] { return state->asked == 1; }));
  EXPECT_TRUE(modem.Dialing());

  EXPECT_TRUE(ReturnsWhileTheLookupIsHeld(*state, [&] { modem.Close(); }));
  EXPECT_FALSE(modem.Dialing());
  // The abandoned call's thread ends without a connection; the modem's own
  // copy of the lookup is the one left.
  ASSERT_TRUE(WaitOn(*state, [&] { return state->copies == 1; }));
  EXPECT_EQ(peer.clients(), 0);
  line.Drain();
  EXPECT_EQ(line.text().find("CONNECT"), std::string::npos);

  // A new call (the lookup now answers at once) connects as usual.
  modem.Open(Com1());
  line.Take();
  modem.Send("ATDT slow.example.net\r");
  EXPECT_TRUE(line.WaitFor("CONNECT 2400\r\n"));
  EXPECT_TRUE(peer.WaitForClient());
  modem.Close();
  EXPECT_TRUE(peer.WaitForClientGone());
}

// The program leaves while a call is in its lookup: the modem goes away at
// once, and the call's thread, which holds only its own copies, touches
// nothing of it when the lookup answers.
TEST(Modem, TheModemGoesAwayWhileACallIsInItsLookup) {
  test::TelnetPeer peer;
  auto state = std::make_shared<HeldLookupState>();
  state->port = peer.port();
  ModemOptions options;
  options.lookup = HeldLookup(state);
  options.dial_on_open = "slow.example.net:23";
  auto modem = std::make_unique<Modem>(options, [] { return int64_t{0}; });
  options.lookup = nullptr;
  auto line = std::make_unique<test::LineWaiter>(*modem);
  modem->Open(Com1());
  ASSERT_TRUE(WaitOn(*state, [&] { return state->asked == 1; }));

  EXPECT_TRUE(ReturnsWhileTheLookupIsHeld(*state, [&] {
    line.reset();
    modem.reset();
  }));
  ASSERT_TRUE(WaitOn(*state, [&] { return state->answered == 1 && state->copies == 0; }));
  EXPECT_EQ(peer.clients(), 0);
}

}  // namespace
}  // namespace kz
