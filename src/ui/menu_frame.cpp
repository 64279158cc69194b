#include "ui/menu_frame.h"

#include <exception>

#include "context/program.h"
#include "platform/colours.h"
#include "ui/alerts.h"
#include "ui/graphics.h"

namespace kz {

MenuFrame::MenuFrame(Program& program, const MenuFrameLayout& layout, ScreenBuffer* buffer)
    : program_(program),
      layout_(layout),
      buffer_(buffer ? *buffer : own_buffer_),
      console_(program.terminal.ConsoleShown()),
      cursor_row_(program.machine.display.cursor_row()),
      cursor_column_(program.machine.display.cursor_column()),
      exceptions_at_open_(std::uncaught_exceptions()) {
  if (console_ && layout_.button != MenuFrameLayout::kNoButton)
    PressButton(program_, layout_.button, kButtonPressedBorder, kButtonPressedShadow);
  const FrameArea& area = layout_.saved;
  buffer_.Save(program_.machine.display, area.left, area.top, area.right, area.bottom);
}

MenuFrame::~MenuFrame() {
  // A run that ends inside the frame (the key script used up, the window
  // closed, a signal) leaves the screen as it stands: it is the run's last
  // screen, and its screenshot shows where the run ended.
  Machine& machine = program_.machine;
  if (std::uncaught_exceptions() > exceptions_at_open_ &&
      (machine.exit_requested() || machine.InputEnded()))
    return;
  try {
    Close();
  } catch (...) {
    // Nothing may leave a destructor; the frame's drawing cannot fail.
  }
}

void MenuFrame::Close() {
  if (closed_) return;
  closed_ = true;
  Display& display = program_.machine.display;
  const FrameArea& clear = layout_.cleared;
  if (clear.bottom >= clear.top)
    display.FilledBox(clear.left, clear.top, clear.right, clear.bottom, kBlack);
  buffer_.Restore(display, layout_.saved.left, layout_.saved.top);
  if (layout_.clear_status_line) ClearStatusLine(display);
  if (console_ && layout_.button != MenuFrameLayout::kNoButton)
    PressButton(program_, layout_.button, kButtonReleasedBorder, kButtonReleasedShadow);
  display.SetCursor(cursor_row_, cursor_column_);
}

}  // namespace kz
