// The game's configuration file: its text, reading it back, the owner-only
// file and the configuration load at start-up.

#include "core/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "context/config.h"
#include "context/macro_variables.h"
#include "context/program.h"
#include "macro/macro_presets.h"
#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "universe/config_menu.h"
#include "universe/universe.h"

namespace kz {
namespace {

// The file as a game's first start writes it: every setting at its default,
// no ship settings, the standard game's percentages.
constexpr char kDefaultFile[] =
    " 1  1 LPT1\r\n"
    " 2  0 Class 0 Class 9\r\n"
    " 3  2400  1000 \r\n"
    "*             *             *\r\n"
    "5.5           4.5           1.2            92\r\n";

// The mode picks the preset percentages: %30 starts as "5.5" with 0 and as "6" with 1, so a test
// can tell a value read from a file from one left by the presets.
MacroVariables Presets(int major_bbs_mode = 0) {
  MacroVariables vars;
  StoreMacroPresets(vars, major_bbs_mode);
  return vars;
}

// The mask leaves only the nine permission bits, without the file type. A path that cannot be
// examined gives -1, which no real mode equals. Links are followed, so the answer is about their
// target.
int Permissions(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 0777);
}

TEST(ConfigFileTextTest, DefaultsAreWrittenInTheirColumns) {
  const std::string text = ConfigFileText(Configuration{}, Presets());
  EXPECT_EQ(text, kDefaultFile);
  // The columns the reader relies on, counted from 1.
  const std::string line4 = text.substr(text.find("*"), 29);
  EXPECT_EQ(line4[0], '*');
  EXPECT_EQ(line4[14], '*');
  EXPECT_EQ(line4[28], '*');
  const std::string line5 = text.substr(text.find("5.5"), 45);
  // The threshold is three characters wide and begins at index 42, the fourth zone (3 * 14). A
  // two-digit 92 therefore has a blank before it, and that blank is part of the value.
  EXPECT_EQ(line5.substr(42, 3), " 92");
}

TEST(ConfigFileTextTest, EverySettingSurvivesAWriteAndARead) {
  Configuration config;
  // Each value here differs from its default, so a setting the writer or the reader dropped would
  // show up as the default in the comparison below.
  config.PrinterPort = "LPT2";
  config.CommPort = 4;
  config.Handshaking = 3;
  config.IrqLine = 7;
  config.BaudRate = 57600;  // beyond 16 bits
  config.UniverseSize = 5000;
  config.PortAlert1 = "Class 3";
  config.PortAlert2 = "Class 8";
  config.SoundOn = 0;
  config.SpaceGraphics = 0;
  MacroVariables vars = Presets();
  vars[kShipPasswordVar] = "my secret  pass";  // 15 characters, inner blanks
  vars[kTranswarpVar] = "YES";
  vars[kPlanetScannerVar] = "NO ";
  vars[kSellPercentVar] = "12.5";
  vars[kBuyPercentVar] = "1";
  vars[kStepPercentVar] = ".5";
  vars[kPairedThresholdVar] = "100";

  const std::string text = ConfigFileText(config, vars);
  EXPECT_NE(text.find("\r\nNO            YES           my secret  pass\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n12.5          1             .5            100\r\n"), std::string::npos)
      << text;

  Configuration read;
  // Starting from the other presets keeps the reader from passing by luck. The comparison also
  // covers blanks: "NO " must come back with its third character, while "12.5" and "1" must come
  // back without the padding of their zones.
  MacroVariables read_vars = Presets(1);
  ParseConfigFile(text, read, read_vars);
  EXPECT_EQ(read.PrinterPort, "LPT2");
  EXPECT_EQ(read.CommPort, 4);
  EXPECT_EQ(read.Handshaking, 3);
  EXPECT_EQ(read.IrqLine, 7);
  EXPECT_EQ(read.BaudRate, 57600);
  EXPECT_EQ(read.UniverseSize, 5000);
  EXPECT_EQ(read.PortAlert1, "Class 3");
  EXPECT_EQ(read.PortAlert2, "Class 8");
  EXPECT_EQ(read.SoundOn, 0);
  EXPECT_EQ(read.SpaceGraphics, 0);
  for (int var : {kShipPasswordVar, kTranswarpVar, kPlanetScannerVar, kSellPercentVar,
                  kBuyPercentVar, kStepPercentVar, kPairedThresholdVar})
    EXPECT_EQ(read_vars[var], vars[var]) << "%" << var;
}

// A star stands for an empty value in the file only, so the three items keep their columns even
// when nothing is set.
TEST(ConfigFileTextTest, EmptyShipSettingsAreWrittenAsStarsAndReadBackEmpty) {
  MacroVariables vars = Presets();
  vars[kShipPasswordVar] = "";
  vars[kTranswarpVar] = "YES";
  vars[kPlanetScannerVar] = "";
  const std::string text = ConfigFileText(Configuration{}, vars);
  EXPECT_NE(text.find("\r\n*             YES           *\r\n"), std::string::npos) << text;
  // Writing leaves the variables themselves alone: a macro still sends no
  // password rather than "*".
  EXPECT_EQ(vars[kShipPasswordVar], "");

  MacroVariables read = Presets();
  // Old values are put in first, because a star has to clear a variable and not merely leave it
  // alone. The presets alone would not show the difference.
  read[kShipPasswordVar] = "old";
  read[kPlanetScannerVar] = "YES";
  Configuration config;
  ParseConfigFile(text, config, read);
  EXPECT_EQ(read[kShipPasswordVar], "");
  EXPECT_EQ(read[kTranswarpVar], "YES");
  EXPECT_EQ(read[kPlanetScannerVar], "");
}

TEST(ConfigFileReadTest, WhatAFileLacksKeepsItsValue) {
  struct Case {
    const char* name;
    std::string text;
    int comm_port;
    int universe_size;
    std::string password;
    std::string sell_percent;
    // The threshold keeps its three-character width: " 92" and " 50" carry a leading blank, "100"
    // fills the field.
    std::string threshold;
  };
  // Every case starts from a configuration with CommPort 3, size 777, the
  // password "old" and the MajorBBS presets (%30 "6").
  const Case cases[] = {
      {"four lines, written before the percentages were kept",
       " 1  1 LPT1\r\n 1  0 Class 0 Class 9\r\n 3  2400  2000 \r\n"
       "*             *             pw\r\n",
       1, 2000, "pw", "6", " 92"},
      {"four lines and a blank one after them",
       " 1  1 LPT1\r\n 1  0 Class 0 Class 9\r\n 3  2400  2000 \r\n"
       "*             *             pw\r\n\r\n",
       1, 2000, "pw", "6", " 92"},
      {"five lines with line feeds only",
       " 1  1 LPT1\n 4  0 Class 0 Class 9\n 3  2400  300 \n*             *             x\n"
       "7             4.5           1.2            50\n",
       4, 300, "x", "7", " 50"},
      {"a DOS end-of-file mark after the last line",
       " 1  1 LPT1\r\n 4  0 Class 0 Class 9\r\n 3  2400  300 \r\n"
       "*             *             x\r\n9             4.5           1.2           100\r\n\x1a",
       4, 300, "x", "9", "100"},
      {"two lines only", " 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n", 2, 777, "old", "6", " 92"},
      {"an empty file", "", 3, 777, "old", "6", " 92"},
      {"a line 3 with its last number missing", " 1  1 LPT1\r\n 2 \r\n 3  2400 \r\n", 2, 777, "old",
       "6", " 92"},
      {"a short line 4: no password", " 1  1 LPT1\r\n 2 \r\n 3  2400 \r\nYES\r\n", 2, 777, "", "6",
       " 92"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configuration config;
    // Neither 3 nor 777 is a default (those are 2 and 1000), so a reader that reset missing
    // settings instead of keeping them would fail here.
    config.CommPort = 3;
    config.UniverseSize = 777;
    MacroVariables vars = Presets(1);
    vars[kShipPasswordVar] = "old";
    ParseConfigFile(c.text, config, vars);
    EXPECT_EQ(config.CommPort, c.comm_port);
    EXPECT_EQ(config.UniverseSize, c.universe_size);
    EXPECT_EQ(vars[kShipPasswordVar], c.password);
    EXPECT_EQ(vars[kSellPercentVar], c.sell_percent);
    EXPECT_EQ(vars[kPairedThresholdVar], c.threshold);
  }
}

// The alerts are found by counting seven characters from each end of the trimmed text after the
// two numbers, so the width of the gap between them does not matter. With "Class 5" alone, the
// first seven and the last seven are the same characters.
TEST(ConfigFileReadTest, PortAlertsAreTheFirstAndLastSevenCharactersOfLineTwo) {
  struct Case {
    std::string line2;
    std::string alert1;
    std::string alert2;
  };
  const Case cases[] = {
      {" 2  0 Class 4       Class 6", "Class 4", "Class 6"},
      {" 2  0   Class 4 Class 6   ", "Class 4", "Class 6"},  // blanks around the text go
      {" 2  0 Class 5", "Class 5", "Class 5"},               // one alert serves as both
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    Configuration config;
    MacroVariables vars = Presets();
    ParseConfigFile(" 1  1 LPT1\r\n" + c.line2 + "\r\n", config, vars);
    EXPECT_EQ(config.CommPort, 2);
    EXPECT_EQ(config.Handshaking, 0);
    EXPECT_EQ(config.PortAlert1, c.alert1);
    EXPECT_EQ(config.PortAlert2, c.alert2);
  }
}

// Gives each test a game called GAME in a directory of its own, with the standard presets stored.
// Tests reach the file both through the program and directly through dir_ and CfgPath.
class ConfigFileOnDisk : public ::testing::Test {
 protected:
  ConfigFileOnDisk() : machine_(MakeTestMachine(dir_.path())), program_(*machine_, Options{}) {
    program_.GameName = "GAME";
    StoreMacroPresets(program_.vars, 0);
  }
  std::filesystem::path CfgPath() const { return dir_.path() / "GAME.cfg"; }

  // The order of these members matters: the machine is built on the directory and the program on
  // the machine, and they are destroyed in reverse.
  test::TempDir dir_;
  std::unique_ptr<Machine> machine_;
  Program program_;
};

TEST_F(ConfigFileOnDisk, TheFileHoldingThePasswordIsReadableByItsOwnerOnly) {
  program_.vars[kShipPasswordVar] = "secret";
  WriteConfigFile(program_);
  // Mode 0600 lets the owner read and write and gives the group and others nothing.
  EXPECT_EQ(Permissions(CfgPath()), 0600);
  EXPECT_NE(dir_.Read("GAME.cfg").find("secret"), std::string::npos);

  // A file others could read (an older copy) is closed to them on the next
  // write, and stays so when it is rewritten.
  std::filesystem::permissions(CfgPath(), std::filesystem::perms(0644));
  WriteConfigFile(program_);
  EXPECT_EQ(Permissions(CfgPath()), 0600);
  WriteConfigFile(program_);
  EXPECT_EQ(Permissions(CfgPath()), 0600);
}

TEST_F(ConfigFileOnDisk, TheOwnerOnlyModeIsNeverSetOnADirectoryOrThroughALink) {
  namespace fs = std::filesystem;
  for (bool link : {false, true}) {
    SCOPED_TRACE(link);
    // For a link, remove_all deletes the link itself and not the directory it points to, so each
    // pass starts from a clean name.
    fs::remove_all(CfgPath());
    fs::remove_all(dir_.path() / "shared");
    fs::create_directories(dir_.path() / "shared");
    fs::permissions(dir_.path() / "shared", fs::perms(0755));
    if (link) {
      fs::create_directory_symlink(dir_.path() / "shared", CfgPath());
    } else {
      fs::create_directories(CfgPath());
      fs::permissions(CfgPath(), fs::perms(0755));
    }
    // A directory under the file's name makes the write fail with a RunError, whether it stands
    // there itself or through a link. The 0755 checked next shows that the failed write did not
    // narrow the directory's mode on the way.
    EXPECT_THROW(WriteConfigFile(program_), RunError);
    EXPECT_EQ(Permissions(link ? dir_.path() / "shared" : CfgPath()), 0755);
  }
}

TEST_F(ConfigFileOnDisk, WrittenSettingsAreReadBack) {
  program_.config.IrqLine = 5;
  program_.vars[kSellPercentVar] = "12.5";
  WriteConfigFile(program_);
  // Settings and presets go back to 3 and "5.5" before the read, so the 5 and the "12.5" can only
  // come from the file.
  program_.config = Configuration{};
  StoreMacroPresets(program_.vars, 0);
  ReadConfigFile(program_);
  EXPECT_EQ(program_.config.IrqLine, 5);
  EXPECT_EQ(program_.vars[kSellPercentVar], "12.5");

  // Without a file nothing changes.
  std::filesystem::remove(CfgPath());
  program_.config.IrqLine = 6;
  // The 6 is neither the default nor the 5 written earlier, so it survives only if a missing file
  // leaves the configuration alone.
  ReadConfigFile(program_);
  EXPECT_EQ(program_.config.IrqLine, 6);
}

// The universe size has to be known before the busted list is stored, since it sets the table's
// length. The .cfg file here says 2000, and the list in GAME.DAT names one sector within the
// default size, one beyond it and one beyond 2000.
TEST_F(ConfigFileOnDisk, LoadStartsFromTheDefaultsAndFillsTheBustedTableForTheFileSize) {
  dir_.Write("GAME.cfg", " 0  1 LPT2\r\n 4 \r\n 5  9600  2000 \r\n");
  dir_.Write("GAME.DAT",
             "** You Found These Planets And Ports:\r\n"
             "  55   Stardock, Class 9 (Special)\r\n"
             "--------------------------------------\r\n"
             "** You Have Been Busted At These Ports:\r\n"
             "\r\n"
             "        12      1500      2001\r\n");
  // What an earlier game left behind.
  program_.config.Handshaking = 2;
  program_.config.PortAlert1 = "Class 5";
  program_.config.SpaceGraphics = 0;
  program_.vars[kStardockSectorVar] = " 999";

  LoadConfiguration(program_);
  const Configuration& config = program_.config;
  EXPECT_EQ(config.SoundOn, 0);
  EXPECT_EQ(config.PrinterPort, "LPT2");
  EXPECT_EQ(config.CommPort, 4);
  EXPECT_EQ(config.Handshaking, 0);         // the default: the file has none
  EXPECT_EQ(config.PortAlert1, "Class 0");  // likewise
  EXPECT_EQ(config.SpaceGraphics, 1);       // from the file
  EXPECT_EQ(config.IrqLine, 5);
  EXPECT_EQ(config.BaudRate, 9600);
  EXPECT_EQ(config.UniverseSize, 2000);
  // Sectors index the table directly, so sizes up to 2000 need 2001 entries, counting the unused
  // 0.
  EXPECT_EQ(program_.universe.BustedTable.size(), 2001u);
  EXPECT_TRUE(Busted(program_.universe, 12));
  EXPECT_TRUE(Busted(program_.universe, 1500));  // beyond the default 1000
  // Sector 2001 of the list lies past the end and must not be stored in the last entry instead.
  EXPECT_FALSE(Busted(program_.universe, 2000));
  // The sector is kept as the four-column text of the data file, blanks included, and replaces the
  // earlier game's " 999".
  EXPECT_EQ(program_.vars[kStardockSectorVar], "  55");
}

TEST_F(ConfigFileOnDisk, LoadWithoutAFileClearsStardockAndKeepsSpaceGraphics) {
  // A game's first start: the menu opens; Enter leaves it and writes the
  // defaults.
  program_.config.SpaceGraphics = 0;
  program_.config.CommPort = 4;
  program_.vars[kStardockSectorVar] = " 999";
  // The key is queued beforehand because the menu reads it inside LoadConfiguration. The empty
  // keyboard checked at the end shows that it was used.
  machine_->keyboard.Push("\r");
  LoadConfiguration(program_);
  EXPECT_EQ(program_.config.CommPort, 2);
  // Space graphics is the exception to the defaults: the 0 set above stays, while the port goes
  // from 4 back to 2.
  EXPECT_EQ(program_.config.SpaceGraphics, 0);
  EXPECT_EQ(program_.vars[kStardockSectorVar], "");
  EXPECT_EQ(program_.universe.BustedTable.size(), 1001u);
  EXPECT_TRUE(machine_->keyboard.empty());

  program_.config.SpaceGraphics = 1;
  WriteConfigFile(program_);
  EXPECT_EQ(dir_.Read("GAME.cfg"), kDefaultFile);
}

}  // namespace
}  // namespace kz
