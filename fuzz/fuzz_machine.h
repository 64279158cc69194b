#pragma once
// One machine for every input of a fuzz target: building one (two display
// pages and the devices) costs more than most inputs, and nothing the code
// under test does depends on what an earlier input left on the screen. Each
// input gets a fresh line and an empty keyboard.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/serial.h"

namespace fuzz_support {

// The targets' lines answer in the caller's own thread, so an idle wait has
// nobody to wait for: it returns at once (the virtual clock still moves on).
class NoWaitHost : public kz::HeadlessHost {
 public:
  void WaitEvent(int) override {}
};

}  // namespace fuzz_support

// The target's own directory for this process, in memory where the system
// offers it, since the program's saves wait for the disk. Each process
// (each worker, each fork job) has its own, named after the target and the
// process; it is removed when the process ends, and a process that starts
// first removes those of the target's processes that ended without removing
// their own (killed at a timeout or a crash), so a long campaign leaves
// nothing behind.
inline const std::filesystem::path& FuzzWorkDirectory(const std::string& name) {
  struct Directory {
    std::filesystem::path path;
    ~Directory() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Directory directory = [&name] {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const std::string prefix = name + "_";
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
      const std::string entry_name = entry.path().filename().string();
      if (entry_name.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string number = entry_name.substr(prefix.size());
      if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
      const pid_t owner = static_cast<pid_t>(std::stol(number));
      if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) {
        std::error_code remove_ec;
        std::filesystem::remove_all(entry.path(), remove_ec);
      }
    }
    Directory made{root / (prefix + std::to_string(::getpid()))};
    std::filesystem::remove_all(made.path, ec);
    std::filesystem::create_directories(made.path);
    return made;
  }();
  return directory.path;
}

inline kz::Machine& FuzzMachine(const std::filesystem::path& directory,
                                std::unique_ptr<kz::SerialLine> line) {
  static const std::unique_ptr<kz::Machine> machine = [&directory] {
    auto made = std::make_unique<kz::Machine>(std::make_unique<kz::VirtualClock>(),
                                              std::make_unique<fuzz_support::NoWaitHost>(),
                                              kz::Dos(directory));
    made->data_dir = directory;
    return made;
  }();
  machine->keyboard.Clear();
  machine->SetSerial(std::move(line));
  return *machine;
}
