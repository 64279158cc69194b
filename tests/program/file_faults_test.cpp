// The data files under faults: the process killed in the middle of a save,
// a full file system, and names that are a directory, a link or a file the
// program may not read. Whatever happens, each file is the old one or the
// new one whole, and appends add a whole block or nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/level_scan.h"
#include "base/text.h"
#include "context/program.h"
#include "core/capture.h"
#include "core/config_file.h"
#include "logscan/log_operations.h"
#include "macro/macro_table.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/run_error.h"
#include "platform/test_line.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "universe/universe.h"
#include "util/dos_shell.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

constexpr int kUniverse = 5000;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Session {
  explicit Session(const fs::path& dir) : machine(MakeTestMachine(dir)) {
    machine->SetSerial(std::make_unique<TestLine>());
    program = std::make_unique<Program>(*machine, Options{});
    program->GameName = "GAME";
    program->config.UniverseSize = kUniverse;
    CreateSectorTable(program->universe, kUniverse);
    CreateBustedTable(program->universe, kUniverse);
    program->universe.holds_database = true;
  }
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Program> program;
};

// One file the program writes: how to put version 0 or 1 of its contents in
// the program's state and save it.
struct SavedFile {
  std::string name;
  std::function<void(Program&, int)> save;
};

std::string Warps(int sector, int version) {
  std::string warps;
  const int count = version == 0 ? 2 : 6;
  for (int k = 1; k <= count; ++k)
    warps += RightAlign(std::to_string((sector + k * 37) % kUniverse + 1), 5);
  return warps;
}

std::vector<SavedFile> SavedFiles() {
  return {
      {"GAME.SCT",
       [](Program& p, int v) {
         for (int s = 1; s <= kUniverse; ++s) StoreWarps(p.universe, s, Warps(s, v));
         SaveDatabase(p);
       }},
      {"GAME.DAT",
       [](Program& p, int v) {
         for (int s = 1; s <= kUniverse; ++s) SetBusted(p.universe, s, s % (v + 2) == 0 ? 1 : 0);
         p.universe.busted_changed = true;
         WriteBustedList(p);
       }},
      {"GAME.cfg",
       [](Program& p, int v) {
         p.vars[20] = v == 0 ? "short" : "a much longer ship password";
         p.config.UniverseSize = v == 0 ? 1000 : 5000;
         WriteConfigFile(p);
       }},
      {"kzmacros.fil",
       [](Program& p, int v) {
         for (int slot = kFirstLineSlot; slot <= kLastLineSlot; ++slot)
           p.macro.UserMacros[static_cast<size_t>(slot)] =
               std::string(static_cast<size_t>(v == 0 ? 10 : 60), static_cast<char>('a' + slot));
         EXPECT_TRUE(SaveMacroLines(p));
       }},
      {"GAME.WRP",
       [](Program& p, int v) {
         // The level scans' assembly: the routes of a level file become
         // the warp file.
         std::string level = "Level 1\r\n";
         for (int s = 1; s < (v == 0 ? 50 : 900); ++s)
           level += "]" + std::to_string(s) + " > " + std::to_string(s + 1) + "\r\n";
         p.machine.dos.ReplaceFile("GAME.LV1", level);
         AssembleWarps(p, 2);
         LoadDatabase(p, false);
         p.universe.holds_database = true;
       }},
      {"kzutil.fil",
       [](Program& p, int v) {
         UtilityList list = ReadUtilityList("");
         for (size_t k = 0; k < list.size(); ++k)
           list[k] = PadCut(std::string(v == 0 ? 3 : 70, static_cast<char>('A' + k)), 76);
         p.machine.dos.ReplaceFile("kzutil.fil", UtilityFileText(list));
       }},
  };
}

// The two versions a save may leave, made by the save itself.
std::array<std::string, 2> Versions(const SavedFile& file) {
  test::TempDir dir;
  std::array<std::string, 2> texts;
  for (int v = 0; v < 2; ++v) {
    Session session(dir.path());
    file.save(*session.program, v);
    texts[static_cast<size_t>(v)] = ReadWhole(dir.path() / file.name);
  }
  EXPECT_NE(texts[0], texts[1]);
  return texts;
}

// A child that saves the file over and over, alternating the versions, and
// reports each finished save with a byte on the pipe.
pid_t StartSaver(const fs::path& dir, const SavedFile& file, int& report) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Session session(dir);
    for (int round = 0;; ++round) {
      file.save(*session.program, round % 2);
      const char byte = 1;
      if (write(fds[1], &byte, 1) != 1) _exit(1);
    }
  }
  close(fds[1]);
  report = fds[0];
  return pid;
}

TEST(SaveKilled, EveryFileIsTheOldOrTheNewOneWhole) {
  // The kill points come from a seeded generator, so a failure repeats.
  std::mt19937 random(28);
  constexpr int kKillsPerFile = 12;
  for (const SavedFile& file : SavedFiles()) {
    SCOPED_TRACE(file.name);
    const std::array<std::string, 2> versions = Versions(file);
    test::TempDir dir;
    {
      Session session(dir.path());
      file.save(*session.program, 0);
    }
    for (int kill_number = 0; kill_number < kKillsPerFile; ++kill_number) {
      int report = -1;
      const pid_t pid = StartSaver(dir.path(), file, report);
      ASSERT_GT(pid, 0);
      // Wait for some finished saves, then let the child run on for a
      // random stretch into the next one.
      const int saves = static_cast<int>(random() % 3);
      for (int k = 0; k < saves; ++k) {
        char byte;
        ASSERT_EQ(read(report, &byte, 1), 1);
      }
      const int yields = static_cast<int>(random() % 4000);
      for (int k = 0; k < yields; ++k) sched_yield();
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      close(report);
      ASSERT_TRUE(WIFSIGNALED(status));
      const std::string now = ReadWhole(dir.path() / file.name);
      EXPECT_TRUE(now == versions[0] || now == versions[1])
          << "kill " << kill_number << ": " << now.size() << " bytes, neither version";
    }
    // A killed save leaves at most its temporary file, which no file search
    // of the program sees.
    for (const std::string& name : Dos(dir.path()).FindFiles("*.*"))
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

// The program may be killed between two bursts of the game: every line the
// capture has flushed is on disk, whole. (A kill inside the write itself is
// the kernel's to cut; the program cannot make that whole.)
TEST(SaveKilled, ACaptureHoldsWholeLinesOnly) {
  test::TempDir dir;
  std::mt19937 random(2828);
  const std::string line(200, 'x');
  size_t flushed_lines = 0;
  for (int kill_number = 0; kill_number < 12; ++kill_number) {
    int done[2];
    int go[2];
    ASSERT_EQ(pipe(done), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(done[0]);
      close(go[1]);
      Session session(dir.path());
      session.program->capture.capture_file.reset(
          std::fopen((dir.path() / "GAME.LOG").c_str(), "ab"));
      session.program->capture.capture_name = "GAME.LOG";
      for (;;) {
        WriteCaptureLine(*session.program, line);
        // As when the line goes quiet.
        FlushCaptureFiles(*session.program);
        char byte = 1;
        if (write(done[1], &byte, 1) != 1) _exit(1);
        // The next burst waits until the test lets it come.
        if (read(go[0], &byte, 1) != 1) _exit(1);
      }
    }
    close(done[1]);
    close(go[0]);
    const int lines = 1 + static_cast<int>(random() % 50);
    for (int k = 0; k < lines; ++k) {
      char byte;
      ASSERT_EQ(read(done[0], &byte, 1), 1);
      if (k + 1 < lines) {
        ASSERT_EQ(write(go[1], &byte, 1), 1);
      }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(done[0]);
    close(go[1]);
    flushed_lines += static_cast<size_t>(lines);
  }
  const std::string log = ReadWhole(dir.path() / "GAME.LOG");
  EXPECT_EQ(log.size(), flushed_lines * (line.size() + 2));
  for (size_t at = 0; at + line.size() + 2 <= log.size(); at += line.size() + 2)
    ASSERT_EQ(log.substr(at, line.size() + 2), line + "\r\n") << "at " << at;
}

// Sizes first, so a file that gained part of a block says so in one line.
void ExpectUnchanged(const fs::path& path, const std::string& old_text) {
  const std::string now = ReadWhole(path);
  EXPECT_EQ(now.size(), old_text.size()) << path.filename();
  EXPECT_TRUE(now == old_text) << path.filename();
}

// A small memory file system mounted for one test; only root may mount.
class FullDisk : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    if (mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "this system does not allow mounting a tmpfs here";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  // Fills the file system to the last byte.
  void Fill() {
    const fs::path filler = dir_.path() / ".filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(1024, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "f", 1) > 0) {
    }
    close(fd);
  }
  test::TempDir dir_;
  bool mounted_ = false;
};

TEST_F(FullDisk, ASaveFailsClearlyAndLeavesThePreviousFiles) {
  for (const SavedFile& file : SavedFiles()) {
    SCOPED_TRACE(file.name);
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove(entry.path());
    Session session(dir_.path());
    file.save(*session.program, 0);
    const std::string before = ReadWhole(dir_.path() / file.name);
    Fill();
    if (file.name == "kzmacros.fil") {
      // The macro menu keeps the edit and says the file was not saved.
      for (int slot = kFirstLineSlot; slot <= kLastLineSlot; ++slot)
        session.program->macro.UserMacros[static_cast<size_t>(slot)] = std::string(60, 'z');
      EXPECT_FALSE(SaveMacroLines(*session.program));
    } else {
      try {
        file.save(*session.program, 1);
        ADD_FAILURE() << "the save did not fail";
      } catch (const RunError& error) {
        EXPECT_EQ(error.code(), error_code::kDiskFull);
        EXPECT_NE(std::string(error.what()).find("No space left"), std::string::npos)
            << error.what();
      }
    }
    EXPECT_EQ(ReadWhole(dir_.path() / file.name), before);
    for (const std::string& name : Dos(dir_.path()).FindFiles("*.*"))
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

TEST_F(FullDisk, AnAppendAddsAWholeBlockOrNothing) {
  // The files end 96 bytes short of the file system's 4096-byte pages, so
  // an append that does not fit writes 96 bytes before the disk is full.
  const std::string old_text(4000, 'o');
  const std::string log = ReadWhole(fs::path(KZ_TEST_DATA_DIR) / "logscan" / "VOYAGE.LOG");
  const std::string block = ReadWhole(fs::path(KZ_TEST_DATA_DIR) / "logscan" / "VOYAGE.TRD");
  ASSERT_EQ(block.size(), 286u);
  std::ofstream(dir_.path() / "VOYAGE.LOG", std::ios::binary) << log;
  for (const char* name : {"VOYAGE.TRD", "GAME.LOG", "GAME.rec"})
    std::ofstream(dir_.path() / name, std::ios::binary) << old_text;
  Session session(dir_.path());
  Program& program = *session.program;
  Fill();

  // The trader scan's block.
  EXPECT_THROW(ScanTradersToFile(program, "VOYAGE.LOG", nullptr), RunError);
  ExpectUnchanged(dir_.path() / "VOYAGE.TRD", old_text);

  // A capture line.
  program.capture.capture_file.reset(std::fopen((dir_.path() / "GAME.LOG").c_str(), "ab"));
  program.capture.capture_name = "GAME.LOG";
  EXPECT_THROW(
      {
        WriteCaptureLine(program, std::string(300, 'c'));
        FlushCaptureFiles(program);
      },
      RunError);
  ExpectUnchanged(dir_.path() / "GAME.LOG", old_text);

  // A line of the flight recorder.
  program.capture.recording_file.reset(std::fopen((dir_.path() / "GAME.rec").c_str(), "ab"));
  std::string received(300, 'r');
  received += '\n';
  EXPECT_THROW(
      {
        for (char c : received) RecordByte(program, static_cast<uint8_t>(c));
        FlushCaptureFiles(program);
      },
      RunError);
  ExpectUnchanged(dir_.path() / "GAME.rec", old_text);

  // With room again, the block goes in whole.
  fs::remove(dir_.path() / ".filler");
  ScanTradersToFile(program, "VOYAGE.LOG", nullptr);
  EXPECT_EQ(ReadWhole(dir_.path() / "VOYAGE.TRD"), old_text + block);
}

// A data file's name taken by a directory, a link, or a file the program
// may not read.
class OddFile : public testing::Test {
 protected:
  OddFile() : session_(dir_.path()) {}
  test::TempDir dir_;
  Session session_;
};

TEST_F(OddFile, ADirectoryInPlaceOfAFileGivesAClearErrorAndChangesNothingElse) {
  dir_.Write("GAME.DAT", "** You Found These Planets And Ports:\r\n");
  for (const SavedFile& file : SavedFiles()) {
    SCOPED_TRACE(file.name);
    if (file.name == "GAME.DAT") continue;
    // An earlier save (the warp file's writes the sector file) may have
    // left a file of the name.
    fs::remove(dir_.path() / file.name);
    fs::create_directory(dir_.path() / file.name);
    if (file.name == "kzmacros.fil") {
      EXPECT_FALSE(SaveMacroLines(*session_.program));
    } else {
      try {
        file.save(*session_.program, 1);
        ADD_FAILURE() << "the save did not fail";
      } catch (const RunError& error) {
        EXPECT_NE(std::string(error.what()).find(file.name), std::string::npos) << error.what();
      }
    }
    EXPECT_TRUE(fs::is_directory(dir_.path() / file.name));
    EXPECT_TRUE(fs::is_empty(dir_.path() / file.name));
    fs::remove(dir_.path() / file.name);
  }
  EXPECT_EQ(dir_.Read("GAME.DAT"), "** You Found These Planets And Ports:\r\n");
  // Read as a data file, the directory is no file at all.
  fs::remove(dir_.path() / "GAME.SCT");
  fs::create_directory(dir_.path() / "GAME.SCT");
  EXPECT_NO_THROW(LoadDatabase(*session_.program, false));
  EXPECT_TRUE(fs::is_directory(dir_.path() / "GAME.SCT"));
  // Nor can a recording be written into it.
  fs::create_directory(dir_.path() / "GAME.rec");
  EXPECT_THROW(ToggleFlightRecorder(*session_.program), RunError);
  EXPECT_TRUE(fs::is_empty(dir_.path() / "GAME.rec"));
}

TEST_F(OddFile, ALinkIsFollowedAndKept) {
  test::TempDir elsewhere;
  elsewhere.Write("real.SCT", "   1    2\r\n");
  fs::create_symlink(elsewhere.path() / "real.SCT", dir_.path() / "GAME.SCT");
  SavedFiles()[0].save(*session_.program, 1);
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "GAME.SCT"));
  EXPECT_EQ(ReadWhole(elsewhere.path() / "real.SCT"), Versions(SavedFiles()[0])[1]);
}

TEST_F(OddFile, AFileThatCannotBeReadIsLeftAlone) {
  // Root reads every file, so the test reads as another user in a child.
  const std::string dat = "** You Have Been Busted At These Ports:\r\n\r\n         7\r\n";
  dir_.Write("GAME.DAT", dat);
  chmod((dir_.path() / "GAME.DAT").c_str(), 0);
  chmod(dir_.path().c_str(), 0777);
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    Session session(dir_.path());
    SetBusted(session.program->universe, 9, 1);
    session.program->universe.busted_changed = true;
    // The busted list is not written over a file it could not read.
    try {
      WriteBustedList(*session.program);
    } catch (const RunError&) {
      _exit(4);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  chmod((dir_.path() / "GAME.DAT").c_str(), 0644);
  EXPECT_EQ(dir_.Read("GAME.DAT"), dat);
}

}  // namespace
}  // namespace kz
