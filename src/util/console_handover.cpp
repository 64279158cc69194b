/*
 * Carries the graphics console across the run of an outside program that needs the text screen.
 * The first half leaves a picture of the panel area and three flags in a ConsoleHandover; the
 * second wipes both display pages and rebuilds them from it. The two calls belong in pairs, the
 * second also when the run throws.
 */
#include "util/console_handover.h"

#include "context/program.h"
#include "core/capture.h"
#include "core/terminal.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/console_layout.h"

namespace kz {

namespace {

constexpr int kPanelTop = console::kTop;
constexpr int kConsoleStarRows = 192;
constexpr int kConsoleStars = 90;
constexpr int kHiddenStars = 160;

// Goes by the flags stored at hand-over: a button that was off is left undrawn both times.
void ShowCaptureAndRecorder(Program& program, const ConsoleHandover& handover, bool pressed) {
  const int border = pressed ? kButtonPressedBorder : kButtonReleasedBorder;
  const int shadow = pressed ? kButtonPressedShadow : kButtonReleasedShadow;
  if (handover.capture_on) PressButton(program, kCaptureButton, border, shadow);
  if (handover.recorder_on) PressButton(program, kRecorderButton, border, shadow);
}

// Puts the panel area of one page onto the same place of another.
void PlacePanel(Display& display, int page, const ImageBlock& panel) {
  // The caller's draw page is put back, so its later drawing does not land on the page given here.
  const int draw_page = display.draw_page();
  display.SetDrawPage(page);
  display.Place(0, kPanelTop, panel, PlaceMode::kReplace);
  display.SetDrawPage(draw_page);
}

}  // namespace

ConsoleHandover HandOverConsole(Program& program) {
  Display& display = program.machine.display;
  ConsoleHandover handover;
  handover.console = program.terminal.ConsoleShown();
  handover.capture_on = program.capture.CaptureOn;
  handover.recorder_on = program.capture.FlightMode != kFlightNone;
  if (handover.console) {
    ShowCaptureAndRecorder(program, handover, false);
  } else {
    // The terminal covers the console: its copy on the second page is what
    // comes back afterwards.
    const int draw_page = display.draw_page();
    // Capture takes no page, so the draw page is switched for it and then restored.
    display.SetDrawPage(1);
    const ImageBlock copy = display.Capture(0, kPanelTop, kScreenWidth - 1, kScreenHeight - 1);
    display.SetDrawPage(draw_page);
    PlacePanel(display, 0, copy);
  }
  handover.panel.Save(display, 0, kPanelTop, kScreenWidth - 1, kScreenHeight - 1);
  return handover;
}

// hidden_star_rows counts only when the console was covered, for example 326 after the shell and
// 323 after a stored command.
void TakeBackConsole(Program& program, const ConsoleHandover& handover, int hidden_star_rows) {
  Display& display = program.machine.display;
  display.SetTextMode(false);
  display.SetTextRows(43);
  // Setting the graphics mode leaves both pages blank.
  for (int page : {1, 0}) {
    // Page 0 comes last and so remains the draw page after the loop.
    display.SetDrawPage(page);
    display.FilledBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, kBlack);
  }
  if (handover.console) {
    PlacePanel(display, 1, handover.panel.image);
    display.CopyPage1ToPage0();
    ShowCaptureAndRecorder(program, handover, true);
    SprinkleStars(program, kScreenWidth, kConsoleStarRows, 0, kConsoleStars);
  } else {
    console::DrawStatusBar(display);
    // Page 1 alone gets the panel, where the next hand-over under a covering terminal looks for
    // it.
    PlacePanel(display, 1, handover.panel.image);
    SprinkleStars(program, kScreenWidth, hidden_star_rows, 0, kHiddenStars);
  }
}

}  // namespace kz
