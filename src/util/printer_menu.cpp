/*
 * Draws a panel with the directory's files, then repeatedly asks for a name and sends that file to
 * the configured printer until the name is left empty. Each failure is reported by an alert and
 * leads back to the prompt, as does a successful print, which shows no message.
 */
#include "util/printer_menu.h"

#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "context/program.h"
#include "sound/sound.h"
#include "ui/alerts.h"
#include "ui/graphics.h"
#include "ui/menu_frame.h"
#include "ui/status_prompt.h"
#include "util/printer.h"
#include "util/util_texts.h"

namespace kz {

namespace {

constexpr int kPrinterButton = 13;
constexpr int kLongestName = 12;

}  // namespace

void PrinterMenu(Program& program) {
  Display& display = program.machine.display;
  MenuFrame frame(program, {.button = kPrinterButton,
                            .saved = {0, 0, kScreenWidth - 1, 200},
                            .cleared = {0, 0, kScreenWidth - 1, 201}});
  DrawBevelPanel(display, 0, 0, 640, 201, kWhite, kDarkGrey, kLightGrey);
  DrawFramedBox(display, 7, 6, 627, 189, kDarkGrey, kWhite, kLightGrey, 0);

  std::vector<std::string> file_list;
  ShowFileList(program, file_list);
  GraphicsPrint(display, 0, util_text::kFileListCaption, 176, 182, kRed, kLightGrey, 8);

  for (;;) {
    // Declared inside the loop so that each prompt starts with an empty name.
    std::string name;
    StatusPrompt(program, util_text::kFileToPrintPrompt, name, kLongestName);
    if (name.empty()) break;
    // The file is read piece by piece while it is sent.
    const std::optional<PrintPieces> pieces =
        FileExists(program.machine.dos, name) ? PrintedFileText(program.machine.dos.Resolve(name))
                                              : std::nullopt;
    // A file that exists but cannot be opened gets this message too, as PrintedFileText then
    // yields nothing.
    if (!pieces) {
      StatusAlert(program, util_text::kFileNotFound, 1);
    } else if (!PrinterReady(program) || !SendToPrinter(program, *pieces)) {
      // Nothing is sent unless the destination can take it now.
      StatusAlert(program, util_text::kPrinterNotReady, 1);
    }
  }
}

}  // namespace kz
