// Trading at ports, haggling, robbing and stealing.

#include <algorithm>
#include <cctype>

#include "practice/format.h"
#include "practice/session.h"
#include "practice/texts.h"

namespace kz::practice {
namespace {

using namespace texts;

// Credits per unit at a full port; a port short of a product pays more for
// it and asks more for it.
constexpr std::array<int, kProducts> kBuyingPrice = {26, 38, 62};
// Named from the port's side, so these are what the player pays, while the table above is what the
// port pays the player. UnitPrice picks between them by the player's side of the deal.
constexpr std::array<int, kProducts> kSellingPrice = {20, 30, 50};
// Offers beyond these bounds end the haggle at once (percent of the price).
constexpr int kAbsurdSellPercent = 150;
// Both bounds are strict. With a first price of 1000 a sale offer of 1501 breaks off the haggle
// while 1500 does not, and a purchase offer of 499 breaks it off while 500 does not.
constexpr int kAbsurdBuyPercent = 50;
// Refusals in rounds 1 to 3 bring a counter-offer; a refusal in round 4 ends the haggle.
constexpr int kHaggleRounds = 4;

// Runs the step that follows a port visit. The main prompt passes an empty callback, and calling
// an empty std::function throws, hence the test.
void Finish(const std::function<void()>& done) {
  if (done) done();
}

}  // namespace

// `selling` means that the player sells. The factor falls as the port fills: Percent 100 gives
// 100, Percent 40 gives 130 and Percent 0 gives 150, so fuel ore at 40 percent sells for 26 * 130
// / 100 = 33. The floor of 1 also lets NextPurchase divide by the result.
int Session::UnitPrice(const Port& port, int product, bool selling) const {
  const auto i = static_cast<std::size_t>(product);
  const int base = selling ? kBuyingPrice[i] : kSellingPrice[i];
  return std::max(1, base * (150 - port.Percent(product) / 2) / 100);
}

void Session::PortMenu(std::function<void()> done) {
  Port& port = universe_.At(sector_).port;
  EnsureLineStart();
  if (port.port_class < 0) {
    Line(kNoPort);
    Line();
    Finish(done);
    return;
  }
  if (port.port_class == 9) {
    Line(kDocking);
    Line();
    StardockPrompt();
    return;
  }
  Line(kPortTitle);
  Line(kDocking);
  Line();
  const std::string pattern = port.port_class == 0 ? "Special" : ClassPattern(port.port_class);
  Line(Str(kBrightGreen) + port.name + ", Class " + std::to_string(port.port_class) + " (" +
       pattern + ")" + Str(kReset));
  Line();
  if (Today()) {
    // Today's menu lists no robbing; the key still works.
    Line(Str(kMagenta) + "<" + Str(kYellow) + "A" + Str(kMagenta) + Str(kAttackPort));
    Line("<" + Str(kYellow) + "T" + Str(kMagenta) + "> Trade at this Port");
  } else {
    Line(Str(kMagenta) + "<" + Str(kYellow) + "T" + Str(kMagenta) + "> Trade at this Port");
    Line("<" + Str(kYellow) + "R" + Str(kMagenta) + "> Rob or Steal from this Port");
  }
  Line("<" + Str(kYellow) + "Q" + Str(kMagenta) + "> Quit, nevermind" + Str(kReset));
  Line();
  // The answer arrives after PortMenu has returned, so the callback captures `done` by value and
  // looks the port up again instead of holding on to the local reference.
  AskKey("Enter your choice " + Ending("[T] ? ", "[T]? "), [this, done](const std::string& answer) {
    const char key = UpperKey(answer);
    // Enter counts as T, the default shown in the prompt.
    if (key == 'T' || key == '\r') {
      Line("T");
      Line();
      if (universe_.At(sector_).port.port_class == 0)
        SpecialPort(done);
      else
        Trade(done);
    } else if (key == 'R') {
      Line("R");
      RobOrSteal(done);
    } else if (key == 'Q') {
      Line("Q");
      Line();
      Finish(done);
    } else {
      // Other keys draw the whole menu again with the same `done`, so the way back to the caller
      // is kept.
      Line();
      Line();
      PortMenu(done);
    }
  });
}

void Session::Trade(std::function<void()> done) {
  if (turns_ <= 0) {
    Line(kNoTurns);
    Line();
    Finish(done);
    return;
  }
  // The turn is charged before the first question, so a visit in which the player declines every
  // deal still costs one.
  --turns_;
  Line("One turn deducted, " + Commas(turns_) + " turns left.");
  Line();
  CommerceReport(sector_);
  Line("You have " + Commas(credits_) + " credits and " + std::to_string(FreeHolds()) +
       " empty cargo holds.");
  Line();
  // Sales come before purchases because they free holds and bring in credits, and NextPurchase
  // works out its limits from both.
  NextSale(0, std::move(done));
}

// Goes through the products from `product` on, but stops at the first one that can be sold,
// because the question is answered later. The callbacks carry on by calling NextSale again, with
// product + 1 after a deal or a refusal and with the same product after a number that is too high.
void Session::NextSale(int product, std::function<void()> done) {
  Port& port = universe_.At(sector_).port;
  for (; product < kProducts; ++product) {
    const auto i = static_cast<std::size_t>(product);
    // For a product the port buys, `amount` is how much it will still take, so zero there means no
    // demand.
    if (!port.buys[i] || cargo_[i] <= 0 || port.amount[i] <= 0) continue;
    const int suggested = std::min(cargo_[i], port.amount[i]);
    Line(Str(kWeAreBuying) + Commas(port.amount[i]) + ".  You have " + Commas(cargo_[i]) +
         " in your holds.");
    AskNumber("How many holds of " + Str(kProductNames[i]) + " do you want to sell [" +
                  Commas(suggested) + "]? ",
              [this, product, suggested, done](const std::string& answer) {
                const auto i = static_cast<std::size_t>(product);
                // Enter takes the suggested number, the smaller of what is in the holds and what
                // the port wants; an entered zero skips the product.
                const long long units = answer.empty() ? suggested : ParseNumber(answer);
                if (units <= 0) {
                  Line();
                  NextSale(product + 1, done);
                  return;
                }
                if (units > suggested) {
                  Line("You don't have that many holds of " + Str(kProductNames[i]) + " to sell.");
                  NextSale(product, done);
                  return;
                }
                Line("Agreed, " + std::to_string(units) + " units.");
                Line();
                const Port& port = universe_.At(sector_).port;
                // Anything above `suggested`, itself an int, was turned away above, so the cast
                // loses nothing. For example, 20 units of fuel ore at a full port come to 20 * 26
                // = 520 credits.
                const int price = static_cast<int>(units) * UnitPrice(port, product, true);
                Line(Str(kWeBuy) + Commas(price) + " credits.");
                // The price is passed twice: once as the fixed first price that sets the limits,
                // once as the current price that moves from round to round.
                Haggle(product, static_cast<int>(units), true, price, price, 1,
                       [this, product, done] { NextSale(product + 1, done); });
              });
    return;
  }
  // Reached when no product is left to sell, also when there was none to begin with.
  NextPurchase(0, std::move(done));
}

// The buying half of the visit, built like NextSale. Free holds and credits are read afresh on
// every call, so each purchase narrows what the next question suggests.
void Session::NextPurchase(int product, std::function<void()> done) {
  Port& port = universe_.At(sector_).port;
  for (; product < kProducts; ++product) {
    const auto i = static_cast<std::size_t>(product);
    const int free = FreeHolds();
    if (port.buys[i] || port.amount[i] <= 0 || free <= 0) continue;
    // Based on the first price. Haggling only brings a purchase price down, so the suggested
    // number stays affordable when the player presses Enter.
    const int affordable = credits_ / UnitPrice(port, product, false);
    // The tightest of three limits counts. With 30 free holds, 500 units in stock and 1000 credits
    // at 50 each, 20 are suggested.
    const int suggested = std::min({free, port.amount[i], affordable});
    if (suggested <= 0) continue;
    Line(Str(kWeAreSelling) + Commas(port.amount[i]) + ".  You have " + Commas(cargo_[i]) +
         " in your holds.");
    AskNumber("How many holds of " + Str(kProductNames[i]) + " do you want to buy [" +
                  Commas(suggested) + "]? ",
              [this, product, suggested, done](const std::string& answer) {
                const long long units = answer.empty() ? suggested : ParseNumber(answer);
                if (units <= 0) {
                  Line();
                  NextPurchase(product + 1, done);
                  return;
                }
                if (units > suggested) {
                  Line("You can't take that many.");
                  NextPurchase(product, done);
                  return;
                }
                Line("Agreed, " + std::to_string(units) + " units.");
                Line();
                const Port& port = universe_.At(sector_).port;
                const int price = static_cast<int>(units) * UnitPrice(port, product, false);
                Line(Str(kWeSell) + Commas(price) + " credits.");
                Haggle(product, static_cast<int>(units), false, price, price, 1,
                       [this, product, done] { NextPurchase(product + 1, done); });
              });
    return;
  }
  Finish(done);
}

// The port accepts any offer within its margin of the first price; beyond it
// the port meets the player half-way towards that limit, three times, and
// then breaks off. Offers far out of line end the deal at once.
void Session::Haggle(int product, int units, bool selling, int first_price, int price, int round,
                     std::function<void()> done) {
  AskNumber(
      // Some of today's servers end the offer prompt at the "?".
      Str(kYourOffer) + Commas(price) + (Today() ? "] ?" : "] ? "),
      [this, product, units, selling, first_price, price, round, done](const std::string& answer) {
        // Enter accepts the price in the prompt. That price lies within the limit in every round,
        // so Enter closes the deal.
        const long long offer = answer.empty() ? price : ParseNumber(answer);
        Port& port = universe_.At(sector_).port;
        const auto i = static_cast<std::size_t>(product);
        // The margin is in tenths of a percent and at least 5, that is half a percent, even at a
        // port with a smaller one.
        const long long margin = std::max(port.margin_tenths, 5);
        // Taken from the first price, so it stays put while the counter-offers move. A first price
        // of 1000 and a margin of 50 give 1050 for a sale and 950 for a purchase. Division rounds
        // down: at a price of 50 and the smallest margin a sale has no room (50), a purchase one
        // credit (49).
        const long long limit =
            selling ? first_price * (1000 + margin) / 1000 : first_price * (1000 - margin) / 1000;
        const bool acceptable = selling ? offer <= limit : offer >= limit;
        if (acceptable) {
          if (!selling && offer > credits_) {
            Line("You only have " + Commas(credits_) + " credits.");
            // An offer the player cannot pay is asked again with the same round number, so it uses
            // up no round.
            Haggle(product, units, selling, first_price, price, round, done);
            return;
          }
          if (selling) {
            credits_ += static_cast<int>(offer);
            cargo_[i] -= units;
          } else {
            credits_ -= static_cast<int>(offer);
            cargo_[i] += units;
          }
          // Goes down in both directions: for a product the port buys this is the demand left, for
          // one it sells the stock left.
          port.amount[i] -= units;
          Line();
          if (Today()) Line(selling ? kWellBuy : kShrewdTrader);
          // Taking the first price as it stands earns nothing. The comparison is with that price
          // and not the latest one, so accepting a later, better counter-offer does earn the
          // point.
          if (selling ? offer > first_price : offer < first_price) {
            ++experience_;
            Line("For your good trading you receive 1 experience point(s).");
          }
          Line("You have " + Commas(credits_) + " credits.");
          Line();
          Finish(done);
          return;
        }
        // Tested after `acceptable`, so only offers that already missed the limit can end the deal
        // here.
        const bool absurd = selling ? offer * 100 > first_price * kAbsurdSellPercent
                                    : offer * 100 < first_price * kAbsurdBuyPercent;
        if (absurd || round >= kHaggleRounds) {
          Line();
          Line(Str(kRed) + Str(kNotInterested) + Str(kReset));
          Line();
          Finish(done);
          return;
        }
        // Half the remaining gap, rounded so that a gap of one closes fully and the limit is not
        // passed. Selling at 1000 with a limit of 1050, the port goes to 1025, 1038 and 1044.
        const long long next =
            selling ? price + (limit - price + 1) / 2 : price - (price - limit + 1) / 2;
        Line();
        // The counter-offer made in round 3 is announced as final, because the answer to it is
        // judged in round 4, where a refusal ends the deal.
        if (round + 1 == kHaggleRounds) {
          Line(Str(kFinalOffer) + Commas(next) + " credits.");
        } else {
          Line(std::string(selling ? Str(kWeBuy) : Str(kWeSell)) + Commas(next) + " credits.");
        }
        Haggle(product, units, selling, first_price, static_cast<int>(next), round + 1, done);
      });
}

void Session::RobOrSteal(std::function<void()> done) {
  const Port& port = universe_.At(sector_).port;
  if (port.port_class < 1 || port.port_class > 8) {
    Line("The Federation guards this port too well to try that.");
    Line();
    Finish(done);
    return;
  }
  Line();
  AskKey("You sneak around to the port's loading docks while no one is looking.  " + Str(kPause),
         [this, done](const std::string&) {
           Line();
           Line();
           // Checked before the choice between robbing and stealing, since Bust sets one flag for
           // both: a failed theft also closes the port to robbery.
           if (universe_.At(sector_).port.busted) {
             Line(kGuardsRemember);
             Line();
             Finish(done);
             return;
           }
           AskKey(Str(kRobOrSteal), [this, done](const std::string& answer) {
             const char key = UpperKey(answer);
             if (key == 'R') {
               Rob(done);
             } else if (key == 'S') {
               Steal(done);
             } else {
               Line();
               Line();
               Finish(done);
             }
           });
         });
}

// Robbing more than the vault holds, or bad luck, ends in the brig.
void Session::Rob(std::function<void()> done) {
  Line("R");
  Line();
  const Port& port = universe_.At(sector_).port;
  // The player is told nine tenths of what the vault holds. With 10,000 credits inside, the line
  // says 9,000, yet a demand for 9,500 is still covered and is left to chance.
  Line(Left(kTradeJournals, 55) + Commas(port.credits * 9 / 10) + " creds.");
  AskNumber(Str(kRobQuestion) + Ending(" ? ", "? "), [this, done](const std::string& amount_text) {
    const long long amount = ParseNumber(amount_text);
    Port& port = universe_.At(sector_).port;
    if (amount <= 0) {
      Line();
    } else if (amount > port.credits || random_.Chance(port.rob_bust_percent)) {
      // Bust calls `done` itself; without the return it would run a second time below.
      Bust(done);
      return;
    } else {
      credits_ += static_cast<int>(amount);
      port.credits -= static_cast<int>(amount);
      Line("Success!  You make off with " + Commas(amount) + " credits.");
      alignment_ -= 10;
      Line(kForRobbing);
      Line();
    }
    Finish(done);
  });
}

void Session::Steal(std::function<void()> done) {
  Line("S");
  Line();
  AskKey(Str(kStealQuestion) + Ending(" ? ", "? "), [this, done](const std::string& answer) {
    // Keys 1 to 3 become indexes 0 to 2. Enter and other characters fall outside that range and
    // call the theft off.
    const int product = answer[0] - '1';
    if (product < 0 || product >= kProducts) {
      Line();
      Line();
      Finish(done);
      return;
    }
    const auto i = static_cast<std::size_t>(product);
    Line(std::string(1, answer[0]));
    // Zero when the holds are full or the port has none. Enter then backs out, while any positive
    // number is too many and ends in a bust.
    const int suggested = std::min(FreeHolds(), universe_.At(sector_).port.amount[i]);
    AskNumber("How many holds of " + Str(kProductNames[i]) + " do you want to steal [" +
                  Commas(suggested) + "]? ",
              [this, i, suggested, done](const std::string& holds_text) {
                const long long holds = holds_text.empty() ? suggested : ParseNumber(holds_text);
                if (holds <= 0) {
                  Line();
                } else if (holds > suggested ||
                           random_.Chance(universe_.At(sector_).port.steal_bust_percent)) {
                  Bust(done);
                  return;
                } else {
                  cargo_[i] += static_cast<int>(holds);
                  universe_.At(sector_).port.amount[i] -= static_cast<int>(holds);
                  Line("Success!  You sneak " + std::to_string(holds) + " holds of " +
                       Str(kProductNames[i]) + " aboard.");
                  alignment_ -= 5;
                  Line(kForStealing);
                  Line();
                }
                Finish(done);
              });
  });
}

// The shared end of a failed robbery or theft. It empties the cargo and marks the port, leaves
// credits and alignment alone, and then goes on with `done`.
void Session::Bust(std::function<void()> done) {
  universe_.At(sector_).port.busted = true;
  cargo_ = {};
  Line();
  Line(Str(kRed) + Str(Today() ? kSuddenlyBusted : kGuards) + Str(kReset));
  Line("They confiscate your cargo and let you go with a warning.");
  Line();
  Finish(done);
}

void Session::SpecialPort(std::function<void()> done) {
  constexpr int kFighterPrice = 95;
  // Limited by credits and by a cap of 500: 10,000 credits allow 105 fighters, 60,000 would pay
  // for 631 but allow 500.
  const int affordable = std::min(credits_ / kFighterPrice, 500);
  Line("One turn deducted, " + Commas(turns_) + " turns left.");
  Line();
  Line("You have " + Commas(credits_) + " credits.  Fighters cost " +
       std::to_string(kFighterPrice) + " credits each.");
  AskNumber("How many Fighters do you want to buy (Max " + std::to_string(affordable) + ") [0]? ",
            [this, affordable, done](const std::string& answer) {
              const long long count = answer.empty() ? 0 : ParseNumber(answer);
              // A count above the maximum buys nothing and is not asked again; the visit ends as
              // it does for zero.
              if (count > 0 && count <= affordable) {
                fighters_ += static_cast<int>(count);
                credits_ -= static_cast<int>(count) * kFighterPrice;
                Line("You now have " + Commas(fighters_) + " fighters.");
              }
              Line();
              Finish(done);
            });
}

}  // namespace kz::practice
