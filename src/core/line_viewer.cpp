// The paged line viewer and the scroll-back view built on it.

#include "core/line_viewer.h"

#include <algorithm>

#include "context/program.h"
#include "core/terminal.h"
#include "platform/keyboard.h"
#include "sound/sound.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"

namespace kz {

namespace {

constexpr int kRecordX = 17;
constexpr int kFirstRecordY = 16;
constexpr int kLastRecordY = kFirstRecordY + 8 * (kViewPageLines - 1);  // 184
// The text rows and columns the records occupy.
constexpr int kFirstRow = 3;
constexpr int kLastRow = kFirstRow + kViewPageLines - 1;  // 24
constexpr int kFirstColumn = 3;
// Columns 3 to 79 make 77, one more than a record's 76 characters: text starts at x 17, one pixel
// inside column 3, so with 8-pixel characters the last one reaches into column 79.
constexpr int kLastColumn = 79;
constexpr int kHintX = 90;

void DrawRecord(Program& program, const ViewBuffer& buffer, int record, int y) {
  GraphicsPrint(program.machine.display, 0, buffer.Record(record), kRecordX, y, kDarkGrey,
                kLightGrey, 8);
}

// Needs no check against the end of the list, because ViewBuffer::Record answers blanks for
// numbers out of range.
void DrawPage(Program& program, const ViewBuffer& buffer, int top) {
  program.machine.display.FilledBox(10, 7, 632, 193, kLightGrey);
  for (int i = 0; i < kViewPageLines; ++i)
    DrawRecord(program, buffer, top + i, kFirstRecordY + 8 * i);
}

void Bell(Program& program, bool sound_on) {
  if (sound_on) Beep(program);
}

}  // namespace

std::string ViewBuffer::Padded(std::string_view text) {
  // substr takes what there is of a shorter text, so the resize below only ever adds blanks.
  std::string record(text.substr(0, kViewLineWidth));
  record.resize(kViewLineWidth, ' ');
  return record;
}

void ViewBuffer::Add(const std::string& text) { records.push_back(Padded(text)); }

std::string ViewBuffer::Record(int i) const {
  if (i < 1 || i > Count()) return std::string(kViewLineWidth, ' ');
  // The callback may return text of any length, so it is padded here; stored records were already
  // padded by Add.
  if (paged) return Padded(paged(i));
  return records[static_cast<size_t>(i - 1)];
}

void LineViewer(Program& program, const ViewBuffer& buffer, int& top, int& bottom, int& count,
                bool sound_on) {
  // A list of 5 lines arrives with bottom 5 and becomes 22 of 22, so Down and PageDown ring the
  // bell at once. top is left alone and must be 1 here for bottom = top + 21 to hold.
  if (bottom < kViewPageLines) {
    bottom = kViewPageLines;
    count = std::max(count, kViewPageLines);
  }
  const int span = kViewPageLines - 1;
  for (;;) {
    const std::string key = WaitKeyWithLights(program);
    // Extended keys are two bytes, NUL and the scan code; an ordinary one-byte key ends the
    // viewer.
    if (key.size() != 2) return;
    switch (static_cast<uint8_t>(key[1])) {
      case keys::kUp:
        if (top == 1) {
          Bell(program, sound_on);
          bottom = kViewPageLines;
        } else {
          --top;
          --bottom;
          // The scroll comes first: it frees the top row, and only the record that came into view
          // is drawn there.
          ScrollWindow(program, kFirstRow, kFirstColumn, kLastRow, kLastColumn, -1, kLightGrey);
          DrawRecord(program, buffer, top, kFirstRecordY);
        }
        break;
      case keys::kDown:
        if (bottom >= count) {
          Bell(program, sound_on);
        } else {
          ++top;
          ++bottom;
          ScrollWindow(program, kFirstRow, kFirstColumn, kLastRow, kLastColumn, 1, kLightGrey);
          DrawRecord(program, buffer, bottom, kLastRecordY);
        }
        break;
      case keys::kPageDown:
        if (bottom >= count) {
          Bell(program, sound_on);
        } else {
          // The old last line becomes the new first: 1 to 22 turns into 22 to 43.
          top = bottom;
          bottom = top + span;
          // Near the end the page is pulled back to stay full: with 120 records, 90 to 111 would
          // become 111 to 132 and is set to 99 to 120. top stays above 1, since count exceeds 22
          // here.
          if (bottom > count) {
            bottom = count;
            top = count - span;
          }
          DrawPage(program, buffer, top);
        }
        break;
      case keys::kPageUp:
        if (top == 1) {
          Bell(program, sound_on);
        } else {
          // The mirror of PageDown: 99 to 120 becomes 78 to 99, while 15 to 36 would start at -6
          // and is set to 1 to 22.
          bottom = top;
          top = bottom - span;
          if (top < 1) {
            top = 1;
            bottom = kViewPageLines;
          }
          DrawPage(program, buffer, top);
        }
        break;
      default:
        return;
    }
  }
}

// The positions are taken by value, so the changes LineViewer makes to them do not reach the
// caller.
void ShowViewRecords(Program& program, const ViewBuffer& buffer, int top, int bottom, int count) {
  Display& display = program.machine.display;
  for (int record = top; record <= bottom; ++record)
    DrawRecord(program, buffer, record, kFirstRecordY + 8 * (record - top));
  ClearStatusLine(display);
  GraphicsPrint(display, 0, kViewerHint, kHintX, kStatusTextY, kYellow, kLightBlue, 8);
  LineViewer(program, buffer, top, bottom, count, program.config.SoundOn == 1);
}

ViewBuffer ScrollBackView(const Program& program) {
  // Entry 1 of the scroll-back is the oldest line and the entries past its
  // count are unused; the view puts the unused places first, so that the
  // newest lines are on the first page shown.
  ViewBuffer buffer;
  const ScrollBack& scrollback = program.scrollback;
  // With 30 lines held this adds 90 blanks, so entry 1 becomes record 91 and entry 30 record 120.
  for (int i = scrollback.ScrollBackCount(); i < kScrollBackSize; ++i) buffer.Add("");
  for (int i = 1; i <= scrollback.ScrollBackCount(); ++i) buffer.Add(scrollback.Entry(i));
  return buffer;
}

void ShowScrollBack(Program& program) {
  Display& display = program.machine.display;
  CursorGuard cursor(display);
  program.screen_buffer.Save(display, 0, 0, kScreenWidth - 1, 200);
  DrawBevelPanel(display, 0, 0, 640, 201, 15, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 7, 6, 627, 189, kDarkGrey, 15, kLightGrey, 0);

  const ViewBuffer buffer = ScrollBackView(program);
  const int count = kScrollBackSize;
  const int bottom = count;
  // The first page is records 99 to 120.
  const int top = bottom - (kViewPageLines - 1);
  ShowViewRecords(program, buffer, top, bottom, count);

  // The box must come before Restore, which would otherwise be painted over; it also clears row
  // 201, one below the saved area.
  display.FilledBox(0, 0, kScreenWidth - 1, 201, 0);
  program.screen_buffer.Restore(display, 0, 0);
  ClearStatusLine(display);
  cursor.Restore();
}

}  // namespace kz
