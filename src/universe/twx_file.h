#pragma once
// The .twx exchange file, in which the programs that players use with this
// game pass whole maps to each other: a 256-byte header, then one 96-byte
// record per sector (sector 1 first, every sector present), integers signed
// and big-endian, no text anywhere. Pure functions: bytes in, records out,
// and back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

inline constexpr size_t kTwxHeaderSize = 256;
inline constexpr size_t kTwxRecordSize = 96;
inline constexpr int32_t kTwxVersion = 1;
inline constexpr int kTwxWarps = 6;
inline constexpr std::string_view kTwxMagic = "TWEX";

// The info byte of a sector record: 0-9 the port's class (9 Stardock), then
// these; anything above kTwxDestroyed is a port under construction, which
// counts as no port.
inline constexpr int kTwxNoPort = 10;
inline constexpr int kTwxUnexplored = 11;
inline constexpr int kTwxDestroyed = 12;

// The fighter type byte.
inline constexpr int kTwxMercenary = 0;
inline constexpr int kTwxToll = 1;
inline constexpr int kTwxOffensive = 2;
inline constexpr int kTwxDefensive = 3;

// One sector as the record holds it. -1 is "unknown" in the figures; times
// are seconds since 1970 in the writer's local wall-clock time, 0 = never.
struct TwxSector {
  int info = kTwxUnexplored;
  int nav_hazard = 0;  // percent
  int32_t update_time = 0;
  int32_t fighters = -1;
  int fighter_type = -1;
  int anomaly = -1;
  int armid_mines = 0;
  int limpet_mines = 0;
  // Fuel Ore, Organics, Equipment.
  std::array<int32_t, 3> amounts{-1, -1, -1};
  std::array<int, 3> percents{-1, -1, -1};
  // The warps, unused places 0. The writer puts them in ascending order.
  std::array<int32_t, kTwxWarps> warps{};
  int32_t port_time = 0;
  int32_t density = -1;

  bool operator==(const TwxSector&) const = default;
};

struct TwxFile {
  int32_t created = 0;
  // As the header holds it; a value outside 1..sector count is unknown.
  int32_t stardock = -1;
  // Sol, Alpha Centauri, Rylos (writers leave them -1).
  std::array<int32_t, 3> class_zero{-1, -1, -1};
  // Sector s at index s - 1; the header's sector count is their number.
  std::vector<TwxSector> sectors;

  bool operator==(const TwxFile&) const = default;
};

// The whole file: header, records, and the checksum over both. The warp
// count of each record is the number of its nonzero warps.
std::string TwxFileBytes(const TwxFile& file);

// The exclusive-or of the file's aligned 4-byte groups, the checksum field
// (offset 32) counted as zero, as the 4 bytes stored there. A file is whole
// when its stored field equals this.
std::array<uint8_t, 4> TwxChecksum(std::string_view bytes);

// Why a file is refused; kNone for one that reads.
enum class TwxRefusal {
  kNone,
  kShort,        // shorter than its header
  kVersion,      // a version other than 1
  kSize,         // not 256 + 96 x its sector count bytes long
  kChecksum,     // its groups do not cancel
  kSectorCount,  // another number of sectors than the game's
  kWarpCount,    // a record claims more than six warps
  kNegative,     // a number below what its field can mean
};

struct TwxRead {
  TwxRefusal refusal = TwxRefusal::kNone;
  // What the refusal is about: the version or sector count found, or the
  // sector of the record (0 for the header) and the field's name.
  int64_t value = 0;
  int sector = 0;
  std::string_view field;
  int game_sectors = 0;  // the universe size the file was read for
  TwxFile file;          // only when nothing is refused
};

// Reads a file for a game of universe_size sectors. Checked in this order:
// the size of the header, the version, the size against the sector count,
// the checksum, the sector count against the game's, then every record (the
// warp count at most 6; no time below 0, no figure below -1, no warp or info
// byte below 0).
TwxRead ReadTwxFile(std::string_view bytes, int universe_size);

// The player's message for a refused file ("" for none).
std::string TwxRefusalText(const TwxRead& read);

// Whether the bytes look like this file rather than a text data file: they
// begin with "TWEX", or their length is 256 + 96 x the sector count of their
// header.
bool LooksLikeTwxFile(std::string_view bytes);
// The same from the file's first 16 bytes (or fewer) and its length, so a
// large file need not be read to be told.
bool LooksLikeTwxFile(std::string_view head, uint64_t length);

// The file's Stardock: the header's sector when it is one of the file's,
// else the first sector whose info is 9; 0 for none.
int TwxStardock(const TwxFile& file);

}  // namespace kz
