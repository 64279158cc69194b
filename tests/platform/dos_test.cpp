/*
 * Exercises Dos, which takes DOS-style names (letters in any case, backslashes, a drive prefix,
 * wildcards) and finds, reads, replaces, renames and deletes the files they mean. The fixture
 * gives a test its own temporary directory: files are laid out through dir, dos is called with
 * names in another case, and the result is compared with what is on the disk. Entries lists hidden
 * names too, so a temporary file left behind makes such a comparison fail. Writes that break off
 * half-way are run in a child process under a file size limit, and the parent then looks at the
 * directory.
 */
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/run_error.h"
#include "platform/screenshot.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// Every name in a directory, hidden ones included.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // directory_iterator promises no order, so the names are sorted to compare with a fixed list.
  // The order is by byte, capitals first: "GAME.NEW" comes before "game.ast".
  std::sort(names.begin(), names.end());
  return names;
}

// dir must stay declared before dos: members are built in the order of declaration, and dos is
// built from dir.path().
class DosTest : public ::testing::Test {
 protected:
  DosTest() : dos(dir.path()) {}
  test::TempDir dir;
  Dos dos;
};

TEST_F(DosTest, FileExistsMatchesAsDosDid) {
  dir.Write("kzutil.fil", "x");
  dir.Write("Game.SCT", "x");
  dir.Write("README", "x");
  dir.Write("sub/Deep.Txt", "x");
  dir.Write("one/Start.MAC", "x");
  dir.Write("hide/.secret.mac", "x");
  // A directory whose name fits *.mac, so that neither the pattern nor the exact name may report
  // it as a file.
  fs::create_directories(dir.path() / "dirs" / "folder.mac");

  struct Case {
    const char* name;
    bool exists;
  };
  // A question mark stands for exactly one character: "g?me" fits Game, but "g?e" has three places
  // for four letters. "*." asks for a name without a dot, which README meets, while "*.*" and
  // "readme.*" accept a name without one too. A hidden file is not found even by its exact name,
  // nor is a directory, and "sub/" and "X:" leave no file name to look for.
  const Case cases[] = {
      {"KZutil.FIL", true},
      {"kzutil.fil", true},
      {"KZUTIL.FIL", true},
      {"kzutil.fi", false},
      {"", false},
      {"*.sct", true},
      {"g?me.sct", true},
      {"g?e.sct", false},
      {"*.*", true},
      {"readme.*", true},
      {"*.", true},
      {"one/*.mac", true},
      {"one/*.ma", false},
      {"hide/*.mac", false},
      {"hide/.secret.mac", false},
      {"dirs/*.mac", false},
      {"dirs/folder.mac", false},
      {"SUB\\deep.txt", true},
      {"C:sub/DEEP.TXT", true},
      {"c:\\nosuch\\deep.txt", false},
      {"sub/*.t?t", true},
      {"SUB", false},
      {"sub/", false},
      {"X:", false},
  };
  for (const Case& c : cases) EXPECT_EQ(dos.FileExists(c.name), c.exists) << c.name;

  // The file on disk is sub/Deep.Txt, so the directory part and the file part both differ in case.
  std::string absolute = (dir.path() / "SUB" / "deep.TXT").string();
  EXPECT_TRUE(dos.FileExists(absolute));
  // Without its leading slash the path is relative, and a Dos placed at the root must reach the
  // same file from there.
  EXPECT_TRUE(Dos("/").FileExists(absolute.substr(1)));
}

TEST(WildcardMatch, DosPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // In "*a*a" on "banana" the first star takes "b" and the second "nan", so the last a falls on
  // the end of the name. "banan" ends in n and fails: a pattern has to use up the whole name,
  // which is also why "*.mac" refuses "x.MAC.bak".
  const Case cases[] = {
      {"*.*", "README", true},       {"*.*", "a.b", true},
      {"*.", "README", true},        {"*.", "a.b", false},
      {"A?C", "abc", true},          {"A?C", "ac", false},
      {"*.mac", "x.MAC.bak", false}, {"k*l.FIL", "KZutil.fil", true},
      {"*a*a", "banana", true},      {"*a*a", "banan", false},
      {"KZ*.*", "kzview", true},     {"?", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dos::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

TEST_F(DosTest, FindFilesListsNormalFilesInCaseBlindOrder) {
  for (const char* name :
       {"b.mac", "x.mac", "A.mac", "C.mac", "X.MAC", "a2.MAC", ".h.mac", "n.txt"}) {
    dir.Write(name, "x");
  }
  fs::create_directories(dir.path() / "d.mac");
  // "A.mac" comes before "a2.MAC" because the dot sorts before the digit 2. X.MAC and x.mac are
  // equal without case, and the capitals then go first. The hidden file, the directory d.mac and
  // n.txt are left out.
  EXPECT_EQ(dos.FindFiles("*.MAC"),
            (std::vector<std::string>{"A.mac", "a2.MAC", "b.mac", "C.mac", "X.MAC", "x.mac"}));
  EXPECT_EQ(dos.FindFiles("N.TXT"), std::vector<std::string>{"n.txt"});
  EXPECT_TRUE(dos.FindFiles("*.dat").empty());
}

TEST_F(DosTest, CreatedFileKeepsItsCaseAndIsFoundInAnyCase) {
  // This call makes the file and settles its spelling. The two after it must find it through the
  // case-blind lookup; a miss would leave a second entry in the directory.
  dos.ReplaceFile("New.Dat", "first");
  dos.ReplaceFile("NEW.DAT", "second");
  dos.AppendFile("new.dat", "+more");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"New.Dat"});
  EXPECT_EQ(dos.ReadFile("nEW.dAT"), "second+more");

  dos.AppendFile("Log.Txt", "a");
  dos.AppendFile("LOG.TXT", "b");
  EXPECT_EQ(dir.Read("Log.Txt"), "ab");
}

TEST_F(DosTest, ReplaceFileKeepsModeOfOldFile) {
  fs::path file = dir.Write("data.cfg", "old");
  // Mode 0640. The new text goes into a new file that takes the old one's place, so the mode has
  // to be carried over.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  dos.ReplaceFile("DATA.CFG", "new");
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DosTest, ReplaceFileForItsOwnerOnlySetsTheModeOnTheFileWritten) {
  const fs::path file = dir.Write("game.cfg", "old");
  fs::permissions(file, fs::perms(0644));
  // With true as the third argument the old mode is not carried over: 0644 becomes 0600.
  dos.ReplaceFile("GAME.cfg", "new", true);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
  EXPECT_EQ(dir.Read("game.cfg"), "new");
  // A name that is a directory, or a link to one, is refused; the
  // directory's mode stays as it was.
  fs::create_directories(dir.path() / "folder.cfg");
  fs::create_directories(dir.path() / "kept");
  fs::permissions(dir.path() / "folder.cfg", fs::perms(0755));
  fs::permissions(dir.path() / "kept", fs::perms(0755));
  fs::create_directory_symlink(dir.path() / "kept", dir.path() / "link.cfg");
  for (const char* name : {"folder.cfg", "link.cfg"}) {
    EXPECT_THROW(dos.ReplaceFile(name, "new", true), RunError) << name;
  }
  EXPECT_EQ(fs::status(dir.path() / "folder.cfg").permissions(), fs::perms(0755));
  // fs::status follows links, but kept is asked directly here, so a mode changed through link.cfg
  // would show.
  EXPECT_EQ(fs::status(dir.path() / "kept").permissions(), fs::perms(0755));
}

TEST_F(DosTest, StaleTemporaryFilesOfEndedProgramsAreRemoved) {
  // A process that has ended, and this one, which is still running.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  // _exit leaves at once, so the child runs none of the test program's exit handlers and does not
  // write its buffered output a second time.
  if (ended == 0) _exit(0);
  // The child must be reaped: until then its process number is still taken and it could pass for a
  // running program.
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string gone = ".kzview-" + std::to_string(ended) + "-1-0.tmp";
  const std::string running = ".kzview-" + std::to_string(getpid()) + "-1-0.tmp";
  dir.Write(gone, "password");
  dir.Write(running, "being saved");
  dir.Write("game.tmp", "not ours");
  dir.Write(".kzview-notes", "not a temporary file");
  fs::create_directories(dir.path() / "sub");
  // The name carries the number of the ended process, but it is a link and not a plain file, so
  // both the link and its target stay. That leaves one file to remove.
  fs::create_symlink(dir.path() / "game.tmp",
                     dir.path() / (".kzview-" + std::to_string(ended) + "-2-0.tmp"));
  EXPECT_EQ(dos.RemoveStaleTemporaryFiles(), 1);
  std::vector<std::string> kept = {".kzview-" + std::to_string(ended) + "-2-0.tmp", ".kzview-notes",
                                   running, "game.tmp", "sub"};
  // Where the two numbered names fall depends on the digits of the process numbers, so the
  // expected list is sorted at run time.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Entries(dir.path()), kept);
}

// A screenshot being written when the program was killed leaves its
// temporary: hidden from file searches, and removed at the next start once
// its writer has ended.
TEST_F(DosTest, AScreenshotCutShortIsRemovedAtTheNextStart) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string shot = (dir.path() / "kzview-000.png").string();
  const fs::path gone = ScreenshotTemporaryPath(shot, ended);
  const fs::path running = ScreenshotTemporaryPath(shot, getpid());
  // The temporary has to lie beside the screenshot, because the sweep below looks through the
  // directory of dos.
  EXPECT_EQ(gone.parent_path(), dir.path());
  EXPECT_EQ(gone.filename().string().front(), '.');
  EXPECT_NE(gone, running);
  for (const fs::path& temp : {gone, running}) dir.Write(temp.filename().string(), "half a PNG");
  // This holds two parts of the program together: the name made by ScreenshotTemporaryPath must be
  // one that RemoveStaleTemporaryFiles recognises, with the process number where it looks for it.
  EXPECT_EQ(dos.RemoveStaleTemporaryFiles(), 1);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{running.filename().string()});
}

// A replacement written piece by piece: the old file stays whole until the
// Commit; Abandon or the end without a Commit leaves it as it was; no
// temporary stays either way, and the old file's mode carries over.
TEST_F(DosTest, AReplacementWrittenInPiecesReplacesOnlyAtItsCommit) {
  const fs::path file = dir.Write("game.sct", "OLD");
  fs::permissions(file, fs::perms(0640));
  {
    FileReplacement replacement = dos.BeginReplace("GAME.SCT");
    // 5000 lines of 22 bytes make 110,000 bytes.
    for (int k = 0; k < 5000; ++k) replacement.Write("a line of the report\r\n");
    // size() is compared with the file on disk next, so bytes still held in memory have to be
    // written out first.
    replacement.Flush();
    EXPECT_EQ(fs::file_size(replacement.temporary()), replacement.size());
    EXPECT_EQ(dir.Read("game.sct"), "OLD");
  }
  // The block above ended without a Commit, so the destructor has dropped the temporary.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"game.sct"});
  FileReplacement abandoned = dos.BeginReplace("GAME.SCT");
  abandoned.Write("junk");
  abandoned.Abandon();
  EXPECT_EQ(dir.Read("game.sct"), "OLD");
  FileReplacement replacement = dos.BeginReplace("GAME.SCT");
  replacement.Write("NEW ");
  replacement.Write("TEXT");
  replacement.Commit();
  EXPECT_EQ(dir.Read("game.sct"), "NEW TEXT");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
  // Both replacement objects are still alive here, so it is Abandon and Commit themselves that
  // clear the temporaries, not the destructors.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"game.sct"});
}

TEST_F(DosTest, FailedReplaceLeavesOldFileAndNoTemporary) {
  dir.Write("keep.dat", "OLD");
  fs::create_directories(dir.path() / "folder");
  // In order: a directory that does not exist, a name that is a directory, no name, a drive alone,
  // and a directory with no file name after it.
  for (const char* target : {"nodir/x.dat", "folder", "", "C:", "folder\\"}) {
    try {
      dos.ReplaceFile(target, "NEW");
      ADD_FAILURE() << target << " was written";
    } catch (const RunError& error) {
      EXPECT_EQ(error.code(), error_code::kUndetermined) << target;
    }
  }
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"folder", "keep.dat"}));
  // "folder\\" leads into the directory, so a temporary could have been left there, where Entries
  // does not look.
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

// Runs replace in a child whose files may grow to 100 bytes; the wait
// status, whose exit status is 0 when replace failed with the write error,
// 1 when it failed with another, 2 when it did not fail.
template <typename Replace>
int ReplaceCutShort(Replace replace) {
  return test::RunWithFileSizeLimit(100, true, [&] {
    try {
      replace();
    } catch (const RunError& error) {
      return error.code() == error_code::kUndetermined ? 0 : 1;
    }
    return 2;
  });
}

// A write cut short by the file size limit fails half-way through the data,
// the way a full disk does.
TEST_F(DosTest, ReplaceFileCutShortKeepsOldFile) {
  dir.Write("game.sct", "OLD CONTENTS");
  // 1000 bytes against a limit of 100: the write starts and then breaks off.
  const int status = ReplaceCutShort([&] { dos.ReplaceFile("GAME.SCT", std::string(1000, 'n')); });
  // The exit status has a meaning only if the child exited by itself; one killed by a signal has
  // none.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no error, 1: wrong error code";
  EXPECT_EQ(dir.Read("game.sct"), "OLD CONTENTS");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"game.sct"});
}

// Files replaced together: both written; when one of them cannot be
// written (cut short by the file size limit, as by a full disk), neither is
// replaced and no temporary is left.
TEST_F(DosTest, ReplaceFilesReplacesAllOrNone) {
  dir.Write("game.dat", "OLD DAT");
  dir.Write("game.ast", "OLD AST");
  fs::permissions(dir.path() / "game.ast", fs::perms::owner_read | fs::perms::owner_write);
  // The first two names have old files, whose spelling stays. The third has none and is made as
  // written.
  dos.ReplaceFiles({{"GAME.DAT", "NEW DAT"}, {"GAME.AST", "NEW AST"}, {"GAME.NEW", "MADE"}});
  EXPECT_EQ(dir.Read("game.dat"), "NEW DAT");
  EXPECT_EQ(dir.Read("game.ast"), "NEW AST");
  EXPECT_EQ(fs::status(dir.path() / "game.ast").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"GAME.NEW", "game.ast", "game.dat"}));

  // The failing file is tried in both places. When the second one fails, the first is already
  // complete at 5 bytes and must still not have replaced its old file.
  for (const bool first_fails : {true, false}) {
    const std::string small = "SMALL", large(1000, 'n');
    const int status = ReplaceCutShort([&] {
      dos.ReplaceFiles(
          {{"GAME.DAT", first_fails ? large : small}, {"GAME.AST", first_fails ? small : large}});
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no error, 1: wrong error code";
    EXPECT_EQ(dir.Read("game.dat"), "NEW DAT") << first_fails;
    EXPECT_EQ(dir.Read("game.ast"), "NEW AST") << first_fails;
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"GAME.NEW", "game.ast", "game.dat"}));
  }
}

TEST_F(DosTest, ReadDeleteAndRename) {
  dir.Write("Alpha.txt", "a");
  dir.Write("beta.txt", "b");
  fs::create_directories(dir.path() / "sub");

  EXPECT_EQ(dos.ReadFile("ALPHA.TXT"), "a");
  // A missing file and a directory give nullopt, which keeps them apart from an empty file.
  EXPECT_EQ(dos.ReadFile("missing.txt"), std::nullopt);
  EXPECT_EQ(dos.ReadFile("sub"), std::nullopt);

  EXPECT_FALSE(dos.RenameFile("alpha.txt", "BETA.TXT"));  // the target exists
  // The case-blind lookup finds the file itself under the new name, and that must not count as a
  // target already there.
  EXPECT_TRUE(dos.RenameFile("alpha.txt", "ALPHA.TXT"));  // a new case of its own name
  EXPECT_TRUE(dos.RenameFile("beta.txt", "sub/Gamma.txt"));
  EXPECT_FALSE(dos.RenameFile("nothing.txt", "other.txt"));
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"ALPHA.TXT", "sub"}));
  EXPECT_EQ(dir.Read("sub/Gamma.txt"), "b");

  EXPECT_TRUE(dos.DeleteFile("SUB\\gamma.TXT"));
  // The file went with the call above, so a second delete reports false.
  EXPECT_FALSE(dos.DeleteFile("sub/gamma.txt"));
  EXPECT_FALSE(dos.DeleteFile("SUB"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "sub"));
}

TEST_F(DosTest, RunCommandRunsInItsDirectory) {
  fs::create_directories(dir.path() / "Work");
  Dos work(dir.path() / "Work");
  // The result is the command's exit status, 3, and not the raw wait status.
  EXPECT_EQ(work.RunCommand("pwd > where.txt; exit 3"), 3);
  // The path is made canonical because the shell may print it with links resolved, and the
  // temporary directory may be reached through one.
  EXPECT_EQ(dir.Read("Work/where.txt"), fs::canonical(dir.path() / "Work").string() + "\n");
  // The command itself would give 0, so -1 shows that it was not run in some other directory
  // instead.
  EXPECT_EQ(Dos(dir.path() / "missing").RunCommand("true"), -1);
}

TEST_F(DosTest, CurrentDirectoryTextIsTheAbsolutePath) {
  fs::create_directories(dir.path() / "sub");
  // "sub/.." is folded away with no slash left at the end; the root alone keeps its slash.
  EXPECT_EQ(Dos(dir.path() / "sub" / "..").CurrentDirectoryText(), dir.path().string());
  EXPECT_EQ(Dos("/").CurrentDirectoryText(), "/");
  EXPECT_GT(Dos::FreeMemoryBytes(), 0);
}

}  // namespace
}  // namespace kz
