#pragma once
// The program's random numbers: uniform in [0, 1), seeded from the time of day
// at start-up (tests seed it explicitly).

#include <array>
#include <cmath>
#include <cstdint>

namespace kz {

// The 32-bit Mersenne Twister (MT19937): for a seed, the numbers of
// std::mt19937. The program's own copy keeps its 624 words as 32-bit values
// and renews them in a loop the compiler can run several words at a time,
// since the terminal draws a few dozen numbers for every line it scrolls.
class Mt19937 {
 public:
  using result_type = uint32_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xFFFFFFFFu; }

  explicit Mt19937(uint32_t seed = 5489u) { Seed(seed); }
  void Seed(uint32_t seed);
  result_type operator()() {
    if (next_ == kWords) Renew();
    uint32_t y = words_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }

 private:
  static constexpr int kWords = 624;
  void Renew();
  std::array<uint32_t, kWords> words_{};
  int next_ = kWords;
};

struct Random {
  Mt19937 engine{12345};
  void Seed(uint32_t seed) { engine.Seed(seed); }
  // Two draws make the 53 bits of a double, the first the low part:
  // std::uniform_real_distribution<double>(0, 1) over the same generator
  // gives exactly these numbers. A sum that rounds up to 2^64 gives the
  // largest double below 1.
  double Next() {
    const double low = engine();
    const double high = engine();
    const double value = (low + high * 4294967296.0) / 18446744073709551616.0;
    return value < 1.0 ? value : std::nextafter(1.0, 0.0);
  }
  // INT(Next() * n): 0 .. n - 1.
  int Below(int n) { return static_cast<int>(Next() * n); }
};

}  // namespace kz
