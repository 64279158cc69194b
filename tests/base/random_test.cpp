// The program's generator against the standard library's MT19937: the same
// seed must give the same numbers, so stars, random choices and everything
// seeded in tests and recordings stay as they were.

#include "base/random.h"

#include <gtest/gtest.h>

#include <random>

namespace kz {
namespace {

TEST(RandomTest, DrawsWhatTheStandardGeneratorDraws) {
  for (uint32_t seed : {0u, 1u, 5489u, 12345u, 0x80000000u, 0xFFFFFFFFu}) {
    Mt19937 ours(seed);
    std::mt19937 theirs(seed);
    // Several renewals of the 624 words.
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(ours(), theirs()) << "seed " << seed << " draw " << i;
  }
}

TEST(RandomTest, NextAndBelowMatchTheStandardDistribution) {
  for (uint32_t seed : {7u, 12345u, 0xDEADBEEFu}) {
    Random random;
    random.Seed(seed);
    std::mt19937 theirs(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
      const int n = 1 + i % 997;
      if (i % 2 == 0) {
        ASSERT_EQ(random.Next(), unit(theirs)) << "seed " << seed << " draw " << i;
      } else {
        ASSERT_EQ(random.Below(n), static_cast<int>(unit(theirs) * n))
            << "seed " << seed << " draw " << i;
      }
    }
  }
}

TEST(RandomTest, TheUnseededGeneratorStartsAt12345AndReseeds) {
  Random random;
  std::mt19937 theirs(12345);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(random.Next(), unit(theirs));
  random.Seed(99);
  theirs.seed(99);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(random.Next(), unit(theirs));
}

}  // namespace
}  // namespace kz
