#pragma once
// A small deterministic generator (SplitMix64). The standard distributions
// differ between library implementations, so the universe draws its numbers
// from this alone and is the same on every build for the same seed.

#include <cstdint>

namespace kz::practice {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A number in lo..hi (both included); lo when hi < lo.
  int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(Next() % span);
  }

  // True with the chance percent / 100.
  bool Chance(int percent) { return Range(1, 100) <= percent; }

 private:
  std::uint64_t state_;
};

}  // namespace kz::practice
