#pragma once
// The paged viewer of line lists: the scroll-back and the data files are
// shown through it, 22 lines at a time.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct Program;

inline constexpr int kViewLineWidth = 76;
inline constexpr int kViewPageLines = 22;

// The lines being viewed, each exactly 76 characters (padded with blanks or
// cut). Record 1 is records[0].
struct ViewBuffer {
  std::vector<std::string> records;
  // Or, for a long file, records read on demand: the text of record i
  // (1 <= i <= paged_count), so that only what the pages show is kept.
  std::function<std::string(int)> paged;
  int paged_count = 0;

  void Add(const std::string& text);
  // The text as a record: padded with blanks or cut to 76 characters.
  static std::string Padded(std::string_view text);
  int Count() const { return paged ? paged_count : static_cast<int>(records.size()); }
  // Record i, 1 <= i; records past the end are blank.
  std::string Record(int i) const;
};

// The navigation hint the callers show on the status line.
inline constexpr std::string_view kViewerHint =
    "[ \x18  \x19  PageUp  PageDown ]      Any Other Key To Return";

// Pages through `buffer`: the caller has drawn the viewer frame and records
// top..bottom (text rows 3 to 24). The arrows move by one line and the page
// keys by 21, so one line of the old page stays in view; at either end the
// bell sounds (when sound_on) and nothing moves. A list shorter than 22 is
// paged as 22 records, the missing ones blank. Returns on any other key;
// top, bottom and count hold the final position, bottom = top + 21.
void LineViewer(Program& program, const ViewBuffer& buffer, int& top, int& bottom, int& count,
                bool sound_on);

// Draws records top..bottom at the viewer's rows (one every 8 pixels from
// y = 16) over what is there, puts the navigation hint on the status line
// and runs the viewer. The caller has drawn the frame.
void ShowViewRecords(Program& program, const ViewBuffer& buffer, int top, int bottom, int count);

// The scroll-back as the viewer shows it: all 120 places, the newest line
// last; places not yet filled are blank records at the top.
ViewBuffer ScrollBackView(const Program& program);

// Shows the scroll-back in the line viewer, newest lines at the bottom, and
// restores the screen afterwards.
void ShowScrollBack(Program& program);

}  // namespace kz
