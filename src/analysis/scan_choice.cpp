/*
 * Asks on the status line for one of two scans, waits for a single key and hands control to the
 * chosen one; any other key only clears the line.
 */
#include "analysis/scan_choice.h"

#include <string>

#include "analysis/ether_probe.h"
#include "analysis/level_scan.h"
#include "base/text.h"
#include "context/program.h"
#include "sound/sound.h"
#include "ui/console_lights.h"
#include "ui/graphics.h"

namespace kz {

namespace {

constexpr int kAttentionEffect = effect::kTripleTone;

}  // namespace

void LevelOrProbeChoice(Program& program) {
  Display& display = program.machine.display;
  const CursorGuard cursor(display);
  GraphicsPrint(display, 0, kLevelOrProbeText, 132, kStatusTextY, kYellow, kLightBlue, 8);
  // Printed over the W already in the text, character 14 from x 132, so rewording the text means
  // moving this.
  GraphicsPrint(display, 0, "W", 243, kStatusTextY, kBlack, kLightBlue, 8);
  GraphicsPrint(display, 0, "P", 395, kStatusTextY, kBlack, kLightBlue, 8);
  if (program.config.SoundOn == 1) PlayEffect(program, kAttentionEffect);
  const std::string key = UpperKey(WaitKeyWithLights(program));
  ClearStatusLine(display);
  if (IsKey(key, 'W'))
    LevelDiagramAction(program);
  else if (IsKey(key, 'P'))
    EtherProbeSearch(program);
}

}  // namespace kz
