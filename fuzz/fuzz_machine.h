#pragma once
// One machine for every input of a fuzz target: building one (two display
// pages and the devices) costs more than most inputs, and nothing the code
// under test does depends on what an earlier input left on the screen. Each
// input gets a fresh line and an empty keyboard.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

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

// The target's own directory for this process, emptied at first use; in
// memory where the system offers it, since the program's saves wait for the
// disk.
inline const std::filesystem::path& FuzzWorkDirectory(const std::string& name) {
  static const std::filesystem::path directory = [&name] {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    auto path = root / (name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
  }();
  return directory;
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
