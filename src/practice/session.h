#pragma once
// One game played over one connection: bytes typed by the player in, the
// game's text out. The session knows nothing of sockets or telnet; the
// server feeds it the player's bytes and sends what it wrote.
//
// Input is driven by one pending question at a time: a single key, a line, or
// a number. Each question carries the continuation that handles the answer,
// so a screen reads top to bottom as the game plays it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/player_state.h"
#include "practice/random.h"
#include "practice/universe.h"

namespace kz::practice {

// The standard game, the game hosted on MajorBBS, and the game as today's
// servers print it.
enum class Flavour { kStandard, kMajor, kToday };

class Session {
 public:
  // explored_percent of the sectors (the nearest to sector 1 first, by
  // warps) are known to the player from the start, as in a game played for
  // a while; with 0 only sector 1 is.
  Session(Universe universe, Flavour flavour, int explored_percent = 0);

  // The greeting and the first sector display with the main prompt.
  void Start();
  // Bytes the player typed (telnet already removed).
  void Feed(std::string_view bytes);
  // Everything written since the last call.
  std::string TakeOutput();
  // The player quit the game; the connection should close.
  bool Finished() const { return finished_; }

  const Universe& universe() const { return universe_; }
  int current_sector() const { return sector_; }
  bool Explored(int sector) const;
  int credits() const { return credits_; }

  // The player's game as it stands, and a game picked up from an earlier
  // connection (before Start; a state of another universe is ignored).
  // Both in player_state.cpp.
  PlayerState State() const;
  void Restore(const PlayerState& state);

 private:
  using Handler = std::function<void(const std::string&)>;
  enum class InputKind { kKey, kLine, kNumber };
  struct Question {
    InputKind kind = InputKind::kKey;
    std::size_t max_length = 0;
    int complete_above = 0;  // numbers end by themselves once value * 10 > this
    Handler handler;
  };

  // Input machinery (session.cpp).
  void FeedByte(unsigned char byte);
  void Answer(const std::string& typed);
  void AskKey(const std::string& prompt, Handler handler);
  // Inside a handler: ignore this answer and wait for another, prompt unchanged.
  void KeepAsking();
  void AskLine(const std::string& prompt, std::size_t max_length, Handler handler);
  void AskNumber(const std::string& prompt, Handler handler, int complete_above = 0);
  void Write(std::string_view text);
  // The upper-cased key of a one-key answer, echoed when it is printable.
  char EchoKey(const std::string& answer);
  void Line(std::string_view text = {});
  void EnsureLineStart();
  // Starts a sector-number answer whose first digit was typed at a key prompt.
  void BeginNumber(char first_digit, Handler handler);
  // A prompt ending that differs between the flavours.
  std::string Ending(std::string_view standard, std::string_view major) const {
    return std::string(Major() ? major : standard);
  }
  void Tick(int seconds);
  std::string TimeText() const;       // "02:40:44 PM"
  std::string LongDateText() const;   // "Sat Jul 25, 2054"
  std::string ShortDateText() const;  // "07/25/54"
  int MinutesLeft() const;
  // The time left as the prompts show it: minutes, or "02:30:00" on
  // today's servers.
  std::string TimeLeftText() const;
  bool Major() const { return flavour_ == Flavour::kMajor; }
  bool Today() const { return flavour_ == Flavour::kToday; }
  int FreeHolds() const;

  // Sectors and moving (sector.cpp).
  void MainPrompt();
  void OnMainKey(const std::string& key);
  void ShowSector(int sector);
  void MoveTo(int target);
  // The shortest route to a sector that is not next door, and the autopilot.
  void PlotRoute(int target);
  // With a TransWarp drive: the jump straight to the sector, or the route.
  void OfferTransWarp(int target);
  void EnterSector(int sector);
  void Autopilot(std::vector<int> route, std::size_t next, bool express);
  void StopInPrompt(std::vector<int> route, std::size_t next);
  void LongRangeScan();
  void LaunchProbe();
  void ShowHelp();
  void ShowInfo();
  void ShowStats();
  void ShowFighters();
  void ShowMines();
  void Transporter();
  void FighterReport();
  // The hops of a route, wrapped after a " >"; with indented set the lines
  // after the first begin with a blank, as today's Computer plots them.
  std::string RouteLines(const std::vector<int>& route, bool indented = false) const;
  std::string WarpsLine(int sector) const;

  // The computer and its interrogation mode (computer.cpp).
  void ComputerPrompt();
  void OnComputerKey(const std::string& key);
  void ModeSwitch(std::size_t matched);
  void InterrogationPrompt();
  void OnInterrogationKey(const std::string& key);
  void SectorReport();
  void PortReport();
  void PlotCourse();
  void CommerceReport(int sector);
  void PlanetScan(bool corporate);
  void FleetList(const std::string& title);
  void FirePhoton();
  void LaunchIntoAdjacentSector(int& stock, const std::string& name, const std::string& verb,
                                const std::string& target_prompt, int complete_above,
                                std::function<void(int)> hit);
  void LaunchDisruptor();

  // Ports (port.cpp).
  void PortMenu(std::function<void()> done);
  void Trade(std::function<void()> done);
  void NextSale(int product, std::function<void()> done);
  void NextPurchase(int product, std::function<void()> done);
  void Haggle(int product, int units, bool selling, int first_price, int price, int round,
              std::function<void()> done);
  int UnitPrice(const Port& port, int product, bool selling) const;
  void RobOrSteal(std::function<void()> done);
  void Rob(std::function<void()> done);
  void Steal(std::function<void()> done);
  void Bust(std::function<void()> done);
  void SpecialPort(std::function<void()> done);

  // Planets, corporation, Stardock (planet.cpp).
  void Land();
  void OnPlanet(int index);
  void PlanetPrompt(int index);
  void ShowPlanet(const Planet& planet);
  void PlanetProducts(int index, bool colonists);
  void PlanetMilitary(int index);
  void CitadelPrompt(int index);
  void TerraColonists();
  void CorporatePrompt();
  void StardockPrompt();
  void TavernPrompt();
  void GrimyTrader();
  void Underground();
  void UndergroundPrompt();
  // Asks for a product by its number 1..3; a blank before the digit is ignored.
  void AskProduct(const std::string& prompt, std::function<void(int)> chosen,
                  std::function<void()> other);
  void HardwarePrompt();
  void BuyTransWarp();
  void ReturnTo();  // back to where the computer or corporation menu was entered

  Universe universe_;
  Flavour flavour_;
  Random random_;
  std::string output_;
  bool at_line_start_ = true;
  bool in_escape_ = false;
  Question question_;
  Question repeat_;  // the question last answered, for KeepAsking
  bool asked_ = false;
  bool finished_ = false;

  // Line discipline: CR LF and CR NUL are one Enter; after a number that
  // ended by itself, a following Enter belongs to it.
  bool last_was_cr_ = false;
  bool swallow_enter_ = false;
  std::string typed_;

  std::vector<bool> explored_;
  int sector_ = 1;
  int turns_ = 5000;
  int credits_ = 99000;
  int holds_ = 40;
  std::array<int, kProducts> cargo_{};
  int colonists_ = 0;
  int fighters_ = 30;
  int shields_ = 20;
  int probes_ = 30;
  int photons_ = 2;
  int disruptors_ = 5;
  bool transwarp_ = false;  // a TransWarp drive, bought at the Hardware Emporium
  int experience_ = 0;
  int alignment_ = 0;
  int moves_ = 0;
  std::int64_t clock_seconds_ = 0;  // seconds since the game's fixed start time

  // Where the computer or the corporation menu returns to: -1 the main
  // prompt, otherwise the planet (index in the sector) whose citadel it is.
  int citadel_planet_ = -1;
};

// The mode-switch sequence typed at the Computer prompt; today's servers
// take "^".
inline constexpr std::array<unsigned char, 6> kModeSwitch = {200, 201, 202, 203, 204, 205};
inline constexpr unsigned char kTodaysModeSwitch = '^';

}  // namespace kz::practice
