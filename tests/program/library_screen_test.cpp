// The ship's library as a player opens it with F1: its menu, the port class
// table and the icon help page, compared with stored screens that have been
// looked at; and the installed catalogues reached through it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

class LibraryScreenTest : public ::testing::Test {
 protected:
  LibraryScreenTest() {
    dir.Write("kzview.conf", "");
    dir.Write("TRADE.cfg",
              " 1  1 LPT1\r\n"
              " 2  0 Class 0 Class 9\r\n"
              " 3  2400  100 \r\n"
              "*             *             *\r\n"
              "5.5           4.5           1.2            92\r\n");
  }

  // Runs the program on the keys and returns the path of its last screen.
  std::string Run(const std::string& keys, const std::string& shot_name) {
    const std::string shot = (dir.path() / shot_name).string();
    const ProgramRun run = RunCommand(
        KzviewPath(),
        {"--headless", "--seed", "1", "--port", "0", "--settings",
         (dir.path() / "kzview.conf").string(), "--keys", keys, "--screenshot", shot, "TRADE"},
        dir.path());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return shot;
  }

  TempDir dir;
};

// The run ends while each page waits for its key, so the screenshot shows it.
TEST_F(LibraryScreenTest, TheMenuListsTheTwentyEntries) {
  const std::string shot = Run("{WAIT 9}{F1}", "library.png");
  EXPECT_EQ(ComparePngsOutsideLights(Golden("library_menu.png", shot), shot), "");
}

TEST_F(LibraryScreenTest, CShowsThePortClasses) {
  const std::string shot = Run("{WAIT 9}{F1}c", "classes.png");
  EXPECT_EQ(ComparePngsOutsideLights(Golden("library_port_classes.png", shot), shot), "");
}

TEST_F(LibraryScreenTest, HExplainsTheConsoleIcons) {
  const std::string shot = Run("{WAIT 9}{F1}h", "icons.png");
  EXPECT_EQ(ComparePngsOutsideLights(Golden("library_icon_help.png", shot), shot), "");
}

// The pages leave nothing behind: a visit through the port classes and the
// icon help ends on the same screen as one that only opened the menu.
TEST_F(LibraryScreenTest, LeavingThePagesPutsTheScreenBack) {
  const std::string plain = Run("{WAIT 9}{F1}{ENTER}", "plain.png");
  const std::string paged = Run("{WAIT 9}{F1}c{ESC}h{SPACE}q{ENTER}", "paged.png");
  const std::string menu = Run("{WAIT 9}{F1}", "menu.png");
  EXPECT_EQ(ComparePngsOutsideLights(plain, paged), "");
  EXPECT_NE(ComparePngsOutsideLights(plain, menu), "") << "Enter left the library";
}

// The catalogues are installed beside the picture file; a page of each is
// on the screen when the run ends inside the viewer.
TEST_F(LibraryScreenTest, TheInstalledCataloguesAreShown) {
  const std::string planets = Run("{WAIT 9}{F1}w", "planets.png");
  const std::string ships = Run("{WAIT 9}{F1}v", "ships.png");
  const std::string menu = Run("{WAIT 9}{F1}", "menu.png");
  EXPECT_NE(ComparePngsOutsideLights(menu, planets), "") << "a page of the planet catalogue";
  EXPECT_NE(ComparePngsOutsideLights(menu, ships), "") << "a page of the ship catalogue";
  EXPECT_NE(ComparePngsOutsideLights(planets, ships), "");
}

// Each catalogue is text in code page 437 with CR LF line ends, and every
// line fits the viewer's 76 columns.
TEST(CatalogueFileTest, TheInstalledCataloguesFitTheViewer) {
  for (const char* name : {"KZPLANET.LIB", "KZSHIP.LIB"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(KZ_BINARY_DIR) + "/data/" + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 1000u);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    size_t start = 0;
    int lines = 0;
    while (start < text.size()) {
      const size_t end = text.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
      const std::string line = text.substr(start, end - start);
      EXPECT_LE(line.size(), 76u) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos) << "a bare line feed in " << line;
      start = end + 2;
      ++lines;
    }
    EXPECT_GT(lines, 22) << "more than one page";
  }
}

}  // namespace
}  // namespace kz::test
