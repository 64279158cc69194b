// Arbitrary records and data files must not break the analyses, and their
// lists keep their bounds.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/universe_fixture.h"
#include "platform/dos.h"
#include "support/temp_dir.h"

namespace kz {
namespace {

// Draws each character separately from the caller's generator, so a fixed seed gives the same text
// on every run and a failure can be repeated.
std::string RandomText(std::mt19937& random, size_t length) {
  // Mostly the characters of the data files, now and then anything.
  const std::string common = "0123456789     -*>:\r\n";
  std::string text(length, ' ');
  // One character in eight may be any byte, 0 and control codes included.
  for (char& c : text)
    c = random() % 8 == 0 ? static_cast<char>(random() % 256) : common[random() % common.size()];
  return text;
}

TEST(Robustness, ArbitraryRecords) {
  std::mt19937 random(42);
  for (int round = 0; round < 50; ++round) {
    test::TestUniverse u(60);
    // About a quarter of the sectors stay without a record, so the searches also meet unexplored
    // ones.
    for (int s = 1; s <= 60; ++s)
      if (random() % 4 != 0) SetRecord(u.tables, s, RandomText(random, 32));
    // Both ends stay within 1..60: s runs 1, 8, ... 57 and 61 - s runs 60, 53, ... 4.
    for (int s = 1; s <= 60; s += 7) {
      // The result is dropped, as random records give no known route; returning at all is the
      // test.
      FindPath(u.tables, s, 61 - s, kPathSearchLimit);
      TranswarpPathWindow(u.tables, s, 61 - s, {"  10", "abcd", ""});
      EXPECT_LE(NearbyPorts(u.tables, s, 5, {}).size(), static_cast<size_t>(kNearbyListLimit));
      EXPECT_LE(UnexploredNearby(u.tables, s).size(), static_cast<size_t>(kUnexploredResults));
    }
    DeadEnds(u.tables);
    EXPECT_LE(OneWayWarps(u.tables, 12).size(), 12u);
    for (int type = 1; type <= 5; ++type) {
      ClassLists lists = CollectClassLists(u.tables, type, 60);
      std::vector<SectorPair> pairs;
      // Both calls add to the same list, so the limit of 3 holds for their pairs together.
      PairListB(u.tables, lists, type, 3, pairs);
      PairListC(u.tables, lists, 3, pairs);
      EXPECT_LE(pairs.size(), 3u);
      PairedBstText("01-01-1996", type, MarkPairs(u.tables, type, pairs, " 92"));
    }
  }
}

TEST(Robustness, ArbitraryDataFiles) {
  test::TempDir dir;
  Dos dos(dir.path());
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::string text = RandomText(random, random() % 20000);
    // Random text would hardly ever contain this heading, so even rounds supply it and put the
    // noise where the fighter rows belong.
    if (round % 2 == 0) text = "** You Have These Deployed Fighters:\r\n\r\n" + text;
    dir.Write("X.DAT", text);
    dir.Write("X.BST", text);
    dir.Write("X.PRT", text);
    EXPECT_LE(ReadFighterList(dos, "X.DAT", 5).size(), 5u);
    // Marks are indexed by sector number, so 100 sectors need entries 0 to 100 whatever the file
    // holds.
    EXPECT_EQ(ReadPairedMarks(dos, "X.BST", 100).size(), 101u);
    EXPECT_LE(RobbingPorts(dos, "X.PRT").size(), static_cast<size_t>(kRobbingListLimit));
  }
}

}  // namespace
}  // namespace kz
