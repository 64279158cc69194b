#pragma once
// Run-time errors that end the program through the orderly exit, with the
// error code that the emergency report names.

#include <stdexcept>
#include <string>

namespace kz {

namespace error_code {
inline constexpr int kOutOfMemory = 7;
inline constexpr int kArrayLimits = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadDataFile = 62;
inline constexpr int kUndetermined = 255;
}  // namespace error_code

class RunError : public std::runtime_error {
 public:
  RunError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// The error code for any exception that reaches the error trap.
int ErrorCodeOf(const std::exception& error);

}  // namespace kz
