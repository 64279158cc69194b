#include "ui/console_lights.h"

#include "context/program.h"
#include "ui/main_screen.h"

namespace kz {

namespace {

// A turn of the key wait without a key lasts one step of the lights.
constexpr int kIdleStepMs = 55;

}  // namespace

std::string WaitKeyWithLights(Program& program) {
  return program.machine.WaitKey(
      [&program] {
        if (program.terminal.ConsoleShown()) ConsoleLights(program);
      },
      kIdleStepMs);
}

void ConsoleLights(Program& program) {
  if (program.config.SpaceGraphics == 0) return;
  LifecycleState& life = program.lifecycle;
  life.light_counter = life.light_counter % 10 + 1;
  DrawConsoleLight(program, life.light_counter);
}

}  // namespace kz
