#pragma once
// The program's random numbers: uniform in [0, 1), seeded from the time of day
// at start-up (tests seed it explicitly).

#include <cstdint>
#include <random>

namespace kz {

struct Random {
  std::mt19937 engine{12345};
  void Seed(uint32_t seed) { engine.seed(seed); }
  double Next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
  // INT(Next() * n): 0 .. n - 1.
  int Below(int n) { return static_cast<int>(Next() * n); }
};

}  // namespace kz
