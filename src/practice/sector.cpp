// The main prompt, the sector display, moving, scans, probes and the small
// screens reached from the main prompt.

#include <algorithm>
#include <cctype>

#include "practice/format.h"
#include "practice/session.h"
#include "practice/texts.h"

namespace kz::practice {
namespace {

using namespace texts;

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string Upper(const std::string& key) {
  std::string result = key;
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// Decides whether a typed key is echoed. Enter and other control characters are left out, as
// writing them would disturb the line.
bool Printable(const std::string& key) {
  return !key.empty() && static_cast<unsigned char>(key[0]) >= 32 &&
         static_cast<unsigned char>(key[0]) < 127;
}

// The default covers every owner but the player and the corporation, and takes the name from
// `other`.
std::string DeploymentOwner(const Deployment& deployment) {
  switch (deployment.owner) {
    case Owner::kPlayer:
      return "(yours)";
    case Owner::kCorporation:
      return "(belong to your Corp)";
    default:
      return "(belong to " + deployment.other + ")";
  }
}

// Moves that bring a message from the player's deployed fighters.
constexpr int kMovesPerFighterReport = 9;

}  // namespace

// Fills in question_ directly with OnMainKey as the handler, so the next key typed decides which
// command runs.
void Session::MainPrompt() {
  EnsureLineStart();
  Write(Str(kMagenta) + "Command [" + Str(kYellow) + "TL=" + TimeLeftText() + Str(kMagenta) +
        "]:[" + Str(kYellow) + std::to_string(sector_) + Str(kMagenta) + "] (?=Help)" +
        (Today() ? "? : " : Ending(" : ", "? : ")) + Str(kReset));
  question_ = {InputKind::kKey, 1, 0, [this](const std::string& key) { OnMainKey(key); }};
  asked_ = true;
}

void Session::OnMainKey(const std::string& typed) {
  const std::string key = Upper(typed);
  // A digit is the start of a sector number, so it is handed on as the first character of the
  // number instead of being treated as a command. MoveTo checks the finished number.
  if (key[0] >= '0' && key[0] <= '9') {
    BeginNumber(key[0], [this](const std::string& answer) {
      MoveTo(static_cast<int>(ParseNumber(answer)));
    });
    return;
  }
  if (key == "\r") {
    Line();
    return;
  }
  if (Printable(key)) Write(key);
  Line();
  switch (key[0]) {
    case 'D':
      Line(kReDisplay);
      Line();
      ShowSector(sector_);
      return;
    case 'M':
      Line("<Move>");
      AskNumber(
          Str(kMoveQuestion),
          [this](const std::string& answer) {
            // An empty answer cancels the move without a message.
            if (!answer.empty()) MoveTo(static_cast<int>(ParseNumber(answer)));
          },
          universe_.size);
      return;
    case 'P':
      PortMenu({});
      // The empty callback means that nothing follows the port visit; Autopilot's stop passes a
      // real one to come back to its own prompt.
      return;
    case 'C':
      // Cleared here and before the corporate menu, so that neither prompt starts with a planet
      // number left from earlier.
      citadel_planet_ = -1;
      Line(kComputerOn);
      Line();
      ComputerPrompt();
      return;
    case 'S':
      LongRangeScan();
      return;
    case 'E':
      LaunchProbe();
      return;
    case 'L':
      Land();
      return;
    case 'I':
      ShowInfo();
      return;
    case 'V':
      ShowStats();
      return;
    case 'G':
      ShowFighters();
      return;
    case 'K':
      ShowMines();
      return;
    case 'X':
      Transporter();
      return;
    case 'T':
      citadel_planet_ = -1;
      CorporatePrompt();
      return;
    case 'Q':
      AskKey(Str(kQuitQuestion), [this](const std::string& answer) {
        // Y alone ends the session; any other key, Enter included, leaves finished_ untouched.
        if (Upper(answer) == "Y") {
          Line("Y");
          Line();
          Line(kGoodbye);
          finished_ = true;
        } else {
          Line();
        }
      });
      return;
    case '?':
    case '!':
      ShowHelp();
      return;
    // These letters are kept apart from the default so that they get a message of their own
    // instead of the one for an invalid key.
    case 'J':
    case 'R':
    case 'U':
    case 'W':
    case 'A':
    case 'F':
    case 'H':
    case 'O':
    case 'B':
    case 'Z':
      Line(kNotHere);
      Line();
      return;
    default:
      Line(kInvalid);
      Line();
      return;
  }
}

// Sectors not yet explored stand in parentheses: warps to 2 and 7 with 7 unexplored read "2 -
// (7)". The result depends on explored_, so marking a sector changes how its neighbours are shown
// afterwards.
std::string Session::WarpsLine(int sector) const {
  std::string line = Str(kBrightGreen) + Str(kWarpsName) + Str(kYellow) + ":  " + Str(kGreen);
  const auto& warps = universe_.At(sector).warps;
  for (std::size_t i = 0; i < warps.size(); ++i) {
    if (i > 0) line += Str(kYellow) + " - " + Str(kGreen);
    const int warp = warps[i];
    line += Explored(warp) ? std::to_string(warp) : "(" + std::to_string(warp) + ")";
  }
  return line + Str(kReset);
}

// Shows a sector without marking it explored. The callers that reveal a new sector set its flag
// first.
void Session::ShowSector(int number) {
  const Sector& sector = universe_.At(number);
  // Expects the name padded to eight characters, which it cuts off before adding its own colon; a
  // shorter label would shift the column.
  auto label = [](std::string_view text) {
    // "Ports   : " -> the name part in green, the colon in yellow.
    return Str(kBrightGreen) + Str(text.substr(0, 8)) + Str(kYellow) + ": " + Str(kCyan);
  };
  EnsureLineStart();
  Line(label(kSectorLabel) + Str(kBrightCyan) + std::to_string(number) + Str(kGreen) +
       Str(number <= 10 ? kFederation : kUncharted) + Str(kReset));
  if (!sector.beacon.empty()) Line(label(kBeaconLabel) + sector.beacon + Str(kReset));
  const Port& port = sector.port;
  // A negative class means that the sector has no port. Classes 0 and 9 are the special port and
  // StarDock and get fixed words in place of a trading pattern.
  if (port.port_class >= 0) {
    std::string ending;
    if (port.port_class == 0)
      ending = "(Special)";
    else if (port.port_class == 9)
      ending = "(StarDock)";
    else
      ending = "(" + ClassPattern(port.port_class) + ")";
    Line(label(kPortsLabel) + port.name + ", " + Str(kYellow) + "Class " +
         std::to_string(port.port_class) + " " + Str(kCyan) + ending + Str(kReset));
  }
  for (std::size_t i = 0; i < sector.planets.size(); ++i) {
    const Planet& planet = sector.planets[i];
    const std::string text = "(" + std::string(1, planet.type) + ") " + planet.name;
    // The label goes on the first entry and later ones are indented under it. Traders and parked
    // ships work the same way but take two lines each.
    Line((i == 0 ? label(kPlanetsLabel) : Str(kContinuation)) + Str(kCyan) + text + Str(kReset));
  }
  for (std::size_t i = 0; i < sector.traders.size(); ++i) {
    const Trader& trader = sector.traders[i];
    Line((i == 0 ? label(kTradersLabel) : Str(kContinuation)) + trader.name + ", w/ " +
         Commas(trader.fighters) + " ftrs,");
    Line(Str(kContinuation) + " in " + trader.ship_name + " (" + trader.ship_type + ")" +
         Str(kReset));
  }
  for (std::size_t i = 0; i < sector.ships.size(); ++i) {
    const ParkedShip& ship = sector.ships[i];
    Line((i == 0 ? label(kShipsLabel) : Str(kContinuation)) + ship.name + " [Owned by] " +
         ship.owner + ", w/ " + Commas(ship.fighters) + " ftrs,");
    Line(Str(kContinuation) + " (" + ship.ship_type + ")" + Str(kReset));
  }
  if (sector.fighters.count > 0) {
    Line(label(kFightersLabel) + Commas(sector.fighters.count) + " " +
         DeploymentOwner(sector.fighters) + " [" +
         (sector.fighters.offensive ? "Offensive" : "Defensive") + "]" + Str(kReset));
  }
  if (sector.nav_hazard > 0) {
    Line(label(kNavHazLabel) + std::to_string(sector.nav_hazard) + "% (Space Debris/Asteroids)" +
         Str(kReset));
  }
  // The index trick used for planets does not work here: a sector may hold limpets and no armids,
  // so the label belongs to the first kind that is really present.
  bool first_mines = true;
  // The loop holds pointers to the sector's own members, because the kind is told below by
  // comparing addresses.
  for (const auto* mines : {&sector.armid_mines, &sector.limpet_mines}) {
    if (mines->count <= 0) continue;
    const std::string kind = mines == &sector.armid_mines ? "(Type 1 Armid)" : "(Type 2 Limpet)";
    const std::string owner = mines->owner == Owner::kOther ? Str(kNotYours) : " (yours)";
    Line((first_mines ? label(kMinesLabel) : Str(kContinuation)) + std::to_string(mines->count) +
         " " + kind + owner + Str(kReset));
    first_mines = false;
  }
  Line(WarpsLine(number));
  Line();
}

// The step shared by direct moves and the autopilot. It checks neither the warp nor the turns
// left, so callers must do that first, or turns_ could drop below zero.
void Session::EnterSector(int number) {
  sector_ = number;
  explored_[static_cast<std::size_t>(number)] = true;
  // Entry 0 of the fleet is the ship being flown. Its sector has to follow sector_, since
  // FleetList measures from it and Transporter leaves the ship there when the player beams away.
  if (!universe_.fleet.empty()) universe_.fleet[0].sector = number;
  --turns_;
  ++moves_;
  Tick(5);
}

// Picks the way to travel: a direct warp is taken at once, otherwise a ship with transwarp gets
// that offer, and the rest get a plotted route to confirm.
void Session::MoveTo(int target) {
  EnsureLineStart();
  // Has to come first, because the number is whatever the player typed and the steps below use it
  // to look up sectors and index explored_.
  if (!universe_.Valid(target)) {
    Line(kBadSector);
    Line();
    return;
  }
  if (target == sector_) {
    Line(kAlreadyHere);
    Line();
    return;
  }
  if (turns_ <= 0) {
    Line(kNoTurns);
    Line();
    return;
  }
  if (universe_.HasWarp(sector_, target)) {
    Line(Str(kWarpingTo) + std::to_string(target));
    Line();
    EnterSector(target);
    ShowSector(target);
    // moves_ also counts autopilot hops, but the report is made only here. If the ninth move falls
    // inside an autopilot run, no report appears for it.
    if (moves_ % kMovesPerFighterReport == 0) FighterReport();
    return;
  }
  if (transwarp_) {
    OfferTransWarp(target);
    return;
  }
  PlotRoute(target);
}

void Session::PlotRoute(int target) {
  std::vector<int> route = ShortestPath(universe_, sector_, target);
  if (route.empty()) {
    Line(Str(kNoRoute) + std::to_string(sector_) + " to sector " + std::to_string(target));
    Line();
    return;
  }
  // The route includes the sector the ship is in, so 1, 4, 9 is two hops. As each hop costs one
  // turn, the same number serves for both.
  const int hops = static_cast<int>(route.size()) - 1;
  Line("The shortest path (" + std::to_string(hops) + " hops, " + std::to_string(hops) +
       " turns) from sector " + std::to_string(sector_) + " to sector " + std::to_string(target) +
       " is:");
  Write(RouteLines(route));
  Line();
  AskKey(Str(kEngage), [this, route](const std::string& answer) {
    const std::string key = Upper(answer);
    if (key != "Y" && key != "N" && key != "S" && key != "E" && key != "\r") {
      KeepAsking();  // other keys are ignored
      return;
    }
    if (Printable(key)) Write(key);
    Line();
    // Past this point N is out, and Enter falls through to the last call, where it means the same
    // as Y.
    if (key == "N") {
      Line();
      return;
    }
    if (key == "S") {
      // Single step: one hop, then the main prompt.
      Autopilot({route[0], route[1]}, 1, false);
      return;
    }
    // Starts at index 1 because route[0] is the current sector; entering it again would cost a
    // turn.
    Autopilot(route, 1, key == "E");
  });
}

// Flies the route from index `next` until it arrives, the turns run out or a stop is offered. The
// stop returns from here, and StopInPrompt calls back in with the rest of the route, so all
// progress lives in `route` and `next`.
void Session::Autopilot(std::vector<int> route, std::size_t next, bool express) {
  for (; next < route.size(); ++next) {
    const int number = route[next];
    // Checked before every hop, since a route may be longer than the turns left. The ship then
    // stays in the last sector it entered.
    if (turns_ <= 0) {
      Line(kNoTurns);
      Line();
      return;
    }
    const bool last = next + 1 == route.size();
    EnterSector(number);
    // Express skips the display of sectors on the way; they are still marked explored and charged
    // by EnterSector.
    if (!express || last) {
      EnsureLineStart();
      Line();
      Line(Str(kAutoWarpingTo) + std::to_string(number));
      Line();
      ShowSector(number);
    }
    if (last) {
      Line(Str(kArriving) + std::to_string(number) + Str(kAutopilotOff));
      Line();
      return;
    }
    const Sector& sector = universe_.At(number);
    // Empty sectors are passed without asking. The ship has already entered this one, so the
    // prompt gets next + 1, the hop still to come.
    if (!express && (sector.port.port_class >= 0 || !sector.planets.empty())) {
      StopInPrompt(std::move(route), next + 1);
      return;
    }
  }
}

void Session::StopInPrompt(std::vector<int> route, std::size_t next) {
  EnsureLineStart();
  AskKey(Str(kStopIn), [this, route, next](const std::string& answer) {
    const std::string key = Upper(answer);
    // The list has to match the cases below. A key outside it is ignored with the question left
    // open, and nothing is echoed.
    if (std::string("YNEDP\r").find(key[0]) == std::string::npos) {
      KeepAsking();
      return;
    }
    if (Printable(key)) Write(key);
    Line();
    switch (key[0]) {
      // Stopping just returns: the ship is already in this sector, and the rest of the route is
      // dropped.
      case 'Y':
        Line();
        return;
      case 'N':
      case '\r':
        Autopilot(route, next, false);
        return;
      case 'E':
        // Switches to express for the remaining hops, so there are no more stops before the
        // destination.
        Autopilot(route, next, true);
        return;
      case 'D':
        Line(kReDisplay);
        Line();
        ShowSector(sector_);
        StopInPrompt(route, next);
        return;
      case 'P':
        // The rest of the route travels inside the callback, so leaving the port returns to this
        // question and the trip can go on.
        PortMenu([this, route, next] { StopInPrompt(route, next); });
        return;
      default:
        StopInPrompt(route, next);
        return;
    }
  });
}

std::string Session::RouteLines(const std::vector<int>& route, bool indented) const {
  // Long routes wrap after a " >", so every line but the last ends in ">";
  // a line with its arrow stays within 79 columns.
  constexpr std::size_t kWidth = 77;
  std::string lines;
  std::string line;
  for (std::size_t i = 0; i < route.size(); ++i) {
    const int sector = route[i];
    // Formatted before the width test because parentheses add two columns to an unexplored sector.
    const std::string token =
        Explored(sector) ? std::to_string(sector) : "(" + std::to_string(sector) + ")";
    if (line.empty()) {
      line = token;
    } else if (line.size() + 3 + token.size() > kWidth) {
      // The 3 in the test above is the width of " > ". A line of 72 characters and a token of 3
      // make 78, over 77, so the line is closed with its arrow and the token starts the next one.
      // The indent applies to these later lines, not to the first.
      lines += line + " >\r\n";
      line = (indented ? " " : "") + token;
    } else {
      line += " > " + token;
    }
  }
  return lines + line + "\r\n";
}

void Session::LongRangeScan() {
  AskKey(Str(kScanQuestion), [this](const std::string& answer) {
    const std::string key = Upper(answer);
    if (Printable(key)) Write(key);
    Line();
    if (key == "Q") {
      Line();
      return;
    }
    Line();
    if (key == "H") {
      Line(kLongRange);
      Line();
      for (const int warp : universe_.At(sector_).warps) {
        // Marked one at a time as the loop runs, so a neighbour shown later can list an earlier
        // one without parentheses. This scan explores sectors; the density scan below does not.
        explored_[static_cast<std::size_t>(warp)] = true;
        ShowSector(warp);
      }
      return;
    }
    // Every key other than Q and H ends up here, Enter included.
    Line(kDensity);
    Line();
    Line("Sector  (" + Right(sector_, 4) + ")  ==> Your ship");
    for (const int warp : universe_.At(sector_).warps) {
      const Sector& sector = universe_.At(warp);
      // A weighted sum: 100 for a port, 500 a planet, 40 a trader, 5 a fighter and 10 a mine. A
      // port, one planet and 20 fighters give 100 + 500 + 100 = 700. Parked ships add nothing.
      int density = sector.port.port_class >= 0 ? 100 : 0;
      density += static_cast<int>(sector.planets.size()) * 500 +
                 static_cast<int>(sector.traders.size()) * 40;
      density +=
          sector.fighters.count * 5 + (sector.armid_mines.count + sector.limpet_mines.count) * 10;
      Line("Sector  (" + Right(warp, 4) + ") ==> " + Right(density, 6) +
           "  Warps : " + std::to_string(sector.warps.size()) +
           "    NavHaz : " + Right(sector.nav_hazard, 5) + "%    Anom : No");
    }
    Line();
  });
}

void Session::LaunchProbe() {
  if (probes_ <= 0) {
    Line(kNoProbes);
    Line();
    return;
  }
  AskNumber(Str(kProbeQuestion), [this](const std::string& answer) {
    const int target = static_cast<int>(ParseNumber(answer));
    if (answer.empty()) {
      Line();
      return;
    }
    const std::vector<int> route = ShortestPath(universe_, sector_, target);
    // Covers two cases: an empty route means no way there, and a route of one sector means the
    // target is where the ship already is.
    if (route.size() < 2) {
      Line(kBadSector);
      Line();
      return;
    }
    // Taken off only once a route is known, so a cancelled or refused target costs no probe.
    --probes_;
    for (std::size_t i = 1; i < route.size(); ++i) {
      const int number = route[i];
      Line();
      Line(Str(kProbeEntering) + std::to_string(number));
      Line();
      explored_[static_cast<std::size_t>(number)] = true;
      ShowSector(number);
      // Tested after the sector has been marked and shown, so the player keeps the view of the
      // sector where the probe was lost. Fighters of the player or the corporation let it pass.
      if (universe_.At(number).fighters.owner == Owner::kOther &&
          universe_.At(number).fighters.count > 0) {
        Line(kProbeDestroyed);
        Line();
        return;
      }
    }
    Line(kProbeEnd);
    Line();
  });
}

// A fixed text, so a command added to or removed from the switch in OnMainKey has to be changed
// here as well.
void Session::ShowHelp() {
  Line();
  Line("<Main Menu>");
  Line();
  Line("  D  Re-Display Sector      P  Port              M  Move");
  Line("  C  Engage Computer        L  Land On Planet    S  Long Range Scan");
  Line("  E  Use EtherProbe         I  Ship Info         V  Game Stats");
  Line("  G  Show Fighters          K  Show Mines        X  Transporter Pad");
  Line("  T  Corporate Menu         Q  Quit");
  Line("  Type a sector number to move there.");
  Line();
}

void Session::ShowInfo() {
  // Needs a fleet with at least one ship, because front() on an empty vector is undefined. Name
  // and type come from that entry; the figures below are the session's own members.
  const FleetShip& ship = universe_.fleet.front();
  Line(Str(kInfoTitle));
  Line();
  Line("Trader Name    : Practice Pilot");
  Line("Rank and Exp   : " + Commas(experience_) +
       " points, Alignment=" + std::to_string(alignment_) + " Civilian");
  Line("Corp           # 1, Practice Pilots");
  Line("Ship Name      : " + ship.name);
  Line("Ship Info      : " + ship.ship_type);
  Line("Current Sector : " + std::to_string(sector_));
  Line("Turns left     : " + Commas(turns_));
  Line("Total Holds    : " + std::to_string(holds_) + " - Fuel Ore=" + std::to_string(cargo_[0]) +
       " Organics=" + std::to_string(cargo_[1]) + " Equipment=" + std::to_string(cargo_[2]) +
       " Colonists=" + std::to_string(colonists_) + " Empty=" + std::to_string(FreeHolds()));
  Line("Fighters       : " + Commas(fighters_));
  Line("Shield points  : " + Commas(shields_));
  Line("Ether Probes   : " + std::to_string(probes_));
  Line("Photon Missiles: " + std::to_string(photons_));
  Line("Mine Disruptors: " + std::to_string(disruptors_));
  Line("Planet Scanner : Yes");
  Line("LongRange Scan : Holographic Scanner");
  Line("Credits        : " + Commas(credits_));
  Line();
}

void Session::ShowStats() {
  long long cash = 0, fighters = 0, mines = 0;
  int planets = 0, citadels = 0;
  // Sectors are numbered from 1 to size inclusive. The whole universe is added up on each request,
  // with nothing kept between calls.
  for (int s = 1; s <= universe_.size; ++s) {
    const Sector& sector = universe_.At(s);
    cash += sector.port.credits;
    fighters += sector.fighters.count;
    mines += sector.armid_mines.count + sector.limpet_mines.count;
    for (const Planet& planet : sector.planets) {
      ++planets;
      if (planet.citadel_level > 0) ++citadels;
    }
  }
  // Guards against division by zero in a universe without planets. The result is rounded down: 3
  // citadels on 8 planets give 37.
  const int percent = planets > 0 ? citadels * 100 / planets : 0;
  Line(Str(kCurrentStats) + LongDateText() + " " + TimeText());
  Line();
  Line("   Credits are open to robbery with a cash of " + Commas(cash) + ".");
  Line(Right(planets, 6) + " planets exist in the game, " + Right(percent, 3) +
       "% of them have Citadels.");
  Line(Right(Commas(fighters), 8) + " Fighters and " + Commas(mines) +
       " Mines are deployed in the universe.");
  Line();
}

void Session::ShowFighters() {
  Line(Str(kFighterScanTitle));
  Line();
  Line("  Sector    Fighters  Owned by    Mode");
  Line("  ======    ========  ========    =========");
  long long total = 0;
  for (int s = 1; s <= universe_.size; ++s) {
    const Deployment& fighters = universe_.At(s).fighters;
    // Leaves personal and corporate fighters, and the total covers both.
    if (fighters.count <= 0 || fighters.owner == Owner::kOther || fighters.owner == Owner::kNobody)
      continue;
    total += fighters.count;
    Line("  " + Right(s, 4) + "      " + Right(fighters.count, 6) + "  " +
         (fighters.owner == Owner::kPlayer ? "Personal    " : "Corp        ") +
         (fighters.offensive ? "Offensive" : "Defensive"));
  }
  if (total == 0)
    Line(Str(kNoFighters));
  else
    Line(Right(Commas(total), 17) + "  Total");
  Line();
}

void Session::ShowMines() {
  // One pass for each kind, armid first, with a heading and a total of its own. Unlike the fighter
  // list, this one leaves out corporate deployments.
  for (const bool limpet : {false, true}) {
    Line(limpet ? Str(kLimpetScanTitle) : Str(kArmidScanTitle));
    Line();
    Line("  Sector          Mines  Owned by");
    long long total = 0;
    for (int s = 1; s <= universe_.size; ++s) {
      const Deployment& mines = limpet ? universe_.At(s).limpet_mines : universe_.At(s).armid_mines;
      if (mines.count <= 0 || mines.owner != Owner::kPlayer) continue;
      total += mines.count;
      Line("  " + Right(s, 4) + "         " + Right(mines.count, 3) + "  Personal");
    }
    if (total == 0)
      Line(Str(kNoMines));
    else
      Line(Right(Commas(total), 17) + "  Total");
    Line();
  }
}

// Returns to its own list after every transfer or refusal, so the player can change ships several
// times; an empty answer or a number that is not positive leaves it.
void Session::Transporter() {
  FleetList(Str(kTransportTitle));
  AskNumber(Str(kTransportQuestion), [this](const std::string& answer) {
    const int number = static_cast<int>(ParseNumber(answer));
    if (answer.empty() || number <= 0) {
      Line();
      return;
    }
    auto ship = std::find_if(universe_.fleet.begin(), universe_.fleet.end(),
                             [number](const FleetShip& s) { return s.number == number; });
    if (ship == universe_.fleet.end()) {
      Line("You don't own a ship with that number.");
      Transporter();
      return;
    }
    // The first entry is the ship the player is in. Turning it away here means the swap below is
    // between two different ships.
    if (ship == universe_.fleet.begin()) {
      Line("You are already aboard that ship.");
      Transporter();
      return;
    }
    // Kept as an index because the password answer comes in a later call; an iterator would be
    // invalid by then if the vector had been reallocated.
    const std::size_t index = static_cast<std::size_t>(ship - universe_.fleet.begin());
    auto beam = [this, index] {
      // The swap puts the chosen ship in entry 0, the place the rest of the class reads as the
      // ship being flown. The old ship takes the freed entry and keeps its sector, so it can be
      // boarded again from the list.
      std::swap(universe_.fleet[0], universe_.fleet[index]);
      sector_ = universe_.fleet[0].sector;
      explored_[static_cast<std::size_t>(sector_)] = true;
      Line(Str(kSecurityAccepted));
      Line();
      ShowSector(sector_);
      Transporter();
    };
    // A ship without a password is boarded at once; the other path runs the same steps after a
    // match.
    if (ship->password.empty()) {
      beam();
      return;
    }
    AskLine(Str(kShipPassword), 20, [this, index, beam](const std::string& password) {
      if (password == universe_.fleet[index].password) {
        beam();
      } else {
        Line(Str(kSecurityRejected));
        Transporter();
      }
    });
  });
}

void Session::FleetList(const std::string& title) {
  EnsureLineStart();
  Line(title);
  Line();
  Line(" Ship Sect  Name                  Fighters  Shields  Hops  Type");
  Line("---- ----   --------------------  --------  -------  ----  ------------------");
  for (const FleetShip& ship : universe_.fleet) {
    const auto route = ShortestPath(universe_, sector_, ship.sector);
    // Zero stands both for a ship in the current sector and for one that no route reaches.
    const int hops = route.empty() ? 0 : static_cast<int>(route.size()) - 1;
    Line(Right(ship.number, 4) + " " + Right(ship.sector, 4) + "  " + Left(ship.name, 22) +
         Right(ship.fighters, 6) + "  " + Right(ship.shields, 6) + "  " + Right(hops, 3) + "  " +
         ship.ship_type);
  }
  Line();
}

void Session::FighterReport() {
  int watched = 0;
  // The loop stops at the first match, so the report names the lowest-numbered sector holding the
  // player's own fighters. Corporate fighters do not count, and with none of the player's deployed
  // nothing is printed.
  for (int s = 1; s <= universe_.size && watched == 0; ++s) {
    if (universe_.At(s).fighters.owner == Owner::kPlayer && universe_.At(s).fighters.count > 0)
      watched = s;
  }
  if (watched == 0) return;
  Line(Str(kRed) + Str(kFighterReport) + TimeText() + " on: " + ShortDateText() + Str(kReset));
  Line(Str(kFighterReportSector) + std::to_string(watched) +
       ": Captain Zyrain's Merchant Cruiser passed through.");
  Line();
}

}  // namespace kz::practice
