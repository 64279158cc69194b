/*
 * Turns the player's bytes into answers to one pending question and collects the game's text until
 * the server takes it. Feed passes bytes to FeedByte, which edits and echoes the input; Answer
 * then advances the clock and runs the question's handler, which usually asks the next question
 * through AskKey, AskLine or AskNumber. When no question is left pending and the game is not over,
 * the main prompt comes back. Output goes through Write, which also tracks whether the cursor is
 * at the start of a line. The date, time and time-left texts are derived from clock_seconds_
 * alone.
 */
#include "practice/session.h"

#include <algorithm>
#include <utility>

#include "practice/format.h"
#include "practice/texts.h"

namespace kz::practice {
namespace {

// The game's clock starts at Sat Jul 25, 2054 02:40:44 PM and advances only
// with what the player does, so a replayed game prints the same times.
constexpr int kStartYear = 2054;
constexpr int kStartMonth = 7;
constexpr int kStartDay = 25;
constexpr int kStartSecondOfDay = 14 * 3600 + 40 * 60 + 44;
constexpr int kTimeLimitMinutes = 150;
// Thirty answers therefore take one minute of the game's clock, however long the player really
// thinks.
constexpr int kSecondsPerAnswer = 2;

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Days since 1970-01-01 of a civil date, and back.
long long DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so that a leap day falls at the end of a year; January and
  // February belong to the year before.
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yoe = year - era * 400;
  // For July 25, 2054: era 5, yoe 54, doy (153 * 4 + 2) / 5 + 24 = 146, doe 19869, and the result
  // is day 30886.
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil step by step: day 30886 gives era 5, doe 19869, yoe 54, doy 146 and mp 4,
// which is July 25, 2054 again.
void CivilFromDays(long long days, int& year, int& month, int& day) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

// random_ reads its seed from universe_, which works because universe_ is declared, and so
// initialised, first. Two sessions of the same universe start from the same seed.
Session::Session(Universe universe, Flavour flavour, int explored_percent)
    : universe_(std::move(universe)), flavour_(flavour), random_(universe_.seed ^ 0x5EC7105Eull) {
  // Sectors are numbered from 1, so there is one element more than sectors and index 0 stays
  // unused.
  explored_.assign(static_cast<std::size_t>(universe_.size) + 1, false);
  explored_[1] = true;
  // The sectors in the order of their distance from sector 1 (those out of
  // reach last, by number), as many as the share asks for.
  const auto wanted = static_cast<std::size_t>(
      (static_cast<long long>(universe_.size) * std::clamp(explored_percent, 0, 100) + 50) / 100);
  // Serves as the queue of a breadth-first walk and as the count of explored sectors. For 1000
  // sectors at 25 percent, wanted is (25000 + 50) / 100 = 250; at 0 percent it is 0, both loops
  // are skipped and only sector 1 is known.
  std::vector<int> order = {1};
  for (std::size_t next = 0; next < order.size() && order.size() < wanted; ++next) {
    for (const int warp : universe_.At(order[next]).warps) {
      if (explored_[static_cast<std::size_t>(warp)]) continue;
      // Marked when queued rather than when visited, so a sector reached by several warps is
      // counted once.
      explored_[static_cast<std::size_t>(warp)] = true;
      order.push_back(warp);
      if (order.size() == wanted) break;
    }
  }
  for (int s = 2; s <= universe_.size && order.size() < wanted; ++s) {
    if (explored_[static_cast<std::size_t>(s)]) continue;
    explored_[static_cast<std::size_t>(s)] = true;
    order.push_back(s);
  }
  if (!universe_.fleet.empty()) universe_.fleet[0].sector = 1;
}

bool Session::Explored(int sector) const {
  return universe_.Valid(sector) && explored_[static_cast<std::size_t>(sector)];
}

void Session::Start() {
  Write(texts::kReset);
  Write("\x1b[2J");
  // Write leaves this flag alone during escape sequences, so clearing the screen has to set it by
  // hand.
  at_line_start_ = true;
  Line();
  Line(std::string(texts::kBrightCyan) + std::string(texts::kTitle) + std::string(texts::kReset));
  Line();
  Line(std::string(texts::kGreen) + "The stardate is " + LongDateText() + " " + TimeText() +
       std::string(texts::kReset));
  Line();
  ShowSector(sector_);
  MainPrompt();
}

void Session::Feed(std::string_view bytes) {
  // The cast keeps bytes above 127 positive; as negative values they would fall under the tests
  // for control characters.
  for (const char c : bytes) FeedByte(static_cast<unsigned char>(c));
}

std::string Session::TakeOutput() { return std::exchange(output_, {}); }

void Session::FeedByte(unsigned char byte) {
  if (finished_) return;
  const bool after_cr = last_was_cr_;
  last_was_cr_ = false;
  // CR LF and CR NUL count as one Enter, even when the two bytes arrive in separate calls. A LF on
  // its own is an Enter too.
  if ((byte == '\n' || byte == 0) && after_cr) return;
  if (byte == '\r' || byte == '\n') {
    last_was_cr_ = byte == '\r';
    // The number before has already ended by itself, so this Enter belongs to it. If it was a CR,
    // last_was_cr_ is set and a LF after it is dropped as well.
    if (swallow_enter_) {
      swallow_enter_ = false;
      return;
    }
    byte = '\r';
  }
  // Any other byte means the player has moved on, so a later Enter counts again.
  swallow_enter_ = false;
  if (!asked_) MainPrompt();

  if (question_.kind == InputKind::kKey) {
    // Control bytes other than Enter are ignored and the question stays open; Enter reaches the
    // handler as "\r".
    if (byte < 32 && byte != '\r') return;
    Answer(std::string(1, static_cast<char>(byte)));
    return;
  }
  if (byte == '\r') {
    Line();
    Answer(typed_);
    return;
  }
  if (byte == 8 || byte == 127) {
    if (!typed_.empty()) {
      typed_.pop_back();
      Write("\b \b");
    }
    return;
  }
  const bool digit = byte >= '0' && byte <= '9';
  if (question_.kind == InputKind::kNumber ? !digit : byte < 32) return;
  // Further bytes are dropped without an echo, so the screen keeps matching typed_.
  if (typed_.size() >= question_.max_length) return;
  typed_ += static_cast<char>(byte);
  Write(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  // Ends the number as soon as one more digit would exceed the limit. With a limit of 1000, "100"
  // waits for more because 1000 is not above it, while "101" gives 1010 and is answered at once.
  if (question_.kind == InputKind::kNumber && question_.complete_above > 0 &&
      ParseNumber(typed_) * 10 > question_.complete_above) {
    Line();
    Answer(typed_);
    // Set after Answer, because a handler may call BeginNumber, whose nested FeedByte clears the
    // flag.
    swallow_enter_ = true;
  }
}

void Session::Answer(const std::string& typed) {
  const std::string answer = typed;  // `typed` may be typed_, cleared below
  // The question is moved out and the input state cleared before the handler runs, so the handler
  // can ask a new question without overwriting the function being executed.
  Question asked = std::move(question_);
  question_ = {};
  asked_ = false;
  typed_.clear();
  Tick(kSecondsPerAnswer);
  // A copy, since the handler is still called from asked; KeepAsking puts it back.
  repeat_ = asked;
  if (asked.handler) asked.handler(answer);
  if (!asked_ && !finished_) MainPrompt();
}

// The typed text is already cleared and the clock has advanced, so the player starts the same
// question afresh. Copying leaves repeat_ usable for another round.
void Session::KeepAsking() {
  question_ = repeat_;
  asked_ = true;
}

void Session::AskKey(const std::string& prompt, Handler handler) {
  Write(prompt);
  question_ = {InputKind::kKey, 1, 0, std::move(handler)};
  asked_ = true;
}

void Session::AskLine(const std::string& prompt, std::size_t max_length, Handler handler) {
  Write(prompt);
  question_ = {InputKind::kLine, max_length, 0, std::move(handler)};
  asked_ = true;
}

void Session::AskNumber(const std::string& prompt, Handler handler, int complete_above) {
  Write(prompt);
  // Nine digits keep the value within a 32-bit int. With complete_above at 0 only Enter ends the
  // number.
  question_ = {InputKind::kNumber, 9, complete_above, std::move(handler)};
  asked_ = true;
}

char Session::EchoKey(const std::string& answer) {
  const char key = UpperKey(answer);
  if (key >= 32 && key < 127) Write(std::string(1, key));
  return key;
}

void Session::Write(std::string_view text) {
  for (const char c : text) {
    if (in_escape_) {
      // An escape sequence ends at its first letter, as "\x1b[2J" does at the J. The state is a
      // member, so a sequence may be split between calls; colour codes and CR do not count as text
      // on the line.
      in_escape_ = !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    } else if (c == '\x1b') {
      in_escape_ = true;
    } else if (c != '\r') {
      at_line_start_ = c == '\n';
    }
  }
  output_ += text;
}

void Session::Line(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void Session::EnsureLineStart() {
  if (!at_line_start_) Line();
}

void Session::BeginNumber(char first_digit, Handler handler) {
  // The question must be pending before the digit is fed, or FeedByte would show the main prompt
  // first. The digit is then echoed and checked as if it had just been typed.
  AskNumber("", std::move(handler), universe_.size);
  FeedByte(static_cast<unsigned char>(first_digit));
}

void Session::Tick(int seconds) { clock_seconds_ += seconds; }

std::string Session::TimeText() const {
  // Wraps at midnight: the start is second 52844 of the day, so after 33556 seconds the text is
  // "12:00:00 AM".
  const long long second_of_day = (kStartSecondOfDay + clock_seconds_) % 86400;
  const int hour = static_cast<int>(second_of_day / 3600);
  const int minute = static_cast<int>(second_of_day / 60 % 60);
  const int second = static_cast<int>(second_of_day % 60);
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  return TwoDigits(hour12) + ":" + TwoDigits(minute) + ":" + TwoDigits(second) +
         (hour < 12 ? " AM" : " PM");
}

std::string Session::LongDateText() const {
  const long long days = DaysFromCivil(kStartYear, kStartMonth, kStartDay) +
                         (kStartSecondOfDay + clock_seconds_) / 86400;
  int year = 0, month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  // Adding 11 keeps the sum positive for days before 1970 too. The start date is day 30886,
  // remainder 2, and (2 + 11) % 7 = 6 is Sat.
  const int weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return std::string(kDayNames[weekday]) + " " + kMonthNames[month - 1] + " " +
         std::to_string(day) + ", " + std::to_string(year);
}

std::string Session::ShortDateText() const {
  const long long days = DaysFromCivil(kStartYear, kStartMonth, kStartDay) +
                         (kStartSecondOfDay + clock_seconds_) / 86400;
  int year = 0, month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  return TwoDigits(month) + "/" + TwoDigits(day) + "/" + TwoDigits(year % 100);
}

// Colonists take up the same holds as cargo, one hold each.
int Session::FreeHolds() const {
  int used = colonists_;
  for (const int c : cargo_) used += c;
  return holds_ - used;
}

std::string Session::TimeLeftText() const {
  if (!Today()) return std::to_string(MinutesLeft());
  const long long left = std::max(0LL, kTimeLimitMinutes * 60LL - clock_seconds_);
  return TwoDigits(static_cast<int>(left / 3600)) + ":" +
         TwoDigits(static_cast<int>(left / 60 % 60)) + ":" + TwoDigits(static_cast<int>(left % 60));
}

int Session::MinutesLeft() const {
  // Whole elapsed minutes are subtracted, so a started minute still counts: 150 at 59 seconds, 149
  // at 60, 1 at 8999 and 0 from 9000 on.
  const long long left = kTimeLimitMinutes - clock_seconds_ / 60;
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace kz::practice
