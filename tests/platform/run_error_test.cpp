/*
 * Pins the number ErrorCodeOf gives each exception: a RunError yields its own code, three standard
 * exceptions have fixed ones, and invalid_argument and a plain runtime_error fall to 255.
 */
#include "platform/run_error.h"

#include <gtest/gtest.h>

#include <new>

namespace kz {
namespace {

TEST(ErrorCodeOf, MapsExceptionsToReportCodes) {
  EXPECT_EQ(ErrorCodeOf(RunError(error_code::kDiskFull, "full")), 61);
  EXPECT_EQ(ErrorCodeOf(RunError(error_code::kBadDataFile, "bad")), 62);
  EXPECT_EQ(ErrorCodeOf(std::bad_alloc()), 7);
  EXPECT_EQ(ErrorCodeOf(std::out_of_range("index")), 9);
  EXPECT_EQ(ErrorCodeOf(std::length_error("string")), 14);
  EXPECT_EQ(ErrorCodeOf(std::invalid_argument("other")), 255);
  EXPECT_EQ(ErrorCodeOf(std::runtime_error("other")), 255);
}

}  // namespace
}  // namespace kz
