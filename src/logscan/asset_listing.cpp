// The asset listing is built from the .DAT file alone, section by section;
// each section's lines update one field of their sector's line.

#include "logscan/asset_listing.h"

#include <map>

#include "base/text.h"
#include "logscan/columns.h"
#include "logscan/logscan_texts.h"

namespace kz {

namespace text = logscan_text;
using logscan::Find;
using logscan::Mid;
using logscan::Right;

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kAssetLineLength = 46;
constexpr char kDownArrow = 25;
constexpr char kUpArrow = 24;
constexpr size_t kArrowColumns[] = {2, 8, 13, 20, 30, 37, 43};

enum class Field { kPort, kPlanets, kShip, kFighters, kArmid, kLimpet };

struct Section {
  size_t skip;        // lines skipped after the header
  size_t key_column;  // where the sector key of a 4-column line stands
  size_t end_column;  // the end line holds end_text here
  std::string_view end_text;
  Field field;
};

constexpr Section kFoundSection{1, 1, 1, "--", Field::kPort};
constexpr Section kPlanetSection{0, 2, 2, "----", Field::kPlanets};
constexpr Section kFleetSection{1, 6, 6, "----", Field::kShip};
constexpr Section kFighterSection{1, 1, 1, "----", Field::kFighters};
constexpr Section kArmidSection{1, 1, 1, "** Y", Field::kArmid};
constexpr Section kLimpetSection{0, 1, 1, "----", Field::kLimpet};

// One sector's fields, as they stand in its asset line.
struct AssetLine {
  std::string port = " ";
  std::string planets = "  ";
  std::string ship = "        ";
  std::string fighters = "     ";
  std::string armid = "   ";
  std::string limpet = "   ";
};

// In a 5-column listing every column after the sector key is one further
// right.
std::string Separator(char arrow, int width) {
  const size_t extra = static_cast<size_t>(width) - 4;
  std::string line(kAssetLineLength + extra, '=');
  for (size_t column : kArrowColumns) line[column - 1 + (column > 2 ? extra : 0)] = arrow;
  return line;
}

std::string Header(int width) {
  std::string header(text::kAssetHeader);
  if (width == 5) header.insert(3, " ");
  return header;
}

// The sector width of a section line: the found, fighter and mine entries
// of a 5-column game end their key in column 5 and have a blank after it;
// the planet entries hold a five-digit sector in characters 1-6; the fleet
// lines in characters 6-10 (and every column after it one further right).
int LineWidth(std::string_view line, const Section& section) {
  switch (section.field) {
    case Field::kPlanets: {
      const std::string number = Trim(Mid(line, 1, 6));
      return number.size() == 5 && number.find(' ') == std::string::npos ? 5 : 4;
    }
    case Field::kShip:
      return line.size() >= 10 && logscan::IsDigit(line[9]) ? 5 : 4;
    default:
      return LineSectorWidth(line);
  }
}

// The sector key text of a line of width `from`.
std::string_view KeyField(std::string_view line, const Section& section, int from) {
  if (from == 4) return Mid(line, section.key_column, 4);
  if (section.field == Field::kPlanets) return Mid(line, 1, 6);
  return Mid(line, section.key_column, 5);
}

class AssetTable {
 public:
  explicit AssetTable(int width) : width_(width) {}

  // Updates one field of the key's sector; false when the sector is new and
  // the table is full.
  bool Update(std::string_view line, const Section& section) {
    // A 4-column line of a 4-column listing keeps its key as it stands;
    // other keys are right-aligned in the listing's width.
    const int from = LineWidth(line, section);
    const size_t shift = static_cast<size_t>(from) - 4;
    std::string key = from == 4 && width_ == 4
                          ? PadCut(KeyField(line, section, from), 4)
                          : RightAlign(Trim(KeyField(line, section, from)), width_);
    auto it = lines_.find(key);
    if (it == lines_.end()) {
      if (lines_.size() >= kAssetSectors) return false;
      it = lines_.emplace(key, AssetLine{}).first;
    }
    AssetLine& asset = it->second;
    switch (section.field) {
      case Field::kPort: {
        size_t at = Find(line, text::kClassPrefix);
        std::string_view digit = Mid(line, at + text::kClassPrefix.size(), 1);
        asset.port = digit.empty() ? " " : std::string(digit);
        break;
      }
      case Field::kPlanets: {
        // Two columns hold the count: it stops at 99.
        int count = ParseInt(asset.planets) + 1;
        if (asset.planets == "  ") count = 1;
        if (count > 99) count = 99;
        asset.planets = (count < 10 ? "0" : "") + std::to_string(count);
        break;
      }
      case Field::kShip:
        asset.ship = PadCut(Mid(line, 37 + shift, 8), 8);
        break;
      case Field::kFighters:
        asset.fighters = PadCut(Mid(line, 12 + shift, 5), 5);
        break;
      case Field::kArmid:
        asset.armid = PadCut(Mid(line, 14 + shift, 3), 3);
        break;
      case Field::kLimpet:
        asset.limpet = PadCut(Mid(line, 14 + shift, 3), 3);
        break;
    }
    return true;
  }

  std::string Text() const {
    std::string out;
    auto line = [&](std::string_view text) {
      out += text;
      out += kLineEnd;
    };
    line(Header(width_));
    line(Separator(kDownArrow, width_));
    for (const auto& [key, a] : lines_)
      line(key + " : " + a.port + " : " + a.planets + " : " + a.ship + " : " + a.fighters + " : " +
           a.armid + " : " + a.limpet + " :");
    line(Separator(kUpArrow, width_));
    line(Header(width_));
    return out;
  }

  int size() const { return static_cast<int>(lines_.size()); }

 private:
  int width_;
  std::map<std::string, AssetLine> lines_;  // ordered by the key text
};

// A line counts when its key, leading blanks removed, reads as a number
// other than 0.
bool KeyIsSector(std::string_view line, const Section& section) {
  return ParseInt(TrimLeft(KeyField(line, section, LineWidth(line, section)))) != 0;
}

// How far right a line's columns after the key stand.
size_t Shift(std::string_view line, const Section& section) {
  return static_cast<size_t>(LineWidth(line, section)) - 4;
}

// Whether the line's update applies at all.
bool Counts(std::string_view line, const Section& section) {
  switch (section.field) {
    case Field::kPort:
      return Find(line, text::kClassPrefix) != 0;
    case Field::kFighters:
      return KeyIsSector(line, section) && Mid(line, 11 + Shift(line, section), 6) != "     1";
    case Field::kArmid:
    case Field::kLimpet:
      return KeyIsSector(line, section) && Mid(line, 14 + Shift(line, section), 3) != "  1";
    default:
      return KeyIsSector(line, section);
  }
}

// Runs one section; true when it ended at its end line, false at the end of
// the file.
bool RunSection(LineSource& dat, const Section& section, AssetTable& table, bool& overflow) {
  for (size_t i = 0; i < section.skip; ++i)
    if (!dat.Next()) return false;
  while (auto next = dat.Next()) {
    std::string_view line = *next;
    if (Mid(line, section.end_column, section.end_text.size()) == section.end_text) return true;
    if (Counts(line, section) && !table.Update(line, section)) overflow = true;
  }
  return false;
}

}  // namespace

AssetListing AssetListingText(LineSource& dat, int sector_width) {
  AssetTable table(sector_width);
  AssetListing listing;
  while (auto next = dat.Next()) {
    std::string_view mark = Right(*next, 8);
    if (mark == text::kFoundMark) {
      RunSection(dat, kFoundSection, table, listing.overflow);
    } else if (mark == text::kPlanetsMark) {
      RunSection(dat, kPlanetSection, table, listing.overflow);
    } else if (mark == text::kFleetMark) {
      RunSection(dat, kFleetSection, table, listing.overflow);
    } else if (mark == text::kFightersMark) {
      RunSection(dat, kFighterSection, table, listing.overflow);
    } else if (mark == text::kMinesMark) {
      if (RunSection(dat, kArmidSection, table, listing.overflow))
        RunSection(dat, kLimpetSection, table, listing.overflow);
    }
  }
  listing.text = table.Text();
  listing.sectors = table.size();
  return listing;
}

}  // namespace kz
