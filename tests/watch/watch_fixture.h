#pragma once
// A program on a virtual clock that receives game text through the terminal:
// a recording speaker and sound driver, a test line whose carrier the test
// sets, a 1000-sector universe and plain single-colour icons, so that what
// the watchers draw can be read back pixel by pixel.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "context/program.h"
#include "core/terminal.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/test_line.h"
#include "sound/sound.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "universe/universe.h"

namespace kz::test {

// The colours the icons are filled with.
inline constexpr int kMinesIconColour = 5;
inline constexpr int kPlanetIconColour = 6;
inline constexpr int kAlertIconColour = 12;
inline constexpr int kTraderIconColour = 13;
inline constexpr int kShipsIconColour = 1;

inline ImageBlock SolidImage(int width, int height, int colour) {
  Display scratch;
  scratch.FilledBox(0, 0, width - 1, height - 1, colour);
  return scratch.Capture(0, 0, width - 1, height - 1);
}

class WatchFixture : public ::testing::Test {
 protected:
  WatchFixture() : machine_(MakeTestMachine(dir_.path())) {
    machine_->SetSpeaker(std::make_unique<RecordingSpeaker>(log_));
    machine_->SetSoundDriver(std::make_unique<RecordingSoundDriver>(log_));
    auto line = std::make_unique<TestLine>();
    line_ = line.get();
    machine_->SetSerial(std::move(line));
    program_ = std::make_unique<Program>(*machine_, Options{});
    // No stars: what is drawn stays exactly what the watchers drew.
    program_->config.SpaceGraphics = 0;
    DetectSoundDriver(*program_);
    for (std::string_view name : sounds::kAll) dir_.Write(name, "VOC");
    CreateSectorTable(program_->universe, 1000);
    CreateBustedTable(program_->universe, 1000);
    SpriteTable& sprites = program_->ui.sprites;
    sprites.IconStatus1 = SolidImage(21, 20, kMinesIconColour);
    sprites.IconStatus2 = SolidImage(21, 20, kPlanetIconColour);
    sprites.IconStatus3 = SolidImage(21, 20, kAlertIconColour);
    sprites.IconStatus4 = SolidImage(19, 19, kTraderIconColour);
    sprites.IconShipControl = SolidImage(31, 20, kShipsIconColour);
  }

  // Received bytes, one per call, as the main loop hands them over.
  void Feed(std::string_view bytes) {
    for (char c : bytes) TerminalFeed(program(), std::string_view(&c, 1));
  }
  // One game line ending in CR LF.
  void FeedLine(std::string_view line) {
    Feed(line);
    Feed("\r\n");
  }

  Program& program() { return *program_; }
  Display& display() { return machine_->display; }
  std::string& var(int n) { return program_->vars[n]; }
  int Pixel(int x, int y) { return display().Pixel(0, x, y); }
  int64_t ElapsedMs() { return machine_->clock().MonotonicMs(); }
  // Lets the screen effects under way (flashes, rings) run out on the
  // virtual clock, pumping as the program's waits do; false if they do not
  // end within ten seconds.
  bool RunScreenEffects() {
    for (int ms = 0; ms < 10000 && machine_->animating(); ++ms) {
      machine_->clock().Advance(1);
      machine_->Pump();
    }
    return !machine_->animating();
  }

  // The sound files played, by name, in order.
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const SoundEvent& e : log_)
      if (e.kind == SoundEvent::Kind::kPlay)
        names.push_back(std::filesystem::path(e.path).filename().string());
    return names;
  }
  std::vector<std::string> Tunes() const {
    std::vector<std::string> tunes;
    for (const SoundEvent& e : log_)
      if (e.kind == SoundEvent::Kind::kTune) tunes.push_back(e.tune);
    return tunes;
  }
  std::vector<int> Tones() const {
    std::vector<int> tones;
    for (const SoundEvent& e : log_)
      if (e.kind == SoundEvent::Kind::kQueue && e.frequency_hz > 0 && e.duration_ms > 0)
        tones.push_back(e.frequency_hz);
    return tones;
  }
  int Stops() const {
    int stops = 0;
    for (const SoundEvent& e : log_) stops += e.kind == SoundEvent::Kind::kStop;
    return stops;
  }

  // True when the 8 x 8 cell at (x, y) shows c in fg on bg.
  bool CellShows(int x, int y, uint8_t c, int fg, int bg) {
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = kFont8x8[c * 8 + r];
      for (int k = 0; k < 8; ++k) {
        const int expected = (bits & (0x80 >> k)) ? fg : bg;
        if (Pixel(x + k, y + r) != expected) return false;
      }
    }
    return true;
  }
  // The text drawn from (x, y) at the given advance, as far as it matches.
  bool TextShows(int x, int y, std::string_view text, int fg, int bg, int advance = 8) {
    // Cells drawn later cover the right edge of earlier ones when the
    // advance is below 8, so only the last cell is checked whole.
    for (size_t i = 0; i < text.size(); ++i) {
      const int cx = x + static_cast<int>(i) * advance;
      const uint8_t c = static_cast<uint8_t>(text[i]);
      for (int r = 0; r < 8; ++r) {
        const uint8_t bits = kFont8x8[c * 8 + r];
        const int width = i + 1 == text.size() ? 8 : advance;
        for (int k = 0; k < width; ++k) {
          const int expected = (bits & (0x80 >> k)) ? fg : bg;
          if (Pixel(cx + k, y + r) != expected) return false;
        }
      }
    }
    return true;
  }
  // Every record holds only warps and a port code the universe can have, and
  // the current sector is blank or a sector of the universe.
  void ExpectTablesSound() {
    const UniverseTables& tables = program_->universe;
    const int size = SectorTableSize(tables);
    for (int s = 1; s <= size; ++s) {
      const std::string_view record = RecordText(tables, s);
      ASSERT_EQ(record.size(), kSectorRecordLength);
      const std::string_view code = record.substr(kWarpAreaLength);
      EXPECT_TRUE(code == "  " || (code[0] == 'P' && code[1] >= '0' && code[1] <= '9'))
          << "sector " << s << " [" << record << "]";
      for (int warp : WarpsOf(tables, s)) EXPECT_TRUE(warp >= 1 && warp <= size) << s;
    }
    EXPECT_EQ(tables.BustedTable.size(), static_cast<size_t>(size) + 1);
    const std::string& current = program_->vars[18];
    if (!current.empty()) {
      EXPECT_EQ(current.size(), 4u) << current;
      const int n = ParseInt(current);
      EXPECT_TRUE(n >= 1 && n <= size) << current;
    }
  }

  // Pixels in the rectangle that are not colour 0.
  int Lit(int x1, int y1, int x2, int y2) {
    int lit = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) lit += Pixel(x, y) != 0;
    return lit;
  }

  TempDir dir_;
  std::vector<SoundEvent> log_;
  std::unique_ptr<Machine> machine_;
  TestLine* line_ = nullptr;
  std::unique_ptr<Program> program_;
};

}  // namespace kz::test
