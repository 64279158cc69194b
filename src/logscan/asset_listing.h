#pragma once
// The sector listing of assets (.AST): one 46-character line (47 in a
// 5-column game) per sector
// named in the .DAT file's sections, in ascending sector order.

#include <string>

#include "logscan/line_source.h"

namespace kz {

inline constexpr size_t kAssetSectors = 999;  // the table's 1000th entry is scratch

struct AssetListing {
  std::string text;       // the whole file, CR LF line ends
  int sectors = 0;        // sector lines written
  bool overflow = false;  // more than kAssetSectors sectors: the rest are left out
};

// The listing of a game of `sector_width`-column sectors: its keys in that
// width (every column after them one further right in a 5-column game); the
// .DAT's lines are read in either width.
AssetListing AssetListingText(LineSource& dat, int sector_width = 4);

}  // namespace kz
