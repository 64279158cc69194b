// The ship's computer and its terse interrogation mode.

#include <cctype>

#include "practice/format.h"
#include "practice/session.h"
#include "practice/texts.h"

namespace kz::practice {
namespace {

using namespace texts;

}  // namespace

// Prints the prompt, stores the handler for one key in question_ and returns without waiting. The
// handler runs when the key arrives, so the computer's loop is OnComputerKey calling this again
// once a command has finished.
void Session::ComputerPrompt() {
  EnsureLineStart();
  Write(Str(kBrightCyan) + "Computer command [" + Str(kYellow) + "TL=" + TimeLeftText() +
        Str(kBrightCyan) + "]:[" + Str(kYellow) + std::to_string(sector_) + Str(kBrightCyan) +
        "] (?=Help)? " + Str(kReset));
  question_ = {InputKind::kKey, 1, 0, [this](const std::string& key) { OnComputerKey(key); }};
  asked_ = true;
}

// Runs one command key. A branch either calls ComputerPrompt itself or hands that duty to what it
// calls: AskNumber's callbacks, the launch methods, ReturnTo or the interrogation mode. A new
// command that does neither would leave no new question behind it.
void Session::OnComputerKey(const std::string& typed) {
  // The raw byte is tested as unsigned, ahead of UpperKey and the echo, so a mode switch is
  // neither changed by upper-casing nor written back. With Today() this one byte is enough;
  // otherwise it is only the first of kModeSwitch, and the 1 handed to ModeSwitch is the index of
  // the next byte expected.
  if (Today() && static_cast<unsigned char>(typed[0]) == kTodaysModeSwitch) {
    Line();
    InterrogationPrompt();
    return;
  }
  if (!Today() && static_cast<unsigned char>(typed[0]) == kModeSwitch[0]) {
    ModeSwitch(1);
    return;
  }
  const char key = UpperKey(typed);
  if (key == '\r') {
    Line();
    ComputerPrompt();
    return;
  }
  // Control characters are not echoed, but they still reach the switch and end in its default
  // branch.
  if (Printable(key)) Write(std::string(1, key));
  Line();
  Line();
  switch (key) {
    case 'Q':
      Line(kComputerOff);
      Line();
      ReturnTo();
      return;
    case 'F':
      Line("<Computer Plot Course>");
      Line();
      AskNumber(
          Str(kPlotStart) + "[" + std::to_string(sector_) + "] ",
          [this](const std::string& from_text) {
            // Enter alone means the ship's sector. The empty text has to be tested first, because
            // ParseNumber returns -1 for it. The number is then captured by value, as the second
            // question is answered after this callback has returned.
            const int from = from_text.empty() ? sector_ : static_cast<int>(ParseNumber(from_text));
            AskNumber(Str(kPlotEnd), [this, from](const std::string& to_text) {
              const int to = static_cast<int>(ParseNumber(to_text));
              Line();
              const auto route = ShortestPath(universe_, from, to);
              if (to_text.empty()) {
                // Nothing plotted.
              } else if (!universe_.Valid(from) || !universe_.Valid(to)) {
                Line(kBadSector);
              } else if (route.empty()) {
                Line(Str(kNoRoute) + std::to_string(from) + " to sector " + std::to_string(to));
              } else {
                // The route counts both of its ends, so 5, 9, 12 has size 3 and makes 2 hops. The
                // branch above has already taken the empty route, for which size() - 1 would wrap
                // around.
                const int hops = static_cast<int>(route.size()) - 1;
                Line("The shortest path (" + std::to_string(hops) + " hops, " +
                     std::to_string(hops) + " turns) from sector " + std::to_string(from) +
                     " to sector " + std::to_string(to) + " is:");
                Write(RouteLines(route, Today()));
              }
              Line();
              ComputerPrompt();
            });
          });
      return;
    case 'R':
      AskNumber(Str(kReportSector) + "[" + std::to_string(sector_) + "] ",
                [this](const std::string& answer) {
                  const int sector =
                      answer.empty() ? sector_ : static_cast<int>(ParseNumber(answer));
                  Line();
                  // Explored comes first, so the port of an unexplored sector is not looked at,
                  // and the answer is the same as for a sector whose port class lies outside 1 to
                  // 8. CommerceReport makes no such check and relies on this one.
                  if (!Explored(sector) || universe_.At(sector).port.port_class < 1 ||
                      universe_.At(sector).port.port_class > 8) {
                    Line(kUnknownPort);
                    Line();
                  } else {
                    CommerceReport(sector);
                  }
                  ComputerPrompt();
                });
      return;
    case 'Y':
      PlanetScan(false);
      ComputerPrompt();
      return;
    case 'Z':
      FleetList(Str(kShipScanTitle));
      ComputerPrompt();
      return;
    case 'P':
      // No ComputerPrompt here, unlike after the two listings above: the launch asks further
      // questions, and its callbacks bring the prompt back when they are done.
      FirePhoton();
      return;
    case 'W':
      LaunchDisruptor();
      return;
    case '?':
    case '!':
      Line("<Computer Help>");
      Line();
      Line("  F  Plot Course       R  Port Report       Y  Personal Planets");
      Line("  Z  Ship Scan         W  Use Disruptor     P  Fire Photon");
      Line("  Q  Exit");
      Line();
      ComputerPrompt();
      return;
    // The letters of this group get kNotHere instead of kInvalid, which is left for keys such as J
    // or a digit.
    case 'E':
    case 'G':
    case 'M':
    case 'S':
    case 'T':
    case 'C':
    case 'O':
    case 'D':
    case 'N':
    case 'U':
    case 'I':
    case 'K':
    case 'V':
    case 'X':
    case 'B':
    case 'A':
    case 'H':
    case 'L':
      Line(kNotHere);
      Line();
      ComputerPrompt();
      return;
    default:
      Line(kInvalid);
      Line();
      ComputerPrompt();
      return;
  }
}

// Waits for the byte at index matched, which is also the number of bytes already recognised. With
// a sequence of three bytes the calls are ModeSwitch(1), then ModeSwitch(2), and the third byte
// opens the interrogation prompt. matched must stay below kModeSwitch.size(), so the sequence
// needs at least two bytes.
void Session::ModeSwitch(std::size_t matched) {
  // The rest of the sequence arrives as keys; nothing is echoed meanwhile.
  question_ = {InputKind::kKey, 1, 0, [this, matched](const std::string& key) {
                 // A wrong byte ends the attempt and is used up by it: it is not run as a computer
                 // command, and the bytes matched so far are forgotten.
                 if (static_cast<unsigned char>(key[0]) != kModeSwitch[matched]) {
                   Line();
                   Line(kInvalid);
                   Line();
                   ComputerPrompt();
                 } else if (matched + 1 == kModeSwitch.size()) {
                   Line();
                   InterrogationPrompt();
                 } else {
                   ModeSwitch(matched + 1);
                 }
               }};
  asked_ = true;
}

void Session::InterrogationPrompt() {
  EnsureLineStart();
  Write(Today() ? ": " : ":");
  question_ = {InputKind::kKey, 1, 0, [this](const std::string& key) { OnInterrogationKey(key); }};
  asked_ = true;
}

// Runs one interrogation key. Keys without a command, Enter included, get no error text, just a
// new line and the prompt again.
void Session::OnInterrogationKey(const std::string& typed) {
  const char key = UpperKey(typed);
  // Handled ahead of the echo, so with Today() the Q itself is not shown; in the other flavours it
  // is echoed and leaves through the switch below.
  if (Today() && key == 'Q') {
    // Today's servers say so when the mode is left.
    Line(kEndInterrogation);
    ComputerPrompt();
    return;
  }
  if (Printable(key)) Write(std::string(1, key));
  Line();
  switch (key) {
    case 'I':
      SectorReport();
      break;
    case 'R':
      PortReport();
      break;
    case 'F':
      PlotCourse();
      // Returns past the prompt at the end, since PlotCourse shows it from its callbacks once both
      // sectors have been answered.
      return;
    case 'Q':
      ComputerPrompt();
      return;
    default:
      break;
  }
  InterrogationPrompt();
}

// Writes one line per explored sector: its number, then its warps. Warps are set one column wider
// than the number, which keeps a blank between them. At a width of 5, sector 7 with warps 12 and
// 300 gives "    7    12   300".
void Session::SectorReport() {
  const std::size_t width = ReportWidth(universe_.size);
  for (int s = 1; s <= universe_.size; ++s) {
    if (!Explored(s)) continue;
    std::string line = Right(s, width);
    for (const int warp : universe_.At(s).warps) line += Right(warp, width + 1);
    Line(line);
  }
}

// Writes one line per explored sector with a port of class 1 to 8; other sectors are left out
// without a gap or a note. A "-" before an amount marks a product the port buys, a blank one it
// sells.
void Session::PortReport() {
  const std::size_t width = ReportWidth(universe_.size);
  for (int s = 1; s <= universe_.size; ++s) {
    const Port& port = universe_.At(s).port;
    if (!Explored(s) || port.port_class < 1 || port.port_class > 8) continue;
    std::string line = Right(s, width) + " ";
    for (int p = 0; p < kProducts; ++p) {
      const std::string mark = port.buys[static_cast<std::size_t>(p)] ? "-" : " ";
      const int amount = port.amount[static_cast<std::size_t>(p)];
      if (Major()) {
        // The hosted game's layout: the amount one column further right.
        line += mark + Right(amount, 6) + " " + Right(port.Percent(p), 3) + "%";
      } else {
        // 1520 units at 80% that the port buys read "- 1520  80%" here and "-  1520  80%" in the
        // layout above. The blank after the first two products makes up for the narrower amount,
        // so products start 12 columns apart in both layouts, and nothing trails the last one.
        line +=
            mark + Right(amount, 5) + " " + Right(port.Percent(p), 3) + "%" + (p < 2 ? " " : "");
      }
    }
    Line(line);
  }
}

// The interrogation mode's own course plot. Unlike the computer's F command it drops out at once
// on an empty destination, searches for a route only after both sectors have proved valid, and
// prints the route without a heading.
void Session::PlotCourse() {
  AskNumber(Str(kFromPrompt), [this](const std::string& from_text) {
    const int from = from_text.empty() ? sector_ : static_cast<int>(ParseNumber(from_text));
    AskNumber(Str(kToPrompt), [this, from](const std::string& to_text) {
      if (to_text.empty()) {
        InterrogationPrompt();
        return;
      }
      const int to = static_cast<int>(ParseNumber(to_text));
      if (!universe_.Valid(from) || !universe_.Valid(to)) {
        Line(kBadSector);
      } else {
        const auto route = ShortestPath(universe_, from, to);
        if (route.empty())
          Line(Str(kNoRoute) + std::to_string(from) + " to sector " + std::to_string(to));
        else
          Write(RouteLines(route));
      }
      InterrogationPrompt();
    });
  });
}

void Session::CommerceReport(int sector) {
  const Port& port = universe_.At(sector).port;
  EnsureLineStart();
  if (Major()) {
    Line(Str(kBrightGreen) + Str(kCommerceReport) + port.name + ": " + ShortDateText() + " " +
         TimeText() + Str(kReset));
  } else {
    Line(Str(kBrightGreen) + Str(kCommerceReport) + port.name + ": " + TimeText() + " " +
         LongDateText() + Str(kReset));
  }
  Line();
  Line(kDockingLog);
  if (port.docked_trader.empty()) {
    Line(kNoDockingLog);
  } else if (port.docked_minutes_ago >= 24 * 60) {
    Line(port.docked_trader + " docked " + std::to_string(port.docked_minutes_ago / (24 * 60)) +
         " day(s) ago.");
  } else {
    Line(port.docked_trader + " docked " + std::to_string(port.docked_minutes_ago / 60) +
         " hours and " + std::to_string(port.docked_minutes_ago % 60) + " minutes ago.");
  }
  Line();
  Line(Str(kMagenta) + Str(kTableHeader));
  Line(Str(kTableRule) + Str(kReset));
  for (int p = 0; p < kProducts; ++p) {
    const auto i = static_cast<std::size_t>(p);
    // "Buying " carries a trailing blank to be as long as "Selling", which keeps the amounts in
    // line. The last column is the ship's own cargo of the product, not a figure of the port.
    Line(Str(kCyan) + Left(kProductNames[i], 11) + (port.buys[i] ? "Buying " : "Selling") +
         Right(port.amount[i], 7) + Right(port.Percent(p), 7) + "%" + Right(cargo_[i], 8) +
         Str(kReset));
  }
  Line();
}

// Lists the planets of one owner, the flag choosing both the title and the owner looked for.
// Explored is not consulted, so a planet shows up even when its sector is unexplored.
void Session::PlanetScan(bool corporate) {
  EnsureLineStart();
  Line(std::string(27, ' ') + (corporate ? "Corporate Planet Scan" : "Personal Planet Scan"));
  Line();
  Line(" Sector  Planet Name           Fighters  Citadel   Ore     Org     Equ");
  // The rule is drawn with "=": the asset listing takes a line with dashes in columns 3 to 6
  // for the end of the planet list.
  Line(" ======  ====================  ========  =======  ======  ======  ======");
  int count = 0;
  for (int s = 1; s <= universe_.size; ++s) {
    for (const Planet& planet : universe_.At(s).planets) {
      if (planet.owner != (corporate ? Owner::kCorporation : Owner::kPlayer)) continue;
      ++count;
      // The widths follow the heading and rule above. Right keeps longer text whole, so a sector
      // number of five digits moves the rest of its row one column to the right.
      Line("  " + Right(s, 4) + "  " +
           Left("#" + std::to_string(planet.number) + " " + planet.name, 20) + "  " +
           Right(planet.fighters, 8) + "  " + Right(planet.citadel_level, 7) + "  " +
           Right(planet.stock[0], 6) + "  " + Right(planet.stock[1], 6) + "  " +
           Right(planet.stock[2], 6));
    }
  }
  if (count == 0)
    Line(Str(kNoPlanets));
  else
    Line(std::string(51, ' ') + "Total planets: " + std::to_string(count));
  Line();
}

// Photon missiles and mine disruptors are both launched from the Computer
// prompt into a sector next to the ship; `hit` tells what happened there.
void Session::LaunchIntoAdjacentSector(int& stock, const std::string& name, const std::string& verb,
                                       const std::string& target_prompt, int complete_above,
                                       std::function<void(int)> hit) {
  if (stock <= 0) {
    Line("You do not have any " + name + ".");
    Line();
    ComputerPrompt();
    return;
  }
  // stock is captured by reference and counted down only after two more answers, so it must
  // outlive this call. Both callers pass a member of the session; a local variable would dangle.
  // The texts and hit are captured as copies for the same reason.
  AskKey("You have " + std::to_string(stock) + " " + name + ".  Do you wish to " + verb +
             Ending(" one ? ", " one? "),
         [this, &stock, target_prompt, complete_above, hit](const std::string& answer) {
           if (UpperKey(answer) != 'Y') {
             Line();
             ComputerPrompt();
             return;
           }
           Line("Y");
           AskNumber(
               target_prompt,
               [this, &stock, hit](const std::string& target_text) {
                 const int target = static_cast<int>(ParseNumber(target_text));
                 if (target_text.empty() || target == 0) {
                   ComputerPrompt();
                   return;
                 }
                 // Only a warp leading out of the ship's sector counts, so a one-way warp from the
                 // target back to the ship is not enough. A refused target costs nothing, as the
                 // stock drops only in the other branch.
                 if (!universe_.HasWarp(sector_, target)) {
                   Line("That sector is not adjacent to your current sector.");
                 } else {
                   --stock;
                   // hit changes the target sector and prints the result, no more: the blank line
                   // and the prompt follow here for both weapons.
                   hit(target);
                 }
                 Line();
                 ComputerPrompt();
               },
               complete_above);
         });
}

void Session::FirePhoton() {
  LaunchIntoAdjacentSector(
      photons_, "Photon Missiles", "fire", Str(kPhotonTarget), universe_.size, [this](int target) {
        Line(Str(kPhotonLaunched) + std::to_string(target) + "!");
        Line("All fighters and mines in sector " + std::to_string(target) + " are disabled.");
      });
}

void Session::LaunchDisruptor() {
  LaunchIntoAdjacentSector(disruptors_, "Mine Disruptors", "launch", Str(kDisruptorTarget), 0,
                           [this](int target) {
                             Sector& sector = universe_.At(target);
                             // Read before the next line resets the field, or the report would
                             // always name the reset count. Only armid_mines is cleared; the rest
                             // of the sector stays as it is.
                             const int destroyed = sector.armid_mines.count;
                             sector.armid_mines = {};
                             Line(Str(kDisruptorLaunched) + std::to_string(target) + ".");
                             Line("It destroys " + std::to_string(destroyed) + " Armid mines.");
                           });
}

}  // namespace kz::practice
