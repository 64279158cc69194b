#pragma once
// Haggling with a port: the first offer computed from the port's price, and
// the counter-offers that give way step by step.

#include <string>
#include <string_view>

namespace kz {

struct MacroVariables;

// The first offer for the price shown between the first "[" and the
// following "]" of the line (one thousands separator removed): the price
// plus ("+") or minus (any other sign) the fraction of it, truncated to an
// integer. Stores it in %17 and returns true; returns false, leaving %17
// alone, when the line holds no "]".
bool ComputeOffer(std::string_view sign, float fraction, std::string_view line,
                  MacroVariables& vars);

// The next offer after a counter from the port: %17 moved by the step
// fraction of itself, up when buying ("-"), down otherwise; returned with
// its carriage return, as it is stored in %17 and sent.
std::string CounterOffer(std::string_view sign, float step_fraction, const std::string& last_offer);

// What a capped robbery sends for the text a script wanted to send: the
// amount when it is within the limit; else the limit's integer part when
// the limit is above 0.6 of the amount; else "0", and stop is set. Each
// ends in a carriage return.
std::string CapRobAmount(std::string_view send_text, double limit, bool& stop);

}  // namespace kz
