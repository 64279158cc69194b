// The trader scan's rules, one per kind of game line: sector displays (the
// current sector and its "Traders :" line), fighter reports and the
// commerce reports of ports with their docking logs.

#include "logscan/trader_log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/text.h"
#include "logscan/columns.h"
#include "logscan/logscan_texts.h"

namespace kz {

namespace text = logscan_text;
using logscan::Contains;
using logscan::Find;
using logscan::IsDigit;
using logscan::Mid;
using logscan::Right;

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kNameLength = 15;
constexpr int kMinutesPerDay = 1440;
constexpr size_t kFighterReportLength = 59;

// Appends to a list of `limit` entries; a full list has its last entry
// replaced.
void StoreLimited(std::vector<std::string>& list, std::string entry, size_t limit) {
  if (list.size() < limit)
    list.push_back(std::move(entry));
  else
    list.back() = std::move(entry);
}

// A sector number text as a key of the game's sector width (4 or 5
// characters); a text that does not fit names no known sector and gives a
// blank key.
std::string KeyOf(std::string_view number, int sector_width) {
  const size_t width = sector_width == 5 ? 5 : 4;
  if (number.empty() || number.size() > width) return std::string(width, ' ');
  return RightAlign(number, width);
}

std::string TwoDigits(std::string_view number) {
  return number.size() == 1 ? "0" + std::string(number) : std::string(number);
}

// 0..99 as two digits; other values (of garbled lines) as they are.
std::string TwoDigits(int value) {
  if (value < 0 || value > 99) return std::to_string(value);
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// a. "Sector  : 297 in ...": the number from character 11 to the next blank.
void SectorLine(std::string_view w, TraderScan& scan) {
  std::string_view rest = Mid(w, 11);
  scan.current_sector_key = KeyOf(rest.substr(0, rest.find(' ')), scan.sector_width);
}

// b. "Traders : ..." of a sector display.
void TradersLine(std::string_view w, TraderScan& scan) {
  std::string entry = scan.current_sector_key + "  " + std::string(Mid(w, 11));
  if (std::find(scan.traders.begin(), scan.traders.end(), entry) != scan.traders.end()) return;
  StoreLimited(scan.traders, std::move(entry), kTraderListSize);
  if (scan.stardate.empty()) scan.stardate = text::kUnknownStardate;
}

// The report date with one blank in front (a short-layout report brings its
// own), two blanks and the time: the date then stands in characters 48-55 of
// the block header, where the purge reads it.
std::string Stardate(std::string_view report_date, std::string_view time) {
  return " " + TrimLeft(report_date) + "  " + std::string(time);
}

// c. A fighter report: its time and date, then the line naming the sector
// and who ran into the fighters.
void FighterReport(LineSource& log, std::string_view w, TraderScan& scan) {
  std::string time;
  if (w.size() >= kFighterReportLength) {
    time = Mid(w, 36, 11);
    scan.stardate = Stardate(Mid(w, 52, 8), time);
  }
  auto next = log.Next();
  if (!next) return;
  std::string_view v = *next;
  if (!Contains(v, "'s")) return;
  size_t colon = Find(v, ":", 17);
  if (colon == 0) return;
  scan.current_sector_key = KeyOf(Mid(v, 17, colon - 17), scan.sector_width);
  size_t name_start = colon + 2;
  size_t owner = Find(v, "'s", name_start);
  if (owner == 0 || time.empty()) return;
  std::string name = PadCut(Mid(v, name_start, owner - name_start), kNameLength);
  StoreLimited(scan.sightings, scan.current_sector_key + " " + name + "  " + time,
               kSightingListSize);
}

// The date of a long-layout commerce report, from the text after the time:
// "Jun 14, 2008" gives "06/14/08"; empty when it has no ",".
std::string LongReportDate(std::string_view w, size_t colon) {
  std::string_view t = Mid(w, colon + 18);
  size_t comma = t.find(',');
  if (comma == std::string_view::npos || comma < 4) return {};
  std::string_view month_name = t.substr(0, 3);
  size_t at = month_name.size() == 3 ? Find(text::kMonths, month_name) : 0;
  int month = static_cast<int>(RoundEven(static_cast<double>(at) / 3.0));
  return TwoDigits(month) + "/" + TwoDigits(t.substr(4, comma - 4)) + "/" +
         std::string(Right(w, 2));
}

bool NoSighting(std::string_view t) {
  return t.starts_with("No current") || t.starts_with("C  Shield") || t.ends_with("left.") ||
         t.starts_with(" -----  ");
}

// "1 day(s)" but not "11 day(s)" or "21 day(s)".
bool DockedOneDayAgo(std::string_view t, size_t days) {
  if (days < 2 || t[days - 2] != '1') return false;
  return days < 3 || !IsDigit(t[days - 3]);
}

// d. A port's commerce report; the third line after it is the first line of
// its docking log.
void CommerceReport(LineSource& log, std::string_view w, TraderScan& scan) {
  size_t p = Find(w, "AM");
  if (p == 0) p = Find(w, "PM");
  bool dated = p != 0;
  std::string report_time;
  if (dated) {
    size_t colon = Find(w, ":");
    if (w.size() < p + 3) {  // short layout: the line ends with the time
      report_time = Right(w, 11);
      if (scan.report_date.empty() && colon != 0) scan.report_date = Mid(w, colon + 1, 9);
      dated = !scan.report_date.empty();
      if (dated) scan.stardate = Stardate(scan.report_date, report_time);
    } else if (colon != 0) {  // long layout: the time, then the date
      report_time = Mid(w, colon + 2, 11);
      if (scan.report_date.empty()) scan.report_date = LongReportDate(w, colon);
      dated = !scan.report_date.empty();
      if (dated) scan.stardate = Stardate(scan.report_date, report_time);
    } else {
      dated = false;
    }
  }
  std::optional<std::string_view> t;
  for (int i = 0; i < 3; ++i)
    if (!(t = log.Next())) return;
  if (NoSighting(*t)) return;
  size_t days = t->find("day(s)");
  if (days != std::string_view::npos) {
    if (DockedOneDayAgo(*t, days))
      StoreLimited(scan.day_old, scan.current_sector_key + " " + std::string(*t), kDayOldListSize);
    return;
  }
  if (!dated) return;
  size_t q = std::min<size_t>(Find(*t, " docked"), kNameLength);
  std::string name = PadCut(t->substr(0, q), kNameLength);
  StoreLimited(scan.sightings,
               scan.current_sector_key + " " + name + "  " + DockingTime(report_time, *t),
               kSightingListSize);
}

// One or two digits read from position `at` (0-based) of t.
int Number(std::string_view t, size_t at, size_t digits) { return ParseInt(t.substr(at, digits)); }

}  // namespace

std::string DockingTime(std::string_view report_time, std::string_view t) {
  const int hh = ParseInt(Mid(report_time, 1, 2));
  const int mm = ParseInt(Mid(report_time, 4, 2));
  const int ss = ParseInt(Mid(report_time, 7, 2));
  int minute = (hh % 12) * 60 + mm + (report_time.ends_with("PM") ? 720 : 0);

  int elapsed = 0;
  if (Contains(t, "hours")) {
    size_t docked = t.find("docked ");
    if (docked != std::string_view::npos) {
      size_t at = docked + 7;
      if (at < t.size()) {
        bool one_digit = at + 1 >= t.size() || t[at + 1] == ' ';
        elapsed += 60 * Number(t, at, one_digit ? 1 : 2);
      }
    }
  }
  size_t minutes = t.find("minutes");
  if (minutes != std::string_view::npos && minutes >= 2) {
    size_t last = minutes - 2;
    bool one_digit = last == 0 || t[last - 1] == ' ';
    elapsed += one_digit ? Number(t, last, 1) : Number(t, last - 1, 2);
  }
  // Out-of-range figures of a garbled line still give a time of the day.
  int docked = ((minute - elapsed) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
  const char* suffix = docked > 719 ? "PM" : "AM";
  int h = docked / 60;
  int m = docked % 60;
  if (h > 12) h -= 12;
  return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(std::abs(ss) % 100) + " " + suffix;
}

void ScanTraderLines(LineSource& log, TraderScan& scan) {
  // The rules use w only before they read on: the view ends with the next
  // line read.
  while (auto next = log.Next()) {
    std::string_view w = *next;
    if (w.starts_with(text::kSectorDisplay)) {
      SectorLine(w, scan);
    } else if (w.starts_with(text::kTradersLine)) {
      TradersLine(w, scan);
    } else if (w.starts_with(text::kFighterReport)) {
      FighterReport(log, w, scan);
    } else if (w.starts_with(text::kCommerce)) {
      CommerceReport(log, w, scan);
    }
  }
}

std::optional<std::string> TraderBlockText(TraderScan& scan) {
  std::stable_sort(
      scan.sightings.begin(), scan.sightings.end(),
      [](const std::string& a, const std::string& b) { return Right(a, 11) < Right(b, 11); });
  if (scan.stardate.empty()) return std::nullopt;
  std::string out;
  auto line = [&](std::string_view text) {
    out += text;
    out += kLineEnd;
  };
  line(std::string(text::kTraderHeader) + scan.stardate);
  for (const std::string& entry : scan.day_old) line(entry);
  // The latest first: the morning from its end, then the afternoon.
  for (auto it = scan.sightings.rbegin(); it != scan.sightings.rend(); ++it)
    if (!it->ends_with("PM")) line(*it);
  for (auto it = scan.sightings.rbegin(); it != scan.sightings.rend(); ++it)
    if (it->ends_with("PM")) line(*it);
  for (const std::string& entry : scan.traders) line(entry);
  return out;
}

std::string PurgeKey(std::string_view cutoff, std::string_view today) {
  const int year = ParseInt(Right(today, 2)) + 12;
  return std::string(Mid(cutoff, 1, 2)) + "/" + std::string(Mid(cutoff, 4, 2)) + "/" +
         TwoDigits(((year % 100) + 100) % 100);
}

std::optional<std::string> PurgedTraderText(LineSource& trd, std::string_view cutoff_key) {
  std::optional<std::string> kept;
  while (auto next = trd.Next()) {
    std::string_view line = *next;
    if (!kept && line.starts_with("Trad") && line.size() > 48 && Mid(line, 48, 8) > cutoff_key)
      kept.emplace();
    if (kept) {
      *kept += line;
      *kept += kLineEnd;
    }
  }
  return kept;
}

}  // namespace kz
