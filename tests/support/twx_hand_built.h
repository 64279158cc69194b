#pragma once
// A .twx file put together byte by byte from the published layout, without
// the program's writer: the tests read it, import it and compare the
// writer's bytes with it.

#include <cstdint>
#include <string>
#include <vector>

namespace kz::test {

class HandBuiltTwx {
 public:
  // Every sector unexplored, every figure unknown, as a writer leaves them.
  explicit HandBuiltTwx(int sectors)
      : bytes_(256 + 96 * static_cast<size_t>(sectors), '\0'), sectors_(sectors) {
    bytes_.replace(0, 4, "TWEX");
    Put32(4, 0);
    Put32(8, 1);
    Put32(12, sectors);
    Put32(16, -1);
    for (size_t at : {20u, 24u, 28u}) Put32(at, -1);
    for (int s = 1; s <= sectors; ++s) {
      const size_t r = Record(s);
      Put8(r + 0, 11);
      Put32(r + 8, -1);
      Put16(r + 12, -1);
      Put8(r + 14, -1);
      Put8(r + 15, -1);
      Put16(r + 18, -1);
      Put16(r + 22, -1);
      for (size_t p = 0; p < 3; ++p) {
        Put32(r + 24 + 4 * p, -1);
        Put8(r + 36 + p, -1);
      }
      Put8(r + 39, -1);
      Put32(r + 68, -1);
    }
  }

  static size_t Record(int sector) { return 256 + 96 * static_cast<size_t>(sector - 1); }

  void Put8(size_t at, int value) { bytes_[at] = static_cast<char>(value & 0xff); }
  void Put16(size_t at, int value) {
    Put8(at, value >> 8);
    Put8(at + 1, value);
  }
  void Put32(size_t at, int64_t value) {
    for (int i = 0; i < 4; ++i)
      Put8(at + static_cast<size_t>(i), static_cast<int>(value >> (24 - 8 * i)));
  }

  // A visited sector: info, the time of its last update and its warps
  // (ascending, the count before them).
  void Sector(int sector, int info, int32_t time, const std::vector<int>& warps) {
    const size_t r = Record(sector);
    Put8(r + 0, info);
    Put32(r + 4, time);
    Put8(r + 39, warps.empty() ? -1 : static_cast<int>(warps.size()));
    for (size_t w = 0; w < warps.size(); ++w) Put32(r + 40 + 4 * w, warps[w]);
  }
  // A port's three amounts and percentages and the time of its report.
  void Port(int sector, std::vector<int> amounts, std::vector<int> percents, int32_t time) {
    const size_t r = Record(sector);
    for (size_t p = 0; p < 3; ++p) {
      Put32(r + 24 + 4 * p, amounts[p]);
      Put8(r + 36 + p, percents[p]);
    }
    Put32(r + 64, time);
  }

  // The bytes with the checksum at offset 32: every aligned 4-byte group
  // of the whole file then exclusive-ors to zero.
  std::string Sealed() const {
    std::string out = bytes_;
    unsigned char sum[4] = {0, 0, 0, 0};
    for (size_t at = 0; at + 4 <= out.size(); at += 4) {
      if (at == 32) continue;
      for (size_t i = 0; i < 4; ++i) sum[i] ^= static_cast<unsigned char>(out[at + i]);
    }
    for (size_t i = 0; i < 4; ++i) out[32 + i] = static_cast<char>(sum[i]);
    return out;
  }
  // As Sealed, but the checksum left as it stands (for a broken one).
  const std::string& Raw() const { return bytes_; }
  int sectors() const { return sectors_; }

 private:
  std::string bytes_;
  int sectors_;
};

}  // namespace kz::test
