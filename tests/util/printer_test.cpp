#include <gtest/gtest.h>

#include <algorithm>

#include <stdlib.h>
#include <sys/stat.h>
#include <random>

#include <filesystem>
#include <string>
#include <vector>

#include "context/settings.h"
#include "platform/keyboard.h"
#include "util/printer.h"
#include "util/printer_menu.h"
#include "util/util_fixture.h"
#include "util/util_texts.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;
using Kind = PrinterDestination::Kind;

const std::string kEnter(1, keys::kEnter);

struct DestinationCase {
  const char* value;
  Kind kind;
  const char* name;
};

TEST(ParsePrinterDestination, SettingValues) {
  // The tilde case expands through HOME, so it is pinned to a known folder before parsing.
  setenv("HOME", "/home/player", 1);
  const std::vector<DestinationCase> cases = {
      {"", Kind::kDefaultQueue, ""},
      {"lp", Kind::kDefaultQueue, ""},
      {" lp ", Kind::kDefaultQueue, ""},
      {"office", Kind::kQueue, "office"},
      {"file:out.txt", Kind::kFile, "out.txt"},
      {"file:/var/spool/kz.txt", Kind::kFile, "/var/spool/kz.txt"},
      {"file:~/printed.txt", Kind::kFile, "/home/player/printed.txt"},
      {"file:", Kind::kInvalid, ""},
      // A queue name must not turn into an option of lp, nor into two words.
      {"-o", Kind::kInvalid, "-o"},
      {"two words", Kind::kInvalid, "two words"},
  };
  for (const DestinationCase& c : cases) {
    const PrinterDestination destination = ParsePrinterDestination(c.value);
    EXPECT_EQ(destination.kind, c.kind) << c.value;
    EXPECT_EQ(destination.name, c.name) << c.value;
  }
}

// A file read in pieces prints as the same text as the file read whole,
// lines across the pieces' edges included, in pieces of bounded size.
TEST(PrintedText, AFileReadInPiecesPrintsTheSameText) {
  test::TempDir dir;
  std::mt19937 random(77);
  // Half of the alphabet is line-end characters, so lone CRs, lone LFs and CR LF pairs turn up
  // often, and some are likely to fall on a piece's edge.
  const std::string alphabet = "ab\r\n";
  // The longest input is more than twice the 262144-byte bound on a piece.
  for (size_t length : {size_t{0}, size_t{1}, size_t{5000}, size_t{200000}, size_t{700001}}) {
    std::string contents;
    for (size_t i = 0; i < length; ++i)
      contents += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
    dir.Write("f.txt", contents);
    const std::optional<PrintPieces> pieces = PrintedFileText(dir.path() / "f.txt");
    ASSERT_TRUE(pieces.has_value());
    std::string printed;
    size_t largest = 0;
    // An empty piece marks the end. Even the empty file gives one piece first, since its printed
    // text is a single CR LF.
    for (std::string piece; !(piece = (*pieces)()).empty();) {
      largest = std::max(largest, piece.size());
      printed += piece;
    }
    EXPECT_EQ(printed, PrintedText(contents)) << length;
    EXPECT_LT(largest, 256u << 10) << length;
  }
  EXPECT_FALSE(PrintedFileText(dir.path() / "missing.txt").has_value());
}

TEST(PrintedText, EveryLineEndsInCrLfAndAnEmptyLineFollows) {
  // The unfinished last line gets a line end of its own, and only then comes the empty line.
  EXPECT_EQ(PrintedText("one\ntwo\r\nthree"), "one\r\ntwo\r\nthree\r\n\r\n");
  EXPECT_EQ(PrintedText(""), "\r\n");
}

class PrinterMenuTest : public UtilFixture {
 protected:
  PrinterMenuTest()
      : UtilFixture(
            {std::string(util_text::kPrinterNotReady), std::string(util_text::kFileNotFound)}) {
    // One line ends in LF and the other in CR LF, so the expected output also shows that line ends
    // are made alike.
    dir_.Write("LIST.TXT", "Sector 1\nSector 2\r\n");
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    old_path_ = getenv("PATH") ? getenv("PATH") : "";
  }
  ~PrinterMenuTest() override { setenv("PATH", old_path_.c_str(), 1); }

  // Queues all keys before the menu starts, one string per key: "list.txt" gives eight characters
  // and its Enter, then the closing Enter makes ten.
  void Print(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    for (const std::string& name : names) {
      for (char c : name) keys.emplace_back(1, c);
      keys.push_back(kEnter);
    }
    keys.push_back(kEnter);  // the empty name ends the menu
    Type(keys);
    PrinterMenu(program());
  }

  // The value is the text of the settings, which may hold lines for both ports; the port chooses
  // the one that counts.
  void SetPrinter(const std::string& port, const std::string& value) {
    program().config.PrinterPort = port;
    program().settings = ParseSettings(value);
  }

  // Puts stand-ins for lpstat and lp first on the PATH (or, with
  // installed false, an empty folder instead of the PATH): lpstat knows
  // the queue "office", which is the default and accepts jobs when
  // accepting is true; lp keeps its arguments and its input.
  void FakePrintService(bool installed, bool accepting) {
    const fs::path bin = dir_.path() / "bin";
    fs::create_directories(bin);
    if (installed) {
      const std::string state = accepting ? "accepting" : "not accepting";
      WriteScript(bin / "lpstat",
                  "case \"$1\" in\n"
                  "-d) echo 'system default destination: office';;\n"
                  "-a) if [ \"$2\" = office ]; then echo \"office " +
                      state +
                      " requests since Jan 1\"; else\n"
                      "  echo \"lpstat: Invalid destination name in list \\\"$2\\\".\" >&2; "
                      "exit 1; fi;;\n"
                      "esac\n");
      // The shell's > empties both files at each call, so they describe the last job only.
      WriteScript(bin / "lp", "echo \"$@\" > '" + (dir_.path() / "lp-args").string() +
                                  "'\ncat > '" + (dir_.path() / "spool").string() + "'\n");
      // The old PATH stays behind the folder because the lp script needs cat. Starting from the
      // saved value keeps repeated calls from piling up folders.
      setenv("PATH", (bin.string() + ":" + old_path_).c_str(), 1);
    } else {
      setenv("PATH", bin.c_str(), 1);
    }
  }

  // ASSERT_NE returns from the function it stands in, so this one must return void.
  static void WriteScript(const fs::path& path, const std::string& body) {
    FILE* file = fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs(("#!/bin/sh\n" + body).c_str(), file);
    fclose(file);
    // A file made by fopen is not executable, and the search along PATH would not run it.
    chmod(path.c_str(), 0755);
  }

  std::string old_path_;
};

// Both spellings find LIST.TXT, and the second job is added behind the first instead of replacing
// it.
TEST_F(PrinterMenuTest, PrintingToAFileAddsEachJob) {
  SetPrinter("LPT1", "lpt1 = file:printed.txt\nlpt2 = file:other.txt\n");
  Print({"list.txt", "LIST.TXT"});
  EXPECT_EQ(dir_.Read("printed.txt"), "Sector 1\r\nSector 2\r\n\r\nSector 1\r\nSector 2\r\n\r\n");
  EXPECT_FALSE(dir_.Exists("other.txt"));
  EXPECT_TRUE(host_->seen.empty());
  EXPECT_TRUE(DatabaseLoaded());
}

TEST_F(PrinterMenuTest, LptTwoHasItsOwnDestination) {
  SetPrinter("LPT2", "lpt1 = file:printed.txt\nlpt2 = file:other.txt\n");
  Print({"list.txt"});
  EXPECT_EQ(dir_.Read("other.txt"), "Sector 1\r\nSector 2\r\n\r\n");
  EXPECT_FALSE(dir_.Exists("printed.txt"));
}

TEST_F(PrinterMenuTest, AFileDestinationInAMissingFolderIsNotReady) {
  SetPrinter("LPT1", "lpt1 = file:no-such-folder/printed.txt\n");
  Print({"list.txt"});
  EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(util_text::kPrinterNotReady)});
  EXPECT_FALSE(fs::exists(dir_.path() / "no-such-folder"));
}

// Both names are typed into one menu run, so the printed file proves that the menu went on after
// the alert.
TEST_F(PrinterMenuTest, AMissingFileIsNotFoundAndTheMenuAsksAgain) {
  SetPrinter("LPT1", "lpt1 = file:printed.txt\n");
  Print({"nothing.txt", "list.txt"});
  EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(util_text::kFileNotFound)});
  EXPECT_EQ(dir_.Read("printed.txt"), "Sector 1\r\nSector 2\r\n\r\n");
}

TEST_F(PrinterMenuTest, AQueueThatAcceptsJobsGetsThemThroughLp) {
  FakePrintService(true, true);
  SetPrinter("LPT1", "lpt1 = office\n");
  Print({"list.txt"});
  EXPECT_TRUE(host_->seen.empty());
  // A named queue is handed to lp with -d.
  EXPECT_EQ(dir_.Read("lp-args"), "-s -d office\n");
  EXPECT_EQ(dir_.Read("spool"), "Sector 1\r\nSector 2\r\n\r\n");
}

TEST_F(PrinterMenuTest, TheDefaultQueueIsAskedOfLpstat) {
  FakePrintService(true, true);
  SetPrinter("LPT1", "");  // no setting: the default queue
  Print({"list.txt"});
  EXPECT_TRUE(host_->seen.empty());
  // Without a queue name lp gets no -d, even though lpstat names office as the default.
  EXPECT_EQ(dir_.Read("lp-args"), "-s\n");
  EXPECT_EQ(dir_.Read("spool"), "Sector 1\r\nSector 2\r\n\r\n");
}

TEST_F(PrinterMenuTest, AnUnavailableQueueIsNotReadyAndNothingIsSent) {
  struct Case {
    const char* name;
    bool installed;
    bool accepting;
    const char* setting;
  };
  for (const Case& c : {Case{"queue that does not exist", true, true, "lpt1 = basement\n"},
                        Case{"queue that does not accept jobs", true, false, "lpt1 = office\n"},
                        Case{"no lp installed", false, false, "lpt1 = lp\n"}}) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so an alert left from the case before would make the list one
    // too long.
    host_->seen.clear();
    FakePrintService(c.installed, c.accepting);
    SetPrinter("LPT1", c.setting);
    Print({"list.txt"});
    EXPECT_EQ(host_->seen, std::vector<std::string>{std::string(util_text::kPrinterNotReady)});
    EXPECT_FALSE(dir_.Exists("lp-args"));
    EXPECT_FALSE(dir_.Exists("spool"));
  }
}

}  // namespace
}  // namespace kz::test
