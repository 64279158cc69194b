#pragma once
// The console's ten indicator lights and the key wait that keeps them
// running, as every menu and question does.

#include <string>

namespace kz {

struct Program;

// Redraws the next of the console's ten indicator lights in a random colour.
void ConsoleLights(Program& program);

// Waits for a key with the console lights running while the console is
// shown. Throws ScriptEnded when a headless run has no more keys to come or
// the window has been closed.
std::string WaitKeyWithLights(Program& program);

}  // namespace kz
