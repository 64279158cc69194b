// Fuzzes the reader of the .twx exchange file and the import's merges. The
// first byte chooses whether the checksum is put right before reading (so
// that the record checks and the merges are reached, not only the checksum
// refusal); the rest is the file. Whatever it holds, the reader must refuse
// it or give records that the writer turns back into the same bytes' meaning,
// and the merges must keep every warp within the universe and six a sector.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "universe/twx_exchange.h"
#include "universe/twx_file.h"
#include "universe/universe.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Small, so that most inputs of a sensible length hold a whole universe.
constexpr int kLargestUniverse = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool seal = (data[0] & 1) != 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (seal && bytes.size() >= kz::kTwxHeaderSize) {
    const std::array<uint8_t, 4> sum = kz::TwxChecksum(bytes);
    for (size_t i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>(sum[i]);
  }
  // The game's size: the header's, when it is one this target takes.
  int universe = 64;
  if (bytes.size() >= 16) {
    const int32_t count =
        static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(bytes[12])) << 24 |
                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[13])) << 16 |
                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[14])) << 8 |
                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[15])));
    if (count >= 1 && count <= kLargestUniverse) universe = count;
  }
  (void)kz::LooksLikeTwxFile(bytes);
  const kz::TwxRead read = kz::ReadTwxFile(bytes, universe);
  if (read.refusal != kz::TwxRefusal::kNone) {
    Check(!kz::TwxRefusalText(read).empty());
    Check(read.file.sectors.empty());
    return 0;
  }
  const kz::TwxFile& file = read.file;
  Check(static_cast<int>(file.sectors.size()) == universe);

  // Written again, the file reads back to the same records (the writer
  // only moves warps to the front of their places).
  kz::TwxFile again_expected = file;
  for (kz::TwxSector& sector : again_expected.sectors) {
    std::array<int32_t, kz::kTwxWarps> front{};
    size_t at = 0;
    for (int32_t warp : sector.warps)
      if (warp != 0) front[at++] = warp;
    sector.warps = front;
  }
  const std::string written = kz::TwxFileBytes(file);
  const kz::TwxRead again = kz::ReadTwxFile(written, universe);
  Check(again.refusal == kz::TwxRefusal::kNone);
  Check(again.file == again_expected);
  const int stardock = kz::TwxStardock(file);
  Check(stardock >= 0 && stardock <= universe);

  // The import's merges on a small game of its own.
  kz::UniverseTables tables;
  kz::CreateSectorTable(tables, universe);
  kz::StoreWarps(tables, 1, "    2    3");
  kz::TwxImportSummary summary;
  kz::MergeTwxWarps(tables, file, summary);
  for (int s = 1; s <= universe; ++s) {
    const kz::WarpList warps = kz::WarpsOf(tables, s);
    Check(warps.size() <= kz::kTwxWarps);
    for (int warp : warps) Check(warp >= 1 && warp <= universe);
  }
  const std::vector<std::string> game_lines = {"Commerce report",
                                               "   2 - 1200 100% - 2300  90%   3400  80%", ": "};
  const std::optional<std::string> ports =
      kz::MergeTwxPorts(game_lines, file, 1600000000, (data[0] & 2) != 0, summary);
  if (ports) {
    for (size_t at = 0; at < ports->size();) {
      const size_t end = ports->find("\r\n", at);
      Check(end != std::string::npos);
      const std::string_view line(ports->data() + at, end - at);
      // The game's own lines, or a port of the universe in the report's
      // layout.
      const bool own = std::find(game_lines.begin(), game_lines.end(), line) != game_lines.end();
      const int sector = kz::SectorAtLineStart(line);
      Check(own || (sector >= 1 && sector <= universe && line.size() == 40));
      at = end + 2;
    }
  }
  return 0;
}
