// The .twx exchange file's bytes: the header and sector record layouts, the
// checksum, and every reason a file is refused.

#include "universe/twx_file.h"

#include <string>

#include "universe/universe_texts.h"

namespace kz {

namespace {

namespace text = universe_text;

// Header offsets.
constexpr size_t kCreatedAt = 4;
constexpr size_t kVersionAt = 8;
constexpr size_t kSectorCountAt = 12;
constexpr size_t kStardockAt = 16;
constexpr size_t kClassZeroAt = 20;  // three int32
// A multiple of four, which TwxChecksum relies on: it steps through the bytes four at a time and
// leaves out the group that starts exactly here.
constexpr size_t kChecksumAt = 32;

// Sector record offsets.
constexpr size_t kInfoAt = 0;
constexpr size_t kHazardAt = 1;
constexpr size_t kUpdateTimeAt = 4;
constexpr size_t kFightersAt = 8;
// The two filler fields are written as -1 and never read back; ReadSector passes over them.
constexpr size_t kFighterFillerAt = 12;
constexpr size_t kFighterTypeAt = 14;
constexpr size_t kAnomalyAt = 15;
constexpr size_t kArmidAt = 16;
constexpr size_t kArmidFillerAt = 18;
constexpr size_t kLimpetAt = 20;
constexpr size_t kLimpetFillerAt = 22;
constexpr size_t kAmountsAt = 24;   // three int32
// The percentages take bytes 36 to 38 and the warp count byte 39, so the warps start at 40 and
// their six values end where the port time begins, at 64.
constexpr size_t kPercentsAt = 36;  // three int8
constexpr size_t kWarpCountAt = 39;
constexpr size_t kWarpsAt = 40;  // six int32
constexpr size_t kPortTimeAt = 64;
// The last field, ending at byte 72. kTwxRecordSize must be no smaller, or a record's end would
// run into the next one, and the last record's past the buffer.
constexpr size_t kDensityAt = 68;

// Puts numbers into a buffer high byte first, whatever the machine's own byte order. Nothing is
// bounds-checked, so the string must already have its full length. Values are cut to the width of
// the field: -1 becomes ff, ffff or ffffffff, and a number too large for its field loses its high
// bits.
class Writer {
 public:
  explicit Writer(std::string& bytes) : bytes_(bytes) {}
  void Int8(size_t at, int value) { bytes_[at] = static_cast<char>(static_cast<uint8_t>(value)); }
  void Int16(size_t at, int value) {
    const auto v = static_cast<uint16_t>(value);
    Int8(at, v >> 8);
    Int8(at + 1, v & 0xff);
  }
  void Int32(size_t at, int64_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) Int8(at + i, static_cast<int>((v >> (24 - 8 * i)) & 0xff));
  }

 private:
  std::string& bytes_;
};

// The counterpart of Writer: high byte first, with the result taken as signed, so ff ff reads as
// -1. It only views the bytes, which must outlive it, and callers check the length before reading.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // The cast to unsigned matters where char is signed: a byte of ff would otherwise widen to -1
  // and overwrite the higher bits when Int16 and Int32 put the bytes together.
  uint8_t Byte(size_t at) const { return static_cast<uint8_t>(bytes_[at]); }
  int Int8(size_t at) const { return static_cast<int8_t>(Byte(at)); }
  int Int16(size_t at) const {
    return static_cast<int16_t>(static_cast<uint16_t>(Byte(at) << 8 | Byte(at + 1)));
  }
  int32_t Int32(size_t at) const {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | Byte(at + i);
    return static_cast<int32_t>(v);
  }

 private:
  std::string_view bytes_;
};

int WarpCount(const TwxSector& sector) {
  int count = 0;
  for (int32_t warp : sector.warps)
    if (warp != 0) ++count;
  return count;
}

// Fills one record starting at `at`. Bytes 2 and 3 and the unused warp places are not written
// here; they are zero because TwxFileBytes starts from a zero-filled string.
void WriteSector(Writer& out, size_t at, const TwxSector& s) {
  out.Int8(at + kInfoAt, s.info);
  out.Int8(at + kHazardAt, s.nav_hazard);
  out.Int32(at + kUpdateTimeAt, s.update_time);
  out.Int32(at + kFightersAt, s.fighters);
  out.Int16(at + kFighterFillerAt, -1);
  out.Int8(at + kFighterTypeAt, s.fighter_type);
  out.Int8(at + kAnomalyAt, s.anomaly);
  out.Int16(at + kArmidAt, s.armid_mines);
  out.Int16(at + kArmidFillerAt, -1);
  out.Int16(at + kLimpetAt, s.limpet_mines);
  out.Int16(at + kLimpetFillerAt, -1);
  for (size_t p = 0; p < 3; ++p) {
    out.Int32(at + kAmountsAt + 4 * p, s.amounts[p]);
    out.Int8(at + kPercentsAt + p, s.percents[p]);
  }
  const int count = WarpCount(s);
  // A sector without warps is stored with a count of -1 rather than 0; CheckSector accepts both.
  out.Int8(at + kWarpCountAt, count == 0 ? -1 : count);
  // The nonzero warps first, whatever places they were given.
  size_t slot = 0;
  // Warps {0, 12, 0, 7, 0, 0} are stored as 12, 7 and four zeros, with a count of 2.
  for (int32_t warp : s.warps)
    if (warp != 0) out.Int32(at + kWarpsAt + 4 * slot++, warp);
  out.Int32(at + kPortTimeAt, s.port_time);
  out.Int32(at + kDensityAt, s.density);
}

// What CheckSector found; ReadTwxFile copies it into its result and adds the sector number, which
// is not known here.
struct Refusal {
  TwxRefusal refusal = TwxRefusal::kNone;
  std::string_view field;
  int64_t value = 0;
};

// The checks of one record's numbers; the first that fails.
Refusal CheckSector(const Reader& in, size_t at) {
  const int warp_count = in.Int8(at + kWarpCountAt);
  // Tested before the table below so that a count such as 7 gets its own message. A count below -1
  // is left to the table, as a negative number.
  if (warp_count > kTwxWarps) return {TwxRefusal::kWarpCount, "", warp_count};

  struct Field {
    std::string_view name;
    int64_t value;
    int64_t lowest;
  };
  // The order decides which field is named when several are bad. A lowest of -1 lets that one
  // negative value through; where it is 0, as for the times, -1 is refused too.
  const Field fields[] = {
      {text::kTwxFieldInfo, in.Int8(at + kInfoAt), 0},
      {text::kTwxFieldHazard, in.Int8(at + kHazardAt), -1},
      {text::kTwxFieldUpdateTime, in.Int32(at + kUpdateTimeAt), 0},
      {text::kTwxFieldFighters, in.Int32(at + kFightersAt), -1},
      {text::kTwxFieldArmid, in.Int16(at + kArmidAt), -1},
      {text::kTwxFieldLimpet, in.Int16(at + kLimpetAt), -1},
      {text::kTwxFieldOre, in.Int32(at + kAmountsAt), -1},
      {text::kTwxFieldOrganics, in.Int32(at + kAmountsAt + 4), -1},
      {text::kTwxFieldEquipment, in.Int32(at + kAmountsAt + 8), -1},
      {text::kTwxFieldPercent, in.Int8(at + kPercentsAt), -1},
      {text::kTwxFieldPercent, in.Int8(at + kPercentsAt + 1), -1},
      {text::kTwxFieldPercent, in.Int8(at + kPercentsAt + 2), -1},
      {text::kTwxFieldWarpCount, warp_count, -1},
      {text::kTwxFieldPortTime, in.Int32(at + kPortTimeAt), 0},
      {text::kTwxFieldDensity, in.Int32(at + kDensityAt), -1},
  };
  for (const Field& field : fields)
    if (field.value < field.lowest) return {TwxRefusal::kNegative, field.name, field.value};
  for (size_t w = 0; w < kTwxWarps; ++w) {
    const int32_t warp = in.Int32(at + kWarpsAt + 4 * w);
    // Only the sign is tested. A warp to a sector beyond the universe passes, and the merge skips
    // it.
    if (warp < 0) return {TwxRefusal::kNegative, text::kTwxFieldWarp, warp};
  }
  return {};
}

TwxSector ReadSector(const Reader& in, size_t at) {
  TwxSector s;
  s.info = in.Int8(at + kInfoAt);
  s.nav_hazard = in.Int8(at + kHazardAt);
  s.update_time = in.Int32(at + kUpdateTimeAt);
  s.fighters = in.Int32(at + kFightersAt);
  s.fighter_type = in.Int8(at + kFighterTypeAt);
  s.anomaly = in.Int8(at + kAnomalyAt);
  s.armid_mines = in.Int16(at + kArmidAt);
  s.limpet_mines = in.Int16(at + kLimpetAt);
  for (size_t p = 0; p < 3; ++p) {
    s.amounts[p] = in.Int32(at + kAmountsAt + 4 * p);
    s.percents[p] = in.Int8(at + kPercentsAt + p);
  }
  // The warp count is not trusted for where the warps are: every nonzero
  // place is one.
  for (size_t w = 0; w < kTwxWarps; ++w) s.warps[w] = in.Int32(at + kWarpsAt + 4 * w);
  s.port_time = in.Int32(at + kPortTimeAt);
  s.density = in.Int32(at + kDensityAt);
  return s;
}

// Worked out in 64 bits because the count may come straight from a file: a huge one must give a
// size that fails to match, not one that wrapped round to a plausible number.
int64_t ExpectedSize(int64_t sector_count) {
  return static_cast<int64_t>(kTwxHeaderSize) + static_cast<int64_t>(kTwxRecordSize) * sector_count;
}

}  // namespace

std::string TwxFileBytes(const TwxFile& file) {
  std::string bytes(static_cast<size_t>(ExpectedSize(static_cast<int64_t>(file.sectors.size()))),
                    '\0');
  Writer out(bytes);
  // Replaces as many characters as it inserts, so the length and every offset stay the same.
  bytes.replace(0, kTwxMagic.size(), kTwxMagic);
  out.Int32(kCreatedAt, file.created);
  out.Int32(kVersionAt, kTwxVersion);
  out.Int32(kSectorCountAt, static_cast<int64_t>(file.sectors.size()));
  out.Int32(kStardockAt, file.stardock);
  for (size_t i = 0; i < 3; ++i) out.Int32(kClassZeroAt + 4 * i, file.class_zero[i]);
  for (size_t i = 0; i < file.sectors.size(); ++i)
    WriteSector(out, kTwxHeaderSize + kTwxRecordSize * i, file.sectors[i]);
  // Taken last, since it covers the header fields and all the records; a field written after it
  // would make the file fail its own check.
  const std::array<uint8_t, 4> sum = TwxChecksum(bytes);
  for (size_t i = 0; i < 4; ++i) out.Int8(kChecksumAt + i, sum[i]);
  return bytes;
}

// XORs the bytes column by column: the groups 01 02 03 04 and 01 00 00 04 give 00 02 03 00. The
// checksum's own group is left out, so the result is the same before and after it is stored, and
// writer and reader can share this function.
std::array<uint8_t, 4> TwxChecksum(std::string_view bytes) {
  std::array<uint8_t, 4> sum{};
  // Bytes after the last full group of four do not count: of 10 bytes, 8 are used.
  const size_t whole = bytes.size() - bytes.size() % 4;
  for (size_t at = 0; at < whole; at += 4) {
    if (at == kChecksumAt) continue;
    for (size_t i = 0; i < 4; ++i) sum[i] ^= static_cast<uint8_t>(bytes[at + i]);
  }
  return sum;
}

// Checks from the outside in and stops at the first failure: length, version, size, checksum,
// sector count, then the numbers. Each step relies on the ones before it; no record is read until
// the size is known to match the count.
TwxRead ReadTwxFile(std::string_view bytes, int universe_size) {
  TwxRead read;
  read.game_sectors = universe_size;
  if (bytes.size() < kTwxHeaderSize) {
    read.refusal = TwxRefusal::kShort;
    read.value = static_cast<int64_t>(bytes.size());
    return read;
  }
  const Reader in(bytes);
  const int32_t version = in.Int32(kVersionAt);
  if (version != kTwxVersion) {
    read.refusal = TwxRefusal::kVersion;
    read.value = version;
    return read;
  }
  const int32_t count = in.Int32(kSectorCountAt);
  if (count < 1 || ExpectedSize(count) != static_cast<int64_t>(bytes.size())) {
    read.refusal = TwxRefusal::kSize;
    read.value = count;
    return read;
  }
  const std::array<uint8_t, 4> sum = TwxChecksum(bytes);
  for (size_t i = 0; i < 4; ++i) {
    if (sum[i] != in.Byte(kChecksumAt + i)) {
      read.refusal = TwxRefusal::kChecksum;
      return read;
    }
  }
  // Comes after the checksum, so a damaged file is reported as damaged and not as one from a game
  // of another size.
  if (count != universe_size) {
    read.refusal = TwxRefusal::kSectorCount;
    read.value = count;
    return read;
  }
  const int32_t created = in.Int32(kCreatedAt);
  if (created < 0) {
    read.refusal = TwxRefusal::kNegative;
    read.field = text::kTwxFieldCreated;
    read.value = created;
    return read;
  }
  // All records are checked before any is stored, so a refusal leaves read.file unfilled.
  for (int sector = 1; sector <= count; ++sector) {
    // Sectors count from 1 and records from 0: sector 1 lies directly behind the header.
    const size_t at = kTwxHeaderSize + kTwxRecordSize * static_cast<size_t>(sector - 1);
    const Refusal refusal = CheckSector(in, at);
    if (refusal.refusal != TwxRefusal::kNone) {
      read.refusal = refusal.refusal;
      read.field = refusal.field;
      read.value = refusal.value;
      // Set only for a fault inside a record. TwxRefusalText takes a sector of 0 to mean that the
      // negative number is in the header.
      read.sector = sector;
      return read;
    }
  }

  TwxFile& file = read.file;
  file.created = created;
  file.stardock = in.Int32(kStardockAt);
  for (size_t i = 0; i < 3; ++i) file.class_zero[i] = in.Int32(kClassZeroAt + 4 * i);
  file.sectors.reserve(static_cast<size_t>(count));
  for (int sector = 1; sector <= count; ++sector)
    file.sectors.push_back(
        ReadSector(in, kTwxHeaderSize + kTwxRecordSize * static_cast<size_t>(sector - 1)));
  return read;
}

std::string TwxRefusalText(const TwxRead& read) {
  const std::string value = std::to_string(read.value);
  const std::string refused(text::kTwxRefused);
  switch (read.refusal) {
    case TwxRefusal::kNone:
      return "";
    case TwxRefusal::kShort:
      return refused + std::string(text::kTwxShort);
    case TwxRefusal::kVersion:
      return refused + std::string(text::kTwxVersionIs) + value +
             std::string(text::kTwxOnlyVersion1);
    case TwxRefusal::kSize:
      return refused + std::string(text::kTwxBadSize);
    case TwxRefusal::kChecksum:
      return refused + std::string(text::kTwxBadChecksum);
    case TwxRefusal::kSectorCount:
      return refused + value + std::string(text::kTwxSectorsNotGames) +
             std::to_string(read.game_sectors);
    case TwxRefusal::kWarpCount:
      return refused + std::string(text::kTwxSector) + std::to_string(read.sector) +
             std::string(text::kTwxClaims) + value + std::string(text::kTwxWarpsSuffix);
    case TwxRefusal::kNegative:
      if (read.sector == 0)
        return refused + std::string(text::kTwxNegativeHeader) + std::string(read.field);
      return refused + std::string(text::kTwxSector) + std::to_string(read.sector) +
             std::string(text::kTwxNegative) + std::string(read.field);
  }
  return refused;
}

// A view shorter than 16 bytes is simply passed on whole, as substr cuts the length to what is
// there.
bool LooksLikeTwxFile(std::string_view bytes) {
  return LooksLikeTwxFile(bytes.substr(0, kSectorCountAt + 4), bytes.size());
}

// Needs only the first 16 bytes and the file's length, so a caller need not load the file to ask.
// Either the magic is there, or the length is exactly what the sector count calls for. This only
// recognises a file; ReadTwxFile decides whether it is accepted.
bool LooksLikeTwxFile(std::string_view head, uint64_t length) {
  if (head.substr(0, kTwxMagic.size()) == kTwxMagic) return true;
  if (length < kTwxHeaderSize || head.size() < kSectorCountAt + 4) return false;
  const int32_t count = Reader(head).Int32(kSectorCountAt);
  return count > 0 && static_cast<uint64_t>(ExpectedSize(count)) == length;
}

// The header's number wins when it is a sector of the file. Otherwise, as with 0 or a number past
// the last sector, the first sector with info 9 is taken: index 99 gives sector 100. 0 means none
// was found.
int TwxStardock(const TwxFile& file) {
  const auto count = static_cast<int32_t>(file.sectors.size());
  if (file.stardock >= 1 && file.stardock <= count) return file.stardock;
  for (size_t i = 0; i < file.sectors.size(); ++i)
    if (file.sectors[i].info == 9) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace kz
