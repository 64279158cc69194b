/*
 * Maps an exception to an error code by its dynamic type; a RunError supplies its own.
 */
#include "platform/run_error.h"

#include <new>

namespace kz {

int ErrorCodeOf(const std::exception& error) {
  if (auto* run_error = dynamic_cast<const RunError*>(&error)) return run_error->code();
  if (dynamic_cast<const std::bad_alloc*>(&error)) return error_code::kOutOfMemory;
  if (dynamic_cast<const std::out_of_range*>(&error)) return error_code::kArrayLimits;
  if (dynamic_cast<const std::length_error*>(&error)) return error_code::kOutOfStringSpace;
  // Everything else, a plain std::runtime_error for example, gives 255.
  return error_code::kUndetermined;
}

}  // namespace kz
