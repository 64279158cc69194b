// The .twx exchange file's bytes: a file built by hand from the layout read
// field by field, the writer's bytes against it, the checksum rule, and
// every refusal.

#include "universe/twx_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "support/twx_hand_built.h"

namespace kz {
namespace {

using test::HandBuiltTwx;

// Four sectors: a class 3 port with figures, Stardock, a sector without a
// port, and one never visited; deployed fighters and mines in sector 2.
HandBuiltTwx FourSectors() {
  // The numbers passed to the Put calls are the byte offsets of the layout, counted from the
  // file's start for the header and from Record(n) for a sector. FourSectorsAsRecords holds the
  // same data and has to be changed together with this.
  HandBuiltTwx twx(4);
  twx.Put32(4, 1700000000);
  twx.Put32(16, 2);
  twx.Sector(1, 3, 1600000000, {2, 3});
  twx.Port(1, {1200, 2300, 3400}, {100, 90, 80}, 1600000500);
  twx.Sector(2, 9, 1600000100, {1});
  twx.Put32(HandBuiltTwx::Record(2) + 8, 2500);
  // 3 is the stored form of kTwxDefensive, the value the records version gives for the same field.
  twx.Put8(HandBuiltTwx::Record(2) + 14, 3);
  twx.Put16(HandBuiltTwx::Record(2) + 16, 25);
  twx.Put16(HandBuiltTwx::Record(2) + 20, 4);
  // Info 10 means visited without a port. Sector 4 is not set at all and so stays as the builder
  // makes it.
  twx.Sector(3, 10, 1600000200, {1, 2, 4});
  return twx;
}

// Serves both directions: what the reader must return for FourSectors, and what the writer must
// turn into the same bytes.
TwxFile FourSectorsAsRecords() {
  TwxFile file;
  file.created = 1700000000;
  file.stardock = 2;
  // New records start as unexplored with their figures unknown, so below only the fields that are
  // known are set.
  file.sectors.resize(4);
  TwxSector& port = file.sectors[0];
  port.info = 3;
  port.update_time = 1600000000;
  port.warps = {2, 3, 0, 0, 0, 0};
  port.amounts = {1200, 2300, 3400};
  port.percents = {100, 90, 80};
  port.port_time = 1600000500;
  TwxSector& stardock = file.sectors[1];
  stardock.info = 9;
  stardock.update_time = 1600000100;
  stardock.warps = {1, 0, 0, 0, 0, 0};
  stardock.fighters = 2500;
  stardock.fighter_type = kTwxDefensive;
  stardock.armid_mines = 25;
  stardock.limpet_mines = 4;
  TwxSector& empty = file.sectors[2];
  empty.info = kTwxNoPort;
  empty.update_time = 1600000200;
  empty.warps = {1, 2, 4, 0, 0, 0};
  return file;  // sector 4 stays as a fresh record: unexplored
}

TEST(TwxFileTest, AHandBuiltFileReadsFieldByField) {
  const TwxRead read = ReadTwxFile(FourSectors().Sealed(), 4);
  ASSERT_EQ(read.refusal, TwxRefusal::kNone) << TwxRefusalText(read);
  // The whole file is compared, so a field that should have stayed unknown but was filled in fails
  // here too.
  EXPECT_EQ(read.file, FourSectorsAsRecords());
  EXPECT_EQ(TwxStardock(read.file), 2);
}

TEST(TwxFileTest, TheWriterPutsEveryByteWhereTheLayoutSays) {
  const std::string bytes = TwxFileBytes(FourSectorsAsRecords());
  // The sealed file includes its checksum, so the writer's own checksum is tested along with the
  // layout.
  const std::string expected = FourSectors().Sealed();
  ASSERT_EQ(bytes.size(), 256u + 96u * 4u);
  // Stops at the first difference and names its offset, which can be looked up in the layout. The
  // casts make the bytes print as numbers from 0 to 255.
  for (size_t at = 0; at < expected.size(); ++at)
    ASSERT_EQ(static_cast<int>(static_cast<uint8_t>(bytes[at])),
              static_cast<int>(static_cast<uint8_t>(expected[at])))
        << "offset " << at;
}

// The checksum is chosen so that the exclusive or of all 4-byte groups, its own included, is 0. A
// reader can thus test a file without knowing where the checksum stands.
TEST(TwxFileTest, EveryAlignedGroupOfAWrittenFileCancels) {
  TwxFile file = FourSectorsAsRecords();
  file.sectors.resize(1000);
  // Starts at 4 to leave the known four sectors alone. The last warps reach 999 + 7 = 1006, beyond
  // the 1000 sectors, and the reader must accept them; the import is what skips such warps.
  for (size_t i = 4; i < file.sectors.size(); ++i) {
    file.sectors[i].info = static_cast<int>(i % 13);
    file.sectors[i].warps = {static_cast<int32_t>(i), static_cast<int32_t>(i + 7), 0, 0, 0, 0};
    file.sectors[i].fighters = static_cast<int32_t>(i * 977);
  }
  const std::string bytes = TwxFileBytes(file);
  uint32_t sum = 0;
  // Steps by whole groups, which works out because the header's 256 bytes and each record's 96 are
  // multiples of 4.
  for (size_t at = 0; at < bytes.size(); at += 4) {
    uint32_t group = 0;
    // The cast to uint8_t comes first, as a negative char would spread its sign bits over the
    // bytes already gathered.
    for (size_t i = 0; i < 4; ++i) group = group << 8 | static_cast<uint8_t>(bytes[at + i]);
    sum ^= group;
  }
  EXPECT_EQ(sum, 0u);
  const TwxRead read = ReadTwxFile(bytes, 1000);
  ASSERT_EQ(read.refusal, TwxRefusal::kNone) << TwxRefusalText(read);
  EXPECT_EQ(read.file, file);
}

TEST(TwxFileTest, AWarpCountIsWrittenFromTheWarpsAndTheyMoveToTheFront) {
  TwxFile file;
  file.sectors.resize(2);
  // The only warp stands in the second place. It must be written to the first, with a count of 1,
  // since a reader that trusts the count looks no further than that.
  file.sectors[0].warps = {0, 2, 0, 0, 0, 0};
  const std::string bytes = TwxFileBytes(file);
  EXPECT_EQ(static_cast<int8_t>(bytes[256 + 39]), 1);
  // Warps start at offset 40 of a record with the high byte first, so the value 2 is in the last
  // of the four bytes, at 43.
  EXPECT_EQ(static_cast<uint8_t>(bytes[256 + 43]), 2);       // first warp place
  EXPECT_EQ(static_cast<int8_t>(bytes[256 + 96 + 39]), -1);  // none: -1
}

TEST(TwxFileTest, BadFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    // A function and not a string, so the bytes are built when the case runs.
    std::function<std::string()> bytes;
    int game_sectors;
    TwxRefusal refusal;
    std::string message;
  };
  // The inner lambda holds a copy of change, because the parameter is gone by the time the case
  // runs. Sealing after the change keeps the checksum right, so that the check meant by the case
  // is the one that refuses.
  auto changed = [](std::function<void(HandBuiltTwx&)> change) {
    return [change] {
      HandBuiltTwx twx = FourSectors();
      change(twx);
      return twx.Sealed();
    };
  };
  const Case cases[] = {
      {"shorter than the header", [] { return FourSectors().Sealed().substr(0, 200); }, 4,
       TwxRefusal::kShort, ".TWX file refused: shorter than its header"},
      {"empty", [] { return std::string(); }, 4, TwxRefusal::kShort,
       ".TWX file refused: shorter than its header"},
      {"version 2", changed([](HandBuiltTwx& t) { t.Put32(8, 2); }), 4, TwxRefusal::kVersion,
       ".TWX file refused: version 2, only version 1 is read"},
      {"a record cut off", [] { return FourSectors().Sealed().substr(0, 256 + 96 * 3 + 50); }, 4,
       TwxRefusal::kSize, ".TWX file refused: its length does not fit its sector count"},
      {"a record too many", [] { return FourSectors().Sealed() + std::string(96, '\0'); }, 4,
       TwxRefusal::kSize, ".TWX file refused: its length does not fit its sector count"},
      {"a sector count of 0", changed([](HandBuiltTwx& t) { t.Put32(12, 0); }), 4,
       TwxRefusal::kSize, ".TWX file refused: its length does not fit its sector count"},
      {"a negative sector count", changed([](HandBuiltTwx& t) { t.Put32(12, -4); }), 4,
       TwxRefusal::kSize, ".TWX file refused: its length does not fit its sector count"},
      {"one byte changed after sealing",
       [] {
         std::string bytes = FourSectors().Sealed();
         // Turns sector 1's first warp from 2 into 3, still a valid sector, so the checksum is the
         // only check that can fail.
         bytes[256 + 40 + 3] ^= 1;
         return bytes;
       },
       4, TwxRefusal::kChecksum, ".TWX file refused: the checksum does not match"},
      {"no checksum", [] { return FourSectors().Raw(); }, 4, TwxRefusal::kChecksum,
       ".TWX file refused: the checksum does not match"},
      {"another universe size", [] { return FourSectors().Sealed(); }, 1000,
       TwxRefusal::kSectorCount, ".TWX file refused: 4 sectors, this game has 1000"},
      {"seven warps", changed([](HandBuiltTwx& t) { t.Put8(HandBuiltTwx::Record(3) + 39, 7); }), 4,
       TwxRefusal::kWarpCount, ".TWX file refused: sector 3 lists 7 warps"},
      {"a warp count of 100",
       changed([](HandBuiltTwx& t) { t.Put8(HandBuiltTwx::Record(1) + 39, 100); }), 4,
       TwxRefusal::kWarpCount, ".TWX file refused: sector 1 lists 100 warps"},
      {"a negative warp",
       changed([](HandBuiltTwx& t) { t.Put32(HandBuiltTwx::Record(3) + 44, -2); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: sector 3 has a negative warp"},
      {"an amount below -1",
       changed([](HandBuiltTwx& t) { t.Put32(HandBuiltTwx::Record(1) + 28, -5); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: sector 1 has a negative Organics amount"},
      {"a percentage below -1",
       changed([](HandBuiltTwx& t) { t.Put8(HandBuiltTwx::Record(1) + 38, -100); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: sector 1 has a negative percentage"},
      {"fighters below -1",
       changed([](HandBuiltTwx& t) { t.Put32(HandBuiltTwx::Record(2) + 8, -3); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: sector 2 has a negative fighter count"},
      {"mines below -1",
       changed([](HandBuiltTwx& t) { t.Put16(HandBuiltTwx::Record(2) + 16, -7); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: sector 2 has a negative armid mine count"},
      {"a time before 1970",
       changed([](HandBuiltTwx& t) { t.Put32(HandBuiltTwx::Record(4) + 4, -86400); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: sector 4 has a negative update time"},
      {"a port report time before 1970",
       changed([](HandBuiltTwx& t) { t.Put32(HandBuiltTwx::Record(1) + 64, -1); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: sector 1 has a negative port report time"},
      {"a negative info byte",
       changed([](HandBuiltTwx& t) { t.Put8(HandBuiltTwx::Record(4), -1); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: sector 4 has a negative port type"},
      {"a warp count below -1",
       changed([](HandBuiltTwx& t) { t.Put8(HandBuiltTwx::Record(4) + 39, -2); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: sector 4 has a negative warp count"},
      {"a creation time before 1970", changed([](HandBuiltTwx& t) { t.Put32(4, -1); }), 4,
       TwxRefusal::kNegative, ".TWX file refused: the header has a negative creation time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TwxRead read = ReadTwxFile(c.bytes(), c.game_sectors);
    EXPECT_EQ(read.refusal, c.refusal);
    EXPECT_EQ(TwxRefusalText(read), c.message);
    // A refused file hands back no sectors, so a caller that overlooks the refusal cannot merge a
    // part of it.
    EXPECT_TRUE(read.file.sectors.empty());
  }
}

TEST(TwxFileTest, WhatReadersTakeAsUnknownOrDoNotRelyOn) {
  struct Case {
    const char* what;
    std::function<void(HandBuiltTwx&)> change;
    int stardock;
  };
  const Case cases[] = {
      {"Stardock from the header", [](HandBuiltTwx&) {}, 2},
      {"a header Stardock of 0 gives the sector of info 9", [](HandBuiltTwx& t) { t.Put32(16, 0); },
       2},
      {"65535 is unknown too", [](HandBuiltTwx& t) { t.Put32(16, 65535); }, 2},
      {"no info 9 and no header sector: none",
       [](HandBuiltTwx& t) {
         // Both sources have to go, the header's sector and the record with info 9, before the
         // answer is 0 for none.
         t.Put32(16, -1);
         t.Put8(HandBuiltTwx::Record(2), 10);
       },
       0},
      {"another magic is read all the same", [](HandBuiltTwx& t) { t.Put8(0, 'X'); }, 2},
      {"a warp count short of the warps: every nonzero place counts",
       [](HandBuiltTwx& t) { t.Put8(HandBuiltTwx::Record(3) + 39, 1); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandBuiltTwx twx = FourSectors();
    c.change(twx);
    const TwxRead read = ReadTwxFile(twx.Sealed(), 4);
    ASSERT_EQ(read.refusal, TwxRefusal::kNone) << TwxRefusalText(read);
    EXPECT_EQ(TwxStardock(read.file), c.stardock);
    // Sector 3's third warp must be there in every case; in the last one the count byte says 1,
    // and a reader that obeyed it would stop after the first.
    EXPECT_EQ(read.file.sectors[2].warps[2], 4);
  }
}

TEST(TwxFileTest, AFileIsRecognisedByItsHeader) {
  const std::string sealed = FourSectors().Sealed();
  std::string no_magic = sealed;
  // One wrong letter spoils the magic and leaves the length and the sector count as they were, so
  // the two ways of recognition can be tested apart.
  no_magic[0] = 'x';
  EXPECT_TRUE(LooksLikeTwxFile(sealed));
  EXPECT_TRUE(LooksLikeTwxFile(no_magic));             // by its length
  // Eight bytes are recognised although ReadTwxFile would refuse them as too short: this only
  // tells the kind of file, not whether it can be read.
  EXPECT_TRUE(LooksLikeTwxFile(sealed.substr(0, 8)));  // by its magic
  EXPECT_FALSE(LooksLikeTwxFile(no_magic.substr(0, 300)));
  EXPECT_FALSE(LooksLikeTwxFile("   1    2    3\r\n   2    1\r\n"));
  // 352 blanks are as long as a file of one sector, yet the sector count they spell is not 1. A
  // fitting length alone is not enough.
  EXPECT_FALSE(LooksLikeTwxFile(std::string(256 + 96, ' ')));
}

}  // namespace
}  // namespace kz
