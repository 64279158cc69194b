#pragma once
// The macro system: the language and its interpreter, the run loop with its
// automatic answers, haggling, the player's macro table and the macro keys.

#include "context/macro_state.h"
#include "context/macro_variables.h"
#include "macro/builtin_macros.h"
#include "macro/haggle.h"
#include "macro/macro_table.h"
#include "macro/planet_macros.h"
#include "macro/run_macro.h"
#include "macro/start_macro.h"
#include "macro/step_macro.h"
#include "macro/trading_macros.h"
