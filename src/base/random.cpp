#include "base/random.h"

namespace kz {

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperBit = 0x80000000u;

// The next value of word k from its old value, the old value of the word
// after it and the word kShift on.
inline uint32_t Twist(uint32_t word, uint32_t following, uint32_t ahead) {
  const uint32_t y = (word & kUpperBit) | (following & ~kUpperBit);
  return ahead ^ (y >> 1) ^ ((0u - (y & 1u)) & kMatrix);
}

}  // namespace

void Mt19937::Seed(uint32_t seed) {
  words_[0] = seed;
  for (int i = 1; i < kWords; ++i)
    words_[i] = 1812433253u * (words_[i - 1] ^ (words_[i - 1] >> 30)) + static_cast<uint32_t>(i);
  next_ = kWords;
}

// Word k takes the new value of word k + kShift - kWords once that one has
// been renewed, 227 words before; the loops keep to that order.
void Mt19937::Renew() {
  uint32_t* w = words_.data();
  for (int k = 0; k < kWords - kShift; ++k) w[k] = Twist(w[k], w[k + 1], w[k + kShift]);
  for (int k = kWords - kShift; k < kWords - 1; ++k)
    w[k] = Twist(w[k], w[k + 1], w[k + kShift - kWords]);
  w[kWords - 1] = Twist(w[kWords - 1], w[0], w[kShift - 1]);
  next_ = 0;
}

}  // namespace kz
