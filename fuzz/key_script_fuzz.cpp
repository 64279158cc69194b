// The key-script parser (--keys, --keys-file): any text either parses into
// steps or is refused with std::invalid_argument; nothing else may happen.
// A script that parses must give only steps the notation can make.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    const auto steps = kz::ParseKeyScript(input);
    // Every step comes from at least one byte of the script.
    if (steps.size() > size) std::abort();
    for (const kz::ScriptStep& step : steps) {
      if (step.kind == kz::ScriptStep::Kind::kKey && step.key.empty()) std::abort();
      if (step.kind == kz::ScriptStep::Kind::kWait && step.ticks < 0) std::abort();
    }
  } catch (const std::invalid_argument&) {
    // Refused, with the bad token named.
  }
  return 0;
}
