// The planet, equipment and Stardock macros: their pure choices, and their
// runs against a scripted game that answers what the program sends.

#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "base/random.h"
#include "base/text.h"
#include "context/capture_state.h"
#include "context/scrollback_state.h"
#include "context/watch_state.h"
#include "macro/macro_fixture.h"
#include "ui/graphics.h"

namespace kz::test {
namespace {

using namespace macro_texts;

// One game line holding every prompt ending the planet macros wait for, so
// that whatever a command waits for arrives with it. It does not begin with
// "Stop in" or "We're not in" and holds no "today", "([" or price.
const std::string kEveryEnding =
    "\r\nrt> ? [D] ve? age? lp) : uit) ds) ? ave) net? [L] [T] tion? rd) ? D] nt ? ]? "
    "] ? p)? one ? t) it) ?) ? eply : ord? ?\" > (?) [Y] Exit) et? d) ? in?\" it?\" ay?\" >";
// Handing this text over makes a macro stop, so a test can cut off one that would otherwise loop.
const std::string kNotInGame = "\r\nWe're not in the game any more.\r\n";

// The scripted game, which also types the player's answers to the
// questions a macro asks at its next send: the keys of a reply are typed
// once the reply has been received.
class KeyedGameLine : public GameLine {
 public:
  KeyedGameLine(Keyboard& keyboard) : keyboard_(keyboard) {}
  void TypeAfterNextReply(const std::string& keys) {
    // The number is that of the chunk about to be queued: with 4 chunks delivered and 1 waiting,
    // the reply will be the 6th. The call must therefore come before the reply joins the queue, or
    // the keys would be typed one chunk late.
    keys_after_.push_back({delivered_ + pending() + 1, keys});
  }
  int BytesWaiting() override {
    const size_t before = pending();
    const int waiting = GameLine::BytesWaiting();
    // A drop in the pending count across the base call is the sign that a chunk was handed over.
    // It counts as one delivery, and the keys due at that number are typed before the program
    // reads the reply's bytes.
    if (pending() < before) {
      ++delivered_;
      while (!keys_after_.empty() && keys_after_.front().first <= delivered_) {
        for (const char c : keys_after_.front().second) keyboard_.Push(std::string(1, c));
        keys_after_.pop_front();
      }
    }
    return waiting;
  }

 private:
  Keyboard& keyboard_;
  size_t delivered_ = 0;
  // Pairs of delivery number and keys, soonest first. New entries carry a number no lower than
  // those before them, so looking at the front is enough.
  std::deque<std::pair<size_t, std::string>> keys_after_;
};

struct Reply {
  std::string text;  // empty: every prompt ending
  std::string keys;  // typed once the reply has arrived
};

class PlanetMacroFixture : public MacroFixture {
 protected:
  // The notices listed here are the texts that the tests later look for in host_->seen.
  PlanetMacroFixture()
      : MacroFixture({std::string(kRunLow), std::string(kAllDone), std::string(kNeedScanner),
                      std::string(kSameSectorOnly), std::string(kNoTranswarp)}) {
    // The line is moved into the machine, so its plain pointers are taken first. Both point at the
    // same object: line_ redirects what the base fixture offers to this line, and keyed_ gives
    // Play access to the typing of answers.
    auto line = std::make_unique<KeyedGameLine>(machine_->keyboard);
    keyed_ = line.get();
    line_ = line.get();
    machine_->SetSerial(std::move(line));
    program().watch.PromptState = kMainPrompt;
    var(kCurrentSectorVar) = "274";
  }

  // The game answers a send from `replies` when it is there (the first
  // unused reply for that text), otherwise with every prompt ending; from
  // the `stop_after`-th send on it says the player is not in the game, which
  // ends any macro.
  void Play(std::multimap<std::string, Reply> replies, size_t stop_after = 100) {
    // The lambda owns the replies and is mutable because it uses them up. Two entries under "Y"
    // thus answer two successive sends of "Y", and a third "Y" would get every prompt ending.
    line_->game = [this, replies = std::move(replies),
                   stop_after](const std::string& sent) mutable -> std::vector<std::string> {
      // The send being answered is already in the list, so a limit of 3 lets three texts go out
      // and ends the macro at the third. Tests that play several runs clear the list first, or the
      // earlier sends would count too.
      if (line_->sends.size() >= stop_after) return {kNotInGame};
      const auto found = replies.find(sent);
      if (found == replies.end()) return {kEveryEnding};
      // A copy, because the entry is erased before its text and keys are used.
      const Reply reply = found->second;
      replies.erase(found);
      if (!reply.keys.empty()) keyed_->TypeAfterNextReply(reply.keys);
      return {reply.text.empty() ? kEveryEnding : reply.text};
    };
  }

  // The macro runs to its end inside this call, so all its keys and replies must be set up
  // beforehand and the results can be checked right after it.
  void Start(uint8_t scan_code) { StartMacro(program(), keys::Extended(scan_code)); }

  std::vector<std::string> Sent() const { return line_->sent_texts(); }
  // The first n texts sent.
  std::vector<std::string> FirstSent(size_t n) const {
    std::vector<std::string> sent = Sent();
    // The list is cut but not lengthened: a macro that stopped early gives a shorter list and
    // fails the comparison, where padding with empty texts would hide how far it got.
    if (sent.size() > n) sent.resize(n);
    return sent;
  }

  KeyedGameLine* keyed_ = nullptr;
};

constexpr uint8_t kAltK = 0x25, kAltO = 0x18, kAltM = 0x32, kAltY = 0x15, kAltG = 0x22,
                  kAltL = 0x26, kAltF = 0x21, kAltU = 0x16, kAltA = 0x1E;

// A product line of the planet display with the stock right-aligned to
// column 52.
std::string ProductLine(const std::string& name, const std::string& stock) {
  // The name fills 37 columns and the stock the next 15, so "2,950" stands in columns 48 to 52.
  // The numbers behind it must not be taken for the stock.
  return PadCut(name, 37) + RightAlign(stock, 15) + "         40    200,000";
}

TEST(PlanetMacroChoicesTest, ReadingThePlanetDisplayAndThePrompts) {
  EXPECT_EQ(PlanetStock(ProductLine("Fuel Ore", "40")), 40);
  EXPECT_EQ(PlanetStock(ProductLine("Organics", "2,950")), 2950);
  // Above the range of a 16-bit number the stock still compares right.
  EXPECT_EQ(PlanetStock(ProductLine("Equipment", "199,990")), 199990);
  // A line too short to reach the stock column counts as no stock.
  EXPECT_EQ(PlanetStock("Fuel Ore"), 0);
  EXPECT_EQ(OfferedHolds("How many holds of Fuel Ore do you want to take ([40] empty holds) ? "),
            40);
  EXPECT_EQ(OfferedHolds("... take ([1,250] empty holds) ? "), 1250);
  // Brackets without a number offer nothing, so the planet prompt's own [D] reads as 0 holds.
  EXPECT_EQ(OfferedHolds("Planet command (?=help) [D] "), 0);

  // Of the lines beginning "Planet has", the level 1 line lets the fighters be taken, while level
  // 2 and no Citadel do not. An empty line or one of another form also means take.
  const std::pair<std::string, bool> entries[] = {
      {"", true},
      {"Planet has a level 1 Citadel.", true},
      {"Planet has a level 2 Citadel.", false},
      {"Planet has no Citadel.", false},
      {"Citadel under construction, 2 days left.", true},
      {"You have no fighters here.", true},
  };
  for (const auto& [entry, take] : entries) EXPECT_EQ(FightersToTake(entry), take) << entry;

  EXPECT_EQ(TodaysPassword("He whispers that the password for today is: SWORDFISH."), "SWORDFISH");
  EXPECT_EQ(TodaysPassword("Nothing here"), "");
  // The leading blank goes, and 599 gets a Return. From 600 on the number is sent without one.
  EXPECT_EQ(SectorToSend(" 599"), "599\r");
  EXPECT_EQ(SectorToSend("600"), "600");
}

TEST(PlanetMacroChoicesTest, NewUndergroundPasswords) {
  Random random;
  random.Seed(7);
  const std::string first = NewUndergroundPassword(random);
  const std::string second = NewUndergroundPassword(random);
  // An assertion, since the lines below cut at position 30 and index the first 30 characters. The
  // length is 30 random characters, four blanks and an apostrophe.
  ASSERT_EQ(first.size(), 35u);
  EXPECT_EQ(first.substr(30), "    '");
  for (size_t i = 0; i < 30; ++i) {
    EXPECT_GE(first[i], 35) << i;
    EXPECT_LE(first[i], 64) << i;
  }
  EXPECT_NE(first, second);
}

TEST(PlanetMacroChoicesTest, ColonizingScriptsByOption) {
  const std::string express = "{send 1;}{[Y]}{send e}{%0}";
  // The second argument of ColonizeScriptsFor adds one more question to the express leg: the
  // script waits for "ve?" and declines it with n before it goes on to the [Y] prompt.
  const std::string express_tw = "{send 1;}{ve?}{send n}{[Y]}{send e}{%0}";
  EXPECT_EQ(ColonizeScriptsFor(2, false, false).out, express);
  EXPECT_EQ(ColonizeScriptsFor(2, true, false).out, express_tw);
  // The way back has the same form as the way out, with the sector taken from %11 instead of the
  // fixed 1.
  EXPECT_EQ(ColonizeScriptsFor(2, false, false).back, "{send %11}{[Y]}{send e}{%0}");
  EXPECT_EQ(ColonizeScriptsFor(2, true, false).back, "{send %11}{ve?}{send n}{[Y]}{send e}{%0}");
  EXPECT_EQ(ColonizeScriptsFor(2, false, false).tail, "{send q}{%0}");
  // Option 1 accepts both questions, "ve?" and "age?", where the express leg of option 2 answers
  // the first with n.
  EXPECT_EQ(ColonizeScriptsFor(1, true, false).out, "{send 1;}{ve?}{send y}{age?}{send y}{%0}");
  // Options 3 and 4 go through %10 first. With the third argument true the last leg is a plain
  // send of 1 that waits for %0; with false the whole express leg is appended, which for option 3
  // includes the "ve?" question.
  EXPECT_EQ(ColonizeScriptsFor(3, true, true).out,
            "{send %10}{ve?}{send y}{age?}{send y}{%0}{send 1;}{%0}");
  EXPECT_EQ(ColonizeScriptsFor(3, true, false).out,
            "{send %10}{ve?}{send y}{age?}{send y}{%0}" + express_tw);
  EXPECT_EQ(ColonizeScriptsFor(4, false, true).out,
            "{send B}{uit)}{send %10}{age?}{send y}{%0}{send 1;}{%0}");
  EXPECT_EQ(ColonizeScriptsFor(4, false, false).out,
            "{send B}{uit)}{send %10}{age?}{send y}{%0}" + express);
  EXPECT_EQ(ColonizeScriptsFor(4, false, false).tail, "{send C}{}");
  EXPECT_NE(ColonizeScriptsFor(3, true, false).tail.find("{send %8;}"), std::string::npos);
  EXPECT_NE(ColonizeScriptsFor(1, true, false).tail.find("{send %10;}"), std::string::npos);
}

TEST(PlanetMacroChoicesTest, AWarpToSectorOneIsAWarpToOneNotToTen) {
  UniverseTables tables;
  CreateSectorTable(tables, 1000);
  SetRecord(tables, 274, "   1  155  496 ");
  SetRecord(tables, 275, " 155   12  496 ");  // holds "   1" as text
  // Sector 1 in the last place must be found as well as in the first.
  SetRecord(tables, 276, " 155    1 ");
  EXPECT_TRUE(WarpsToSectorOne(tables, 274));
  EXPECT_FALSE(WarpsToSectorOne(tables, 275));
  EXPECT_TRUE(WarpsToSectorOne(tables, 276));
  // No record was stored for 277, and a sector without one counts as having no warp to sector 1.
  EXPECT_FALSE(WarpsToSectorOne(tables, 277));
}

TEST_F(PlanetMacroFixture, ColonizeWithAKeyOutsideOneToFourOnlyRedisplays) {
  var(kPlanetScannerVar) = "YES";
  // A digit past the range, the two control keys and a letter stand for the ways to miss 1 to 4.
  // Each pass resets the prompt state and the sends, so that no pass can lean on the one before.
  for (const std::string keys : {"5", "{ENTER}", "{ESC}", "x"}) {
    SCOPED_TRACE(keys);
    program().watch.PromptState = kMainPrompt;
    line_->sends.clear();
    Play({});
    Keys(keys);
    Start(kAltK);
    EXPECT_EQ(Sent(), std::vector<std::string>{"d"});
  }
}

TEST_F(PlanetMacroFixture, ColonizeNeedsThePlanetScannerAndForJumpsTheTranswarpDrive) {
  var(kPlanetScannerVar) = "NO ";
  Play({});
  Keys("");
  Start(kAltK);
  // The scanner is checked before anything goes out, so not even the "d" of the redisplay is sent.
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(kNeedScanner)});

  var(kPlanetScannerVar) = "YES";
  var(kTranswarpVar) = "NO ";
  // Options 1 and 3 are the ones tried here without the drive. The "d" still goes out, because the
  // drive is tested after the option has been chosen.
  for (const char* option : {"1", "3"}) {
    program().watch.PromptState = kMainPrompt;
    host_->seen.clear();
    line_->sends.clear();
    Keys(option);
    Start(kAltK);
    EXPECT_EQ(Sent(), std::vector<std::string>{"d"});
    EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(kNoTranswarp)});
  }
}

TEST_F(PlanetMacroFixture, PlanetTraderLandsDirectlyOnALonePlanetWithoutAScanner) {
  var(kPlanetScannerVar) = "NO ";
  const std::string prompt = "\r\nCommand [TL=150]:[274] (?=Help) : ";
  const std::string one = "\r\nSector  : 274 in uncharted space.\r\nPlanets : (M) Fertile\r\n";
  // A second planet continues the list on an indented line without a "Planets" label, so counting
  // labels would miss it.
  const std::string two = one + "          (K) Cinder\r\n";
  struct Case {
    std::string display;
    std::string keys;
    std::vector<std::string> expected;
  };
  // With one planet shown, "l" is followed at once by "t". With two, the planet number has to be
  // typed after "l", and that "7" is sent before "t".
  const Case cases[] = {
      {one + "Warps to Sector(s) :  155\r\n" + prompt, "", {"d", "l", "t"}},
      {two + "Warps to Sector(s) :  155\r\n" + prompt, "7\r", {"d", "l", "7\r", "t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    program().watch.PromptState = kMainPrompt;
    line_->sends.clear();
    // The limit is the length of the expected list, so the trading loop is cut off at the last
    // text of interest. Empty keys in the first case mean that nothing is typed after "l".
    Play({{"d", {c.display, ""}}, {"l", {"", c.keys}}}, c.expected.size());
    Keys("SF");
    Start(kAltO);
    EXPECT_EQ(FirstSent(c.expected.size()), c.expected);
  }
  // The question about the scanner, when the setting is neither.
  var(kPlanetScannerVar).clear();
  line_->sends.clear();
  Play({{"l", {"", "7\r"}}}, 3);
  // The extra y answers the scanner question. The answer is stored as YES, and with a scanner the
  // macro skips the "d" display and asks for the planet number even though no planet list was
  // shown.
  Keys("SFy");
  Start(kAltO);
  EXPECT_EQ(var(kPlanetScannerVar), "YES");
  EXPECT_EQ(FirstSent(3), (std::vector<std::string>{"l", "7\r", "t"}));
}

TEST_F(PlanetMacroFixture, PlanetTraderSellingStopsWhenThePlanetHoldsNoMoreThanTheHolds) {
  var(kPlanetScannerVar) = "YES";
  struct Case {
    std::string stock;
    bool runs_low;
  };
  // The port offer below names 40 empty holds, so 40 and 30 stop the selling and 41 does not.
  // "2,950" checks that the comma is read as part of the number and not as its end.
  const Case cases[] = {{"40", true}, {"30", true}, {"41", false}, {"2,950", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stock);
    program().watch.PromptState = kMainPrompt;
    line_->sends.clear();
    host_->seen.clear();
    // Emptied so that a planet display from the previous case cannot supply the stock.
    program().scrollback.entries.clear();
    // Organics is given a large stock on purpose: reading the wrong product line would make the
    // two low cases fail.
    const std::string planet =
        "\r\nPlanet #7 in sector 274: Fertile\r\n" + ProductLine("Fuel Ore", c.stock) + "\r\n" +
        ProductLine("Organics", "99,999") + "\r\n\r\nPlanet command (?=help) [D] ";
    Play({{"l", {"", "7\r"}},
          {"7\r", {planet, ""}},
          {" 1", {"\r\nHow many holds of Fuel Ore do you want to take ([40] empty holds) ? ", ""}}},
         9);
    Keys("SF");
    Start(kAltO);
    const std::vector<std::string> landing = {"l", "7\r", "t", "n", "t", " 1"};
    EXPECT_EQ(FirstSent(6), landing);
    if (c.runs_low) {
      // Six texts of landing and one refusal: at the question for the holds the macro takes 0,
      // shows the notice and ends before the limit of 9 is reached.
      EXPECT_EQ(Sent().size(), 7u);
      EXPECT_EQ(Sent().back(), "0\r");
      EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(kRunLow)});
    } else {
      // A full load, off the planet and to the port.
      EXPECT_EQ(FirstSent(9),
                (std::vector<std::string>{"l", "7\r", "t", "n", "t", " 1", "\r", "q", "p"}));
      EXPECT_TRUE(host_->seen.empty());
    }
  }
}

TEST_F(PlanetMacroFixture, MaintainPlanetTakesTheFightersByTheLineAfterThem) {
  program().watch.PromptState = kPlanetPrompt;
  const std::vector<std::string> take = {"m", "n", "t\r", "d"};
  const std::vector<std::string> keep = {"d"};
  struct Case {
    std::vector<std::string> after;  // the lines stored after the "Fighters" line
    std::vector<std::string> sent;
  };
  // The line that decides is the second one below "Fighters". When the scroll-back ends before it,
  // there is nothing to say no, and the fighters are taken.
  const Case cases[] = {
      {{}, take},  // the "Fighters" line is the last one stored
      {{""}, take},
      {{"", "Planet has a level 1 Citadel."}, take},
      {{"", "Planet has a level 3 Citadel."}, keep},
      {{"", "Planet has no Citadel."}, keep},
  };
  for (const Case& c : cases) {
    line_->sends.clear();
    program().scrollback.entries = {"Planet #7 in sector 274: Fertile",
                                    "Fighters        N/A      N/A      N/A          1,500"};
    for (const std::string& line : c.after) program().scrollback.entries.push_back(line);
    Play({});
    Keys("");
    Start(kAltM);
    EXPECT_EQ(Sent(), c.sent) << c.after.size();
  }
  // Far down the scroll-back the fighters are taken without a look, and the
  // planet prompt is answered once more.
  line_->sends.clear();
  // The line two below entry 104 names a level 3 Citadel, which near the top would have meant
  // keep. Taking the fighters here shows that the position overrides that line; the extra Return
  // precedes the final "d".
  program().scrollback.entries.assign(110, "Other line");
  program().scrollback.entries[104] = "Fighters        N/A";
  program().scrollback.entries[106] = "Planet has a level 3 Citadel.";
  Play({});
  Start(kAltM);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"m", "n", "t\r", "\r", "d"}));
  // No "Fighters" line at all: nothing is sent.
  line_->sends.clear();
  program().scrollback.entries = {"Planet #7"};
  Start(kAltM);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PlanetMacroFixture, PlanetTransfersRefuseDifferentSectorsAndLoopInOne) {
  Play({});
  Keys("cd");
  Start(kAltY);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(kSameSectorOnly)});

  // An unknown first key ends the macro without a send.
  Keys("x");
  Start(kAltY);
  EXPECT_TRUE(Sent().empty());

  // Colonists from planet 7 (group 1) to planet 8 (group 3), twice round.
  Play({{"l", {"", "7\r"}}, {"t", {"", "1\r"}}, {"l", {"", "8\r"}}, {"l", {"", "3\r"}}}, 28);
  Keys("Cs");
  Start(kAltY);
  const std::vector<std::string> round = {"l", "7\r", "s", "n", "t", "1", "\r", "q",
                                          "l", "8\r", "s", "n", "l", "3", "\r", "q"};
  std::vector<std::string> expected = round;
  // One round is 16 texts, and the limit of 28 ends the second after its 12th, the "n" on planet
  // 8.
  expected.insert(expected.end(), round.begin(), round.begin() + 12);
  EXPECT_EQ(Sent(), expected);
}

TEST_F(PlanetMacroFixture, TransportToShipAnswersThePasswordQuestion) {
  var(kShipPasswordVar) = "SECRET";
  // The player types the ship number after "x". The reply to that number ends in a password
  // question instead of a usual prompt, and the macro answers it from the stored variable before
  // it leaves with q.
  Play({{"x", {"", "2\r"}}, {"2\r", {"\r\nEnter the password for this ship: ", ""}}});
  Keys("");
  Start(kAltG);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"x", "2\r", "SECRET\r", "q\r"}));
}

TEST_F(PlanetMacroFixture, LaunchDisruptorsOnceOrNotAtAll) {
  Play({});
  Keys("{ENTER}");
  Start(kAltL);
  EXPECT_TRUE(Sent().empty());

  Play({{"Y", {"", "612\r"}}});
  Keys("1{ENTER}");
  Start(kAltL);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"c", "w", "Y", "612\r", "q"}));

  // Twice: the computer is entered once, the target asked once.
  line_->sends.clear();
  Play({{"Y", {"", "612\r"}}});
  Keys("2{ENTER}");
  Start(kAltL);
  // The second launch starts again at "w", and its target is the stored one, since 612 is typed a
  // single time.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"c", "w", "Y", "612\r", "w", "Y", "612\r", "q"}));
}

TEST_F(PlanetMacroFixture, FirePhotonAsksTheTargetEvenWhenTheLastMoveIsKnown) {
  var(kLastMoveVar) = "155 > 274";
  Play({{"y", {"", "496\r"}}});
  Keys("");
  Start(kAltF);
  // The last move names 155 and 274, yet neither is used: the typed 496 goes out once after "y"
  // and again after the "q". Both times it is sent without the Return that ended the typing.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"c", "p", "y", "496", "q", "496"}));
}

TEST_F(PlanetMacroFixture, UndergroundTwiceWithoutTodaysPasswordUsesTheOneItSet) {
  program().watch.PromptState = kStardock;
  // The bare prompt after paying; nobody says the password of the day.
  const Reply pay = {"\r\nWill you pay?\"\r\n> ", ""};
  const Reply paid = {"\r\n> ", ""};
  // The two "Y" replies are taken in turn, and "guess" is typed after "u" because the macro has no
  // password to offer at that point.
  Play({{"Y", pay}, {"Y", paid}, {"u", {"", "guess\r"}}});
  Keys("");
  Start(kAltU);
  const std::vector<std::string> buying = {"T", "t", "Underground\r", "n", "Y", "Y", "\r",
                                           "q", "u"};
  std::vector<std::string> sent = Sent();
  // Checked as an assertion because the lines below index up to the 13th text.
  ASSERT_EQ(sent.size(), 13u);
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 9), buying);
  EXPECT_EQ(sent[9], "guess\r");  // asked: no password known yet
  EXPECT_EQ(sent[10], "y");
  const std::string first = sent[11];
  // The new password's 35 characters plus the Return that sends it.
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(first.substr(30), "    '\r");
  EXPECT_EQ(sent[12], "?");

  line_->sends.clear();
  // The replies of the first run are used up, so they are given again. No keys follow "u" this
  // time: the macro has to find the password by itself.
  Play({{"Y", pay}, {"Y", paid}});
  Start(kAltU);
  sent = Sent();
  ASSERT_EQ(sent.size(), 13u);
  EXPECT_EQ(sent[9], first);  // the password set the first time
  EXPECT_NE(sent[11], first);
}

TEST_F(PlanetMacroFixture, UndergroundTakesTodaysPasswordFromTheTrader) {
  program().watch.PromptState = kStardock;
  // The second "Y" reply carries the day's password on a line above the bare prompt, so it must be
  // caught while the macro waits for that prompt. It is then sent without asking the player.
  Play({{"Y", {"\r\nWill you pay?\"\r\n> ", ""}},
        {"Y", {"\r\nHe whispers that the password for today is: SWORDFISH.\r\n\r\n> ", ""}}});
  Keys("");
  Start(kAltU);
  const std::vector<std::string> sent = Sent();
  ASSERT_GE(sent.size(), 10u);
  EXPECT_EQ(sent[9], "SWORDFISH\r");
}

TEST_F(PlanetMacroFixture, LowerAlignmentCountsDownOnItsOwnLinesAndRestoresTheLine) {
  program().watch.PromptState = kStardock;
  program().capture.FlightMode = 2;
  Display& display = program().machine.display;
  // The screen cursor and the terminal's own record of the line are set to the same place, so that
  // the macro has a definite position to return to.
  display.SetCursor(5, 1);
  program().terminal.line_row = 5;
  program().terminal.line_column = 1;
  Play({});
  Keys("3{ENTER}");
  Start(kAltA);
  // One "t" goes in, then each of the 3 rounds sends three texts, and "q" leaves: 1 + 9 + 1 = 11.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"t", "t", "shit\r", "\r", "t", "shit\r", "\r", "t",
                                              "shit\r", "\r", "q"}));
  EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(kAllDone)});
  EXPECT_EQ(program().terminal.QuietMode, 0);
  EXPECT_EQ(program().capture.FlightMode, 2);
  EXPECT_EQ(display.cursor_row(), 5);
  // "-1" and "-2" in light red on rows 5 and 6; row 7 holds the blanks.
  Display expected;
  GraphicsPrint(expected, 0, "-1", 0, 32, kLightRed, kBlack, 8);
  GraphicsPrint(expected, 0, "-2", 0, 40, kLightRed, kBlack, 8);
  // Text rows are 8 pixels high, so row 5 starts at 4 * 8 = 32 and row 7 ends before 56. The 24
  // columns of pixels cover three characters. The expected row 7 was not drawn on, so blanks must
  // leave it as it was.
  for (int y = 32; y < 56; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(display.Pixel(0, x, y), expected.Pixel(0, x, y)) << x << "," << y;

  // Nothing to lower: nothing sent.
  line_->sends.clear();
  Keys("0{ENTER}");
  Start(kAltA);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace kz::test
