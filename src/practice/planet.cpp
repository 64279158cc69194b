// Planets and citadels, the corporation menu, Stardock and its shops.

#include <algorithm>
#include <cctype>

#include "practice/format.h"
#include "practice/session.h"
#include "practice/texts.h"

namespace kz::practice {
namespace {

using namespace texts;

// Folds text to lower case so that GrimyTrader can match a typed topic whatever its capitals.
std::string Lower(std::string text) {
  // The cast comes first because std::tolower is undefined for negative values other than EOF, and
  // a plain char above 127 may be negative.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Supplies the class text for ShowPlanet. A letter without its own case comes out as "Gaseous", so
// a new planet type needs a case here to show its own text.
std::string PlanetClass(char type) {
  switch (type) {
    case 'M':
      return "Earth Type";
    case 'K':
      return "Desert Wasteland";
    case 'L':
      return "Mountainous";
    case 'O':
      return "Oceanic";
    case 'C':
      return "Glacial/Ice";
    case 'H':
      return "Volcanic";
    default:
      return "Gaseous";
  }
}

// For a planet held by someone else the creator's name doubles as the claimant's, so ShowPlanet
// prints the same name after "Created by" and "Claimed by".
std::string OwnerName(const Planet& planet) {
  switch (planet.owner) {
    case Owner::kPlayer:
      return "You";
    case Owner::kCorporation:
      return "Corp Practice Pilots";
    case Owner::kOther:
      return planet.creator;
    default:
      return "Nobody";
  }
}

// The trader's question, the credit check and the deduction share this fee, so the sum asked is
// the sum taken.
constexpr int kUndergroundFee = 5000;
constexpr int kTransWarpPrice = 50000;
// Entries follow the product order fuel ore, organics, equipment, the same index that colonists,
// stock and cargo_ use. ShowPlanet prints them in the Maximum column.
constexpr std::array<int, kProducts> kPlanetMaximum = {200000, 200000, 100000};

}  // namespace

// Lists the planets in the current sector, asks for a registry number and hands over to
// TerraColonists or OnPlanet. The landing itself happens in the callback, once the number has been
// typed.
void Session::Land() {
  const auto& planets = universe_.At(sector_).planets;
  if (planets.empty()) {
    Line(kNoPlanet);
    Line();
    return;
  }
  Line("<Preparing ship to land on planet surface>");
  Line();
  Line("Registry# and Planet Name");
  for (const Planet& planet : planets) {
    Line("   <" + Right(planet.number, 3) + Str(kBarePrompt) + planet.name + ", Level " +
         std::to_string(planet.citadel_level));
  }
  Line();
  AskLine(Str(kLandQuestion), 5, [this](const std::string& answer) {
    const long long number = ParseNumber(answer);
    // The callback fetches the list again through sector_ and does not hold on to the reference
    // taken before the question.
    const auto& planets = universe_.At(sector_).planets;
    // Players type registry numbers, but the planet methods work with positions in the sector's
    // list. With planets 7 and 12 here, the answer 12 finds the second entry and index 1 is passed
    // on.
    auto found = std::find_if(planets.begin(), planets.end(),
                              [number](const Planet& planet) { return planet.number == number; });
    if (found == planets.end()) {
      // Zero or a negative number ends the landing quietly; a positive number that matches nothing
      // gets the message.
      if (number > 0) Line("That planet is not in this sector.");
      Line();
      return;
    }
    // Name and sector must both match, so a planet called Terra in another sector still opens the
    // ordinary planet menu.
    if (found->name == "Terra" && sector_ == 1) {
      TerraColonists();
      return;
    }
    OnPlanet(static_cast<int>(found - planets.begin()));
  });
}

// The index is a position in the current sector's planet list, not a registry number. It must be
// valid on entry, and it keeps its meaning only while sector_ and the order of that list stay the
// same.
void Session::OnPlanet(int index) {
  Line("Landing sequence engaged...");
  Line();
  ShowPlanet(universe_.At(sector_).planets[static_cast<std::size_t>(index)]);
  PlanetPrompt(index);
}

// The planet must belong to the current sector, because the heading takes its sector number from
// sector_ and not from the planet. The Ship column is read from the player's own cargo_ and
// fighters_.
void Session::ShowPlanet(const Planet& planet) {
  EnsureLineStart();
  Line(Str(kBrightGreen) + "Planet #" + std::to_string(planet.number) + " in sector " +
       std::to_string(sector_) + ": " + planet.name + Str(kReset));
  Line("Class " + std::string(1, planet.type) + ", " + PlanetClass(planet.type));
  Line("Created by: " + planet.creator);
  Line("Claimed by: " + OwnerName(planet));
  Line();
  Line("  Item    Colonists  Colonists    Daily          Planet       Ship     Planet");
  Line("           (1000s)   2 build 1   Product         Amount     Amount    Maximum");
  Line(" -------  ---------  ---------  ---------  -------------  ---------  ---------");
  // Row p uses 3 + p as the number of colonists per unit built: 3, 4 and 5. The daily figure is a
  // whole-number division, so 100 groups on each product show as 33, 25 and 20.
  for (int p = 0; p < kProducts; ++p) {
    const auto i = static_cast<std::size_t>(p);
    Line(Left(kProductNames[i], 10) + Right(Commas(planet.colonists[i]), 9) + Right(3 + p, 9) +
         Right(Commas(planet.colonists[i] / (3 + p)), 9) + Right(Commas(planet.stock[i]), 15) +
         Right(Commas(cargo_[i]), 11) + Right(Commas(kPlanetMaximum[i]), 11));
  }
  // Fighters have no colonists and no entry in kPlanetMaximum, so this row is put together by
  // hand. Its widths must match the product rows or the columns no longer line up.
  Line(Left("Fighters", 10) + Right("N/A", 9) + Right("N/A", 9) + Right("N/A", 9) +
       Right(Commas(planet.fighters), 15) + Right(Commas(fighters_), 11) + Right("1,000,000", 11));
  Line();
  if (planet.citadel_level > 0)
    Line("Planet has a level " + std::to_string(planet.citadel_level) + " Citadel.");
  else
    Line("Planet has no Citadel.");
  Line();
}

// Runs the menu of a landed ship. A key keeps the menu alive by calling PlanetPrompt again,
// directly or at the end of the dialogue it starts; Q leaves by returning without asking anything
// new.
void Session::PlanetPrompt(int index) {
  EnsureLineStart();
  AskKey(Str(kBrightMagenta) + Str(kPlanetPrompt) + Str(kReset), [this, index](
                                                                     const std::string& answer) {
    // The planet is looked up by index when the key arrives, and the reference lasts for this one
    // callback. Dialogues started from here are given the index instead.
    Planet& planet = universe_.At(sector_).planets[static_cast<std::size_t>(index)];
    const char key = EchoKey(answer);
    Line();
    switch (key) {
      case 'D':
      case '\r':
        Line();
        ShowPlanet(planet);
        PlanetPrompt(index);
        return;
      case 'T':
        // The flag picks what is moved: false for product stock, true for colonists. The dialogue
        // is otherwise the same.
        PlanetProducts(index, false);
        return;
      case 'S':
        PlanetProducts(index, true);
        return;
      case 'M':
        PlanetMilitary(index);
        return;
      case 'A': {
        // FreeHolds() is asked again for each product because the step before may have added to
        // cargo_. Products load in index order, so fuel ore has first claim on the space and
        // equipment gets what remains.
        for (std::size_t i = 0; i < kProducts; ++i) {
          const int take = std::min(FreeHolds(), planet.stock[i]);
          planet.stock[i] -= take;
          cargo_[i] += take;
        }
        Line("You load what your holds can carry.");
        Line();
        PlanetPrompt(index);
        return;
      }
      case 'O':
        // Claiming works on unowned planets alone; a planet held by the player, the corporation or
        // someone else keeps its owner.
        if (planet.owner == Owner::kNobody) {
          planet.owner = Owner::kPlayer;
          Line("You claim this planet.");
        } else {
          Line("This planet is already claimed.");
        }
        Line();
        PlanetPrompt(index);
        return;
      case 'C':
        // Entry needs a citadel of level 1 or higher and a planet owned by the player or the
        // corporation. An unclaimed planet with a citadel must first be claimed with O.
        if (planet.citadel_level <= 0 ||
            (planet.owner != Owner::kPlayer && planet.owner != Owner::kCorporation)) {
          Line(kNoCitadel);
          Line();
          PlanetPrompt(index);
          return;
        }
        Line();
        Line(kCitadelEnter);
        Line();
        CitadelPrompt(index);
        return;
      case 'Q':
        Line();
        Line(Str(kBlastingOff) + planet.name);
        Line();
        return;
      case '?':
        Line();
        Line("  A Take All Products  T Take/Leave Product  D Display Planet  M Military");
        Line("  O Claim Planet       S Load/Unload Colonists C Enter Citadel  Q Leave Planet");
        Line();
        PlanetPrompt(index);
        return;
      default:
        Line(kNotHere);
        Line();
        PlanetPrompt(index);
        return;
    }
  });
}

// Moves products or colonists between ship and planet through a chain of questions: display,
// direction, product, amount. Each answer is captured by value into the next callback, and nothing
// changes until the amount is in. Every way out leads back to PlanetPrompt.
void Session::PlanetProducts(int index, bool colonists) {
  AskKey(Str(kDisplayQuestion), [this, index, colonists](const std::string& display) {
    Planet& planet = universe_.At(sector_).planets[static_cast<std::size_t>(index)];
    // Any key but Y means no, and the line below prints N for it whatever was pressed.
    const bool show = UpperKey(display) == 'Y';
    Line(show ? "Y" : "N");
    if (show) {
      Line();
      ShowPlanet(planet);
    }
    AskKey(Str(colonists ? kColonistsTakeOrLeave : kTakeOrLeave), [this, index, colonists](
                                                                      const std::string& way) {
      const char key = UpperKey(way);
      // Enter stands for the usual direction, which differs by cargo: take for products, leave for
      // colonists.
      const bool take = key == 'T' || (key == '\r' && !colonists);
      // Other keys cancel the transfer before a direction is echoed.
      if (key != 'T' && key != 'L' && key != '\r') {
        Line();
        PlanetPrompt(index);
        return;
      }
      Line(take ? "T" : "L");
      const std::string which =
          colonists ? "Which group: (1)Ore, (2)Org or (3)Equipment" +
                          Ending(" production? ", " product? ")
                    : "Which product (1-Fuel Ore 2-Organics 3-Equipment) do you want" +
                          Ending(" ? ", "? ");
      // The first callback receives a zero-based product index, hence the + 1 when it is echoed.
      // The second runs for a key that names no product and returns to the planet menu.
      AskProduct(
          which,
          [this, index, colonists, take](int product) {
            Line(std::to_string(product + 1));
            const auto i = static_cast<std::size_t>(product);
            const int free = FreeHolds();
            const std::string what =
                colonists ? "groups of Colonists" : "holds of " + Str(kProductNames[i]);
            // The number offered is also the upper limit: free holds when taking, the amount on
            // board when leaving.
            const int offered = take ? free : (colonists ? colonists_ : cargo_[i]);
            const std::string question = "How many " + what + " do you want to " +
                                         (take ? "take" : "leave") + " ([" + Commas(offered) +
                                         (take ? "] empty holds) ? " : "] on board) ? ");
            AskNumber(question, [this, index, colonists, take, i,
                                 offered](const std::string& amount_text) {
              // Looked up afresh, since the reference in the outer callback ended when that
              // callback returned.
              Planet& planet = universe_.At(sector_).planets[static_cast<std::size_t>(index)];
              // A blank answer accepts the whole offer, and a larger number is cut down to it.
              long long amount = amount_text.empty() ? offered : ParseNumber(amount_text);
              amount = std::min<long long>(amount, offered);
              // These two references select the counters, so the one transfer below serves both
              // directions for products and colonists alike.
              int& on_planet = colonists ? planet.colonists[i] : planet.stock[i];
              int& on_ship = colonists ? colonists_ : cargo_[i];
              // Taking is limited by the planet as well as the holds. With 40 free holds and 25
              // units on the planet, Enter gives 40 and this line cuts it to 25.
              if (take) amount = std::min<long long>(amount, on_planet);
              // Zero or a negative amount moves nothing, so a typed minus sign cannot reverse the
              // direction.
              if (amount > 0) {
                // The cast loses nothing, because the amount is positive and no larger than
                // offered, which is an int.
                const int units = static_cast<int>(amount);
                if (take) {
                  on_planet -= units;
                  on_ship += units;
                } else {
                  on_planet += units;
                  on_ship -= units;
                }
                Line(std::string(take ? "You load " : "You unload ") + Commas(units) + " " +
                     (colonists ? "groups of Colonists."
                                : "holds of " + Str(kProductNames[i]) + "."));
              }
              Line();
              PlanetPrompt(index);
            });
          },
          [this, index] {
            Line();
            PlanetPrompt(index);
          });
    });
  });
}

// Follows the same pattern as PlanetProducts for fighters, with no product to choose and no holds
// to consider.
void Session::PlanetMilitary(int index) {
  AskKey(Str(kDisplayQuestion), [this, index](const std::string& display) {
    const bool show = UpperKey(display) == 'Y';
    Line(show ? "Y" : "N");
    if (show) {
      Line();
      ShowPlanet(universe_.At(sector_).planets[static_cast<std::size_t>(index)]);
    }
    AskKey(Str(kMilitaryQuestion), [this, index](const std::string& way) {
      const char key = UpperKey(way);
      // Enter is no default here: any key but T or L cancels and returns to the planet menu.
      if (key != 'T' && key != 'L') {
        Line();
        PlanetPrompt(index);
        return;
      }
      Line(std::string(1, key));
      const bool take = key == 'T';
      const Planet& planet = universe_.At(sector_).planets[static_cast<std::size_t>(index)];
      // The offer is the stock of whichever side gives the fighters up, so capping the answer at
      // it is enough to keep that side from going below zero.
      const int offered = take ? planet.fighters : fighters_;
      AskNumber("How many fighters do you want to " + std::string(take ? "take" : "leave") + " [" +
                    Commas(offered) + "] ? ",
                [this, index, take, offered](const std::string& amount_text) {
                  Planet& planet = universe_.At(sector_).planets[static_cast<std::size_t>(index)];
                  const long long amount = std::min<long long>(
                      amount_text.empty() ? offered : ParseNumber(amount_text), offered);
                  if (amount > 0) {
                    const int count = static_cast<int>(amount);
                    // One signed change is applied to both sides, so the total is kept. Taking 30
                    // from a planet with 100 while 20 are aboard leaves 70 there and 50 on the
                    // ship.
                    planet.fighters += take ? -count : count;
                    fighters_ += take ? count : -count;
                    Line("You now have " + Commas(fighters_) + " fighters on board.");
                  }
                  Line();
                  PlanetPrompt(index);
                });
    });
  });
}

// Runs the citadel menu for the planet at this index. Q goes back to the planet menu, while the
// transporter can leave both menus at once by moving the ship to another sector.
void Session::CitadelPrompt(int index) {
  EnsureLineStart();
  // Remembered so that ReturnTo can reopen this prompt after another menu was entered from the
  // citadel. It holds a list index, with -1 meaning that the player is in no citadel.
  citadel_planet_ = index;
  AskKey(Str(kBrightCyan) + Str(kCitadelPrompt) + Str(kReset),
         [this, index](const std::string& answer) {
           const char key = EchoKey(answer);
           Line();
           Line();
           switch (key) {
             case 'Q':
               // Cleared on leaving, or a later ReturnTo would bring the player back into the
               // citadel.
               citadel_planet_ = -1;
               ShowPlanet(universe_.At(sector_).planets[static_cast<std::size_t>(index)]);
               PlanetPrompt(index);
               return;
             case 'C':
               Line(kComputerOn);
               Line();
               ComputerPrompt();
               return;
             case 'X':
               // No CitadelPrompt call follows, because Q in the corporate menu calls ReturnTo,
               // which reopens the citadel through citadel_planet_.
               CorporatePrompt();
               return;
             case 'S':
               ShowSector(sector_);
               CitadelPrompt(index);
               return;
             case 'B':
               AskNumber(
                   Str(kBeamQuestion),
                   [this, index](const std::string& target_text) {
                     const int target = static_cast<int>(ParseNumber(target_text));
                     // A blank or zero target calls the transporter off before a route is worked
                     // out.
                     if (target_text.empty() || target == 0) {
                       CitadelPrompt(index);
                       return;
                     }
                     const auto route = ShortestPath(universe_, sector_, target);
                     // A route is accepted with two to six entries. Shorter results, including an
                     // empty one, are turned down with the same message as routes that are too
                     // long.
                     if (route.size() < 2 || route.size() > 6) {
                       Line("That sector is out of the transporter's range.");
                       Line();
                       CitadelPrompt(index);
                       return;
                     }
                     AskKey(Str(kEngageQuestion), [this, index, target](const std::string& engage) {
                       if (UpperKey(engage) != 'Y') {
                         Line("N");
                         CitadelPrompt(index);
                         return;
                       }
                       Line("Y");
                       Line();
                       // Must be reset before the move: the index belongs to the old sector's
                       // planet list and would point at the wrong planet, or at none, in the new
                       // one.
                       citadel_planet_ = -1;
                       Line("Transporter beam engaged...");
                       Line();
                       EnterSector(target);
                       ShowSector(target);
                     });
                   },
                   universe_.size);
               return;
             case 'R':
               Line("You remain in the citadel.");
               Line();
               CitadelPrompt(index);
               return;
             case '?':
               Line(
                   "  R Remain Here  Q Leave Citadel  C Computer  X Corp Menu  S Scan Sector  B "
                   "Transporter");
               Line();
               CitadelPrompt(index);
               return;
             default:
               Line(kNotHere);
               Line();
               CitadelPrompt(index);
               return;
           }
         });
}

// Terra hands out colonists without any planet counter being reduced, so the free holds are the
// one limit. The visit ends without a further question and does not open the planet menu.
void Session::TerraColonists() {
  Line("Landing on Terra...");
  Line();
  AskKey(Str(kTerraQuestion), [this](const std::string& answer) {
    const char key = UpperKey(answer);
    // Enter counts as T; any other key takes off at once with nothing loaded.
    if (key != 'T' && key != '\r') {
      Line();
      Line();
      Line("Blasting off from Terra");
      Line();
      return;
    }
    Line("T");
    const int free = FreeHolds();
    AskNumber(
        "How many groups of Colonists do you want to take ([" + Commas(free) + "] empty holds) ? ",
        [this, free](const std::string& amount_text) {
          // Blank means as many as fit, and larger requests are cut to the free holds. With 30
          // holds free, both Enter and 50 load 30 groups.
          const long long amount =
              std::min<long long>(amount_text.empty() ? free : ParseNumber(amount_text), free);
          if (amount > 0) {
            colonists_ += static_cast<int>(amount);
            Line("The Colonists file aboard your ship.");
          }
          Line();
          Line("Blasting off from Terra");
          Line();
        });
  });
}

// Runs the corporation menu, which CitadelPrompt opens with X. Its callback redraws the prompt
// after each key except Q.
void Session::CorporatePrompt() {
  EnsureLineStart();
  Write(Str(kBrightGreen) + "Corporate command [" + Str(kYellow) + "TL=" + TimeLeftText() +
        Str(kBrightGreen) + "]:[" + Str(kYellow) + std::to_string(sector_) + Str(kBrightGreen) +
        "] (?=Help)? " + Str(kReset));
  // The question is stored by hand after the prompt has been written. The callback waits in
  // question_ for the next key, so the call below that repeats the menu stores a new question and
  // does not nest deeper with each key.
  question_ = {InputKind::kKey, 1, 0, [this](const std::string& answer) {
                 const char key = EchoKey(answer);
                 Line();
                 Line();
                 switch (key) {
                   case 'Q':
                     // Reopens the citadel if the player came from there; otherwise no question is
                     // set and the menu simply ends.
                     ReturnTo();
                     return;
                   case 'D':
                     Line("Corporations in the game:");
                     Line("   1  Practice Pilots      CEO: Practice Pilot");
                     Line("   2  Corp Falcons         CEO: Captain Zyrain");
                     Line();
                     break;
                   case 'L':
                     PlanetScan(true);
                     break;
                   case '\r':
                     break;
                   case '?':
                     Line("  D Display Corps  L Corp Planets  Q Quit Menu");
                     Line();
                     break;
                   default:
                     Line(kNotHere);
                     Line();
                     break;
                 }
                 // Reached by each case that ends in break, so a new entry needs no prompt call of
                 // its own.
                 CorporatePrompt();
               }};
  asked_ = true;
}

// Way back for menus that can be opened inside or outside a citadel. It does nothing when
// citadel_planet_ is negative, which leaves the caller without a new question.
void Session::ReturnTo() {
  if (citadel_planet_ >= 0) CitadelPrompt(citadel_planet_);
}

// Main menu of Stardock. Hardware, tavern and Underground have dialogues of their own that lead
// back here; Q returns without a new question, which ends the visit.
void Session::StardockPrompt() {
  EnsureLineStart();
  AskKey(Str(kYellow) + Str(kStardockPrompt) + Str(kReset), [this](const std::string& answer) {
    const char key = EchoKey(answer);
    Line();
    Line();
    // Shared by the shops that have nothing to sell: it prints the title and a fixed reply, then
    // asks the Stardock question again, so those cases must not prompt a second time.
    auto shop = [this](std::string_view title) {
      Line(title);
      Line();
      Line("Nothing here interests you right now.");
      Line();
      StardockPrompt();
    };
    switch (key) {
      case 'Q':
        return;
      case 'H':
        Line(kHardware);
        Line();
        HardwarePrompt();
        return;
      case 'T':
        Line(kTavern);
        Line();
        TavernPrompt();
        return;
      case 'U':
        Underground();
        return;
      case 'S':
        shop("<Federation Shipyards>");
        return;
      case 'G':
        shop("<Galactic Bank>");
        return;
      case 'P':
        shop("<Federal Space Police HQ>");
        return;
      case 'B':
        shop("<Singles Bar>");
        return;
      case 'C':
        shop("<Cineplex Videon Theatres>");
        return;
      case '+':
        shop("<Starbase Alpha Library>");
        return;
      case '?':
        Line(
            "  H Hardware  T Tavern  U Underground  S Shipyards  G Bank  P Police  Q Return To "
            "Your Ship");
        Line();
        StardockPrompt();
        return;
      default:
        StardockPrompt();
        return;
    }
  });
}

// Sells countable items from a small table and the TransWarp drive through BuyTransWarp. It asks
// again after each purchase or unknown key until Q returns to StardockPrompt.
void Session::HardwarePrompt() {
  EnsureLineStart();
  AskKey(Str(kHardwarePrompt), [this](const std::string& answer) {
    const char key = EchoKey(answer);
    Line();
    struct Item {
      char key;
      const char* name;
      int price;
      // Points at the session's own counter for this item, so a purchase through a copy of the
      // entry still reaches the player's stock.
      int* count;
    };
    const Item items[] = {{'E', "Ether Probes", 3000, &probes_},
                          {'P', "Photon Missiles", 12000, &photons_},
                          {'S', "Mine Disruptors", 6000, &disruptors_}};
    if (key == 'Q') {
      Line();
      StardockPrompt();
      return;
    }
    if (key == 'W') {
      BuyTransWarp();
      return;
    }
    for (const Item& item : items) {
      if (item.key != key) continue;
      // Whole units the player can pay for: 10,000 credits at 3,000 a probe give 3.
      const int affordable = credits_ / item.price;
      // The callback copies item, because the table is local and gone by the time the amount is
      // typed. The copied count pointer stays good, as it refers to a member of the session.
      AskNumber("How many " + std::string(item.name) + " do you want (Max " +
                    std::to_string(affordable) + ") [0]? ",
                [this, item, affordable](const std::string& amount_text) {
                  const long long amount = amount_text.empty() ? 0 : ParseNumber(amount_text);
                  // A number above the maximum buys nothing here; it is not cut down as in the
                  // cargo dialogues. Within the limit the cost cannot exceed credits_: 3 probes
                  // cost 9,000 of 10,000 and leave 1,000.
                  if (amount > 0 && amount <= affordable) {
                    *item.count += static_cast<int>(amount);
                    credits_ -= static_cast<int>(amount) * item.price;
                    Line("You now have " + std::to_string(*item.count) + " " + item.name + ".");
                  }
                  Line();
                  HardwarePrompt();
                });
      return;
    }
    // Keys that match nothing above, the question mark among them, end up here and get the price
    // list. The prices are written out in this text, so they must be changed together with the
    // table.
    Line(
        "  E Ether Probes (3,000)  P Photon Missiles (12,000)  S Mine Disruptors (6,000)  Q Leave");
    Line("  W TransWarp Drive (" + Commas(kTransWarpPrice) + ")");
    Line();
    HardwarePrompt();
  });
}

// Runs the tavern menu. Cases that break share the prompt call at the end, while Q and T return
// early because they pass control to another prompt.
void Session::TavernPrompt() {
  EnsureLineStart();
  AskKey(Str(kTavernPrompt), [this](const std::string& answer) {
    const char key = EchoKey(answer);
    Line();
    Line();
    switch (key) {
      case 'Q':
        StardockPrompt();
        return;
      case 'T':
        GrimyTrader();
        return;
      case 'B':
        Line("The bartender slides you a glass of something blue.");
        break;
      case 'E':
        Line("The food is terrible, but it is hot.");
        break;
      case '?':
        Line("  T Talk to Grimy Trader  B Buy From The Bar  E Order Some Food  Q Leave Tavern");
        break;
      default:
        break;
    }
    Line();
    TavernPrompt();
  });
}

// Lets the player ask the trader about a topic and, for the right one, buy the Underground
// password. Whatever the outcome, the talk ends in anything_else, which goes back to the tavern.
void Session::GrimyTrader() {
  // Captured by value in the callbacks below, since they run after this method has returned and
  // its locals are gone.
  auto anything_else = [this] {
    Line();
    // The reply is thrown away; any line typed here closes the conversation.
    AskLine(Str(kBarePrompt), 60, [this](const std::string&) {
      Line();
      TavernPrompt();
    });
  };
  AskLine(Str(kGrimyTrader), 60, [this, anything_else](const std::string& topic_text) {
    const std::string topic = Lower(topic_text);
    // A match anywhere in the line is enough, so "Tell me about the UNDERGROUND" works after
    // lower-casing.
    if (topic.find("underground") != std::string::npos) {
      AskKey(Str(kBuyPassword), [this, anything_else](const std::string& buy) {
        // Kept as a lambda because two paths lead to it: an immediate yes, and a yes after the
        // trader asks the player to think again.
        auto pay = [this, anything_else] {
          AskKey("\"It'll cost you " + Commas(kUndergroundFee) + " credits.  Will you pay?\" ",
                 [this, anything_else](const std::string& answer) {
                   // A yes without enough credits is treated as a refusal: N is printed and
                   // nothing is deducted.
                   if (UpperKey(answer) == 'Y' && credits_ >= kUndergroundFee) {
                     Line("Y");
                     credits_ -= kUndergroundFee;
                     Line(Str(kPasswordToday) + universe_.underground_password + ".");
                   } else {
                     Line("N");
                     Line("The trader shrugs and goes back to his drink.");
                   }
                   anything_else();
                 });
        };
        if (UpperKey(buy) == 'Y') {
          Line("Y");
          pay();
          return;
        }
        Line("N");
        AskKey(Str(kThinkAgain), [this, pay, anything_else](const std::string& again) {
          if (UpperKey(again) == 'Y') {
            Line("Y");
            pay();
          } else {
            Line("N");
            anything_else();
          }
        });
      });
      return;
    }
    if (topic.find("shit") != std::string::npos || topic.find("damn") != std::string::npos) {
      --alignment_;
      Line("The grimy trader is offended by your language.  Your alignment drops by 1 point.");
    } else {
      Line("The trader shrugs.  \"Never heard of it.\"");
    }
    anything_else();
  });
}

// Lets the player in with the current password and then offers to change it. Both answers to that
// offer lead on to UndergroundPrompt.
void Session::Underground() {
  Line(kUnderground);
  Line();
  AskLine(Str(kGuardAsks), 60, [this](const std::string& password) {
    // The comparison is exact, so capitals and spaces count, unlike the trader's topic search.
    if (password != universe_.underground_password) {
      Line("\"Wrong password, get lost!\"  The guard shoves you back out.");
      Line();
      StardockPrompt();
      return;
    }
    AskKey(Str(kNewPasswordQuestion), [this](const std::string& answer) {
      if (UpperKey(answer) != 'Y') {
        Line("N");
        UndergroundPrompt();
        return;
      }
      Line("Y");
      AskLine(Str(kNewPassword), 60, [this](const std::string& new_password) {
        // A blank line keeps the old password. A new one replaces the value in universe_, which is
        // also what the trader sells from then on.
        if (!new_password.empty()) universe_.underground_password = new_password;
        Line("\"Got it.\"");
        UndergroundPrompt();
      });
    });
  });
}

void Session::UndergroundPrompt() {
  EnsureLineStart();
  AskKey(Str(kUndergroundPrompt), [this](const std::string& answer) {
    const char key = EchoKey(answer);
    Line();
    if (key == 'Q') {
      Line();
      StardockPrompt();
      return;
    }
    if (key == '?')
      Line("  Q Leave the Underground");
    else
      Line("Nobody here pays you any attention.");
    UndergroundPrompt();
  });
}

// Asks for a single product key and calls exactly one of the two callbacks: chosen with an index
// from 0 to kProducts - 1, or other for a key outside that range.
void Session::AskProduct(const std::string& prompt, std::function<void(int)> chosen,
                         std::function<void()> other) {
  AskKey(prompt, [this, chosen, other](const std::string& key) {
    // A space is ignored by asking again with an empty prompt, so the question is not printed
    // twice.
    if (key[0] == ' ') {
      AskProduct("", chosen, other);
      return;
    }
    // '1' becomes 0 and '3' becomes 2. Enter gives a negative number and so goes to other.
    const int product = key[0] - '1';
    if (product >= 0 && product < kProducts)
      chosen(product);
    else
      other();
  });
}

// The drive is bought once; transwarp_ turns later attempts away before any credits are touched.
void Session::BuyTransWarp() {
  if (transwarp_) {
    Line(kTransWarpAlready);
    Line();
    HardwarePrompt();
    return;
  }
  AskKey(Str(kTransWarpOffer), [this](const std::string& answer) {
    // Consent and enough credits are needed together, and a yes that cannot be paid for prints N
    // and changes nothing.
    if (UpperKey(answer) == 'Y' && credits_ >= kTransWarpPrice) {
      Line("Y");
      credits_ -= kTransWarpPrice;
      transwarp_ = true;
      Line(kTransWarpInstalled);
    } else {
      Line("N");
    }
    Line();
    HardwarePrompt();
  });
}

// Asks twice before jumping to the target. It does not read transwarp_, so deciding whether the
// offer applies is up to the caller.
void Session::OfferTransWarp(int target) {
  AskKey(Str(kTransWarpQuestion), [this, target](const std::string& answer) {
    if (UpperKey(answer) != 'Y') {
      Line("N");
      // Refusing the drive still leaves the trip on, by way of PlotRoute. Refusing at the second
      // question drops it and the ship stays where it is.
      PlotRoute(target);
      return;
    }
    Line("Y");
    AskKey(Str(kAllSystemsReady), [this, target](const std::string& engage) {
      if (UpperKey(engage) != 'Y') {
        Line("N");
        Line();
        return;
      }
      Line("Y");
      Line();
      Line(kTransWarpEngaging);
      Line();
      // The move comes first, so that the display that follows describes a sector the ship has
      // already entered.
      EnterSector(target);
      ShowSector(target);
    });
  });
}

}  // namespace kz::practice
