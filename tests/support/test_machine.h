#pragma once
// A machine for tests, benchmarks and fuzz targets: virtual clock, no window,
// silent devices, no port, the given directory for files (and for the
// installed resources). Header-only, so bench/ and fuzz/ use it without the
// test support library.

#include <filesystem>
#include <memory>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace kz {

inline std::unique_ptr<Machine> MakeTestMachine(const std::filesystem::path& directory) {
  auto machine = std::make_unique<Machine>(std::make_unique<VirtualClock>(),
                                           std::make_unique<HeadlessHost>(), Dos(directory));
  machine->data_dir = directory;
  return machine;
}

}  // namespace kz
