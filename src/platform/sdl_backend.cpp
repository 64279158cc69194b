#include "platform/sdl_backend.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace kz {

namespace {

constexpr const char* kModuleName = "kzview-sdl.so";

// The folder of the running program.
std::filesystem::path ProgramDir() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace

const SdlBackend* LoadSdlBackend(std::string& error) {
  const std::filesystem::path dir = ProgramDir();
  if (dir.empty()) {
    error = "cannot find the program's folder for " + std::string(kModuleName);
    return nullptr;
  }
  // Beside the program (a build), or in the library folder of an install.
  std::string reasons;
  for (const std::filesystem::path& path :
       {dir / kModuleName, dir.parent_path() / "lib" / "kzview" / kModuleName}) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) continue;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = ::dlerror();
      reasons += (reasons.empty() ? "" : "; ") + std::string(why != nullptr ? why : path.string());
      continue;
    }
    // The module stays loaded for the rest of the run: its objects are in use
    // up to the exit.
    auto entry = reinterpret_cast<SdlBackendEntry>(::dlsym(module, kSdlBackendEntry));
    const SdlBackend* backend = entry != nullptr ? entry(kSdlBackendVersion) : nullptr;
    if (backend != nullptr) return backend;
    reasons +=
        (reasons.empty() ? "" : "; ") + path.string() + " is not this program's window module";
  }
  error =
      reasons.empty() ? std::string(kModuleName) + " not found beside " + dir.string() : reasons;
  return nullptr;
}

}  // namespace kz
