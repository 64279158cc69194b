#include "ui/data_menu_screen.h"

namespace kz {

// Not built yet (a later issue): until then the data menu runs its key loop
// over the terminal as it was.
void DrawDataMenu(Program& /*program*/) {}

}  // namespace kz
