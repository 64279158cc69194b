/*
 * Turns price texts into the offers and robbery amounts that macros send. The first offer is
 * stored without a carriage return, while the other two functions return text that already ends in
 * one.
 */
#include "macro/haggle.h"

#include <cmath>

#include "base/text.h"
#include "context/macro_variables.h"
#include "macro/macro_numbers.h"

namespace kz {

bool ComputeOffer(std::string_view sign, float fraction, std::string_view line,
                  MacroVariables& vars) {
  // Without a "[" the price is taken from the start of the line.
  const size_t open = line.find('[');
  std::string_view price_text = open == std::string_view::npos ? line : line.substr(open + 1);
  const size_t close = price_text.find(']');
  if (close == std::string_view::npos) return false;
  std::string price(price_text.substr(0, close));
  if (const size_t comma = price.find(','); comma != std::string::npos) price.erase(comma, 1);
  const double p = NumericValue(price);
  // For "[1,500]" with "+" and 0.25, p is 1500 and the offer 1875; with "-" it is 1125.
  const float x =
      sign == "+" ? static_cast<float>(p + p * fraction) : static_cast<float>(p - p * fraction);
  vars[kLastOfferVar] = TrimLeft(BeforePoint(SingleText(x)));
  return true;
}

std::string CounterOffer(std::string_view sign, float step_fraction,
                         const std::string& last_offer) {
  const double q = NumericValue(last_offer);
  const double next = sign == "-" ? q + q * step_fraction : q - q * step_fraction;
  return TrimLeft(BeforePoint(DoubleText(next))) + "\r";
}

std::string CapRobAmount(std::string_view send_text, double limit, bool& stop) {
  const double amount = NumericValue(send_text);
  if (amount <= limit) return ShortestText(amount) + "\r";
  // With an amount of 1000, a limit of 700.5 sends "700", while a limit of 500 sends "0" and
  // stops.
  if (limit > 0.6 * amount) return ShortestText(std::trunc(limit)) + "\r";
  stop = true;
  return "0\r";
}

}  // namespace kz
