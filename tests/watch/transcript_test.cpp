// A short game as the board sends it, through the terminal and both
// watchers: the database learned on the way, saved and loaded again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "context/program.h"
#include "game_transcript.h"
#include "universe/universe.h"
#include "watch_fixture.h"

namespace kz::test {
namespace {

using Strings = std::vector<std::string>;

class TranscriptTest : public WatchFixture {};

TEST_F(TranscriptTest, WhatTheGameShowedIsLearnedAndSaved) {
  program().GameName = "TEST";
  LoadDatabase(program(), false);
  log_.clear();
  Feed(kTranscript);

  EXPECT_EQ(program().watch.PromptState, kMainPrompt);
  EXPECT_EQ(program().vars[18], "   2");
  EXPECT_EQ(program().vars[15], "   3 >    2");
  EXPECT_EQ(program().vars[19], "Class 5");
  // Sector 2 was explored when the player came back, so its warps are the
  // ones of the first visit.
  EXPECT_EQ(DumpTables(program()), kTranscriptDump);
  // The Stardock port alert, the tavern and Stardock sounds, and the end of
  // the Stardock sound at the main prompt.
  const Strings tunes = Tunes();
  EXPECT_EQ(std::count(tunes.begin(), tunes.end(), "L4<<T180MN"), 1);
  const Strings played = Played();
  EXPECT_EQ(std::count(played.begin(), played.end(), "kzvavrn.snd"), 1);
  EXPECT_EQ(played.size(), 2u);

  // Leaving the program saves the warps and the busted list; a new run
  // loads them back (port classes reach the disk only through a download).
  SaveDatabase(program());
  WriteBustedList(program());
  EXPECT_EQ(dir_.Read("TEST.SCT"), "   2    1    3    4\r\n   3    2    5\r\n   4    3    5\r\n");
  Program next(*machine_, Options{});
  next.GameName = "TEST";
  LoadDatabase(next, false);
  EXPECT_EQ(DumpTables(next),
            "game TEST\n"
            "universe-size 1000\n"
            "explored-percent 0\n"
            "stardock \n"
            "class-zero-ports 0 0 0\n"
            "record 2 [   1    3    4                  ]\n"
            "record 3 [   2    5                       ]\n"
            "record 4 [   3    5                       ]\n"
            "port 1 P0\n"
            "busted 2\n");

  // The panel shows the main prompt's commands.
  EXPECT_TRUE(CellShows(297, 206, '!', 4, 7));
  EXPECT_TRUE(TextShows(183, 272, "   3 >    2", 14, 3));
}

}  // namespace
}  // namespace kz::test
