#pragma once
// A program on a virtual clock with a recording speaker and sound driver,
// and a host that keeps a copy of the screen each time the program pumps it
// (the last copy shows what was up just before a wait ended).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "context/program.h"
#include "platform/machine.h"
#include "sound/sound.h"
#include "support/temp_dir.h"

namespace kz::test {

class SnapshotHost : public HeadlessHost {
 public:
  void Pump(Display& display, Keyboard&) override {
    last.assign(display.PageData(0), display.PageData(0) + kScreenWidth * kScreenHeight);
  }
  uint8_t Pixel(int x, int y) const { return last.empty() ? 0 : last[y * kScreenWidth + x]; }
  std::vector<uint8_t> last;
};

class SoundFixture : public ::testing::Test {
 protected:
  SoundFixture() {
    auto host = std::make_unique<SnapshotHost>();
    host_ = host.get();
    machine_ = std::make_unique<Machine>(std::make_unique<VirtualClock>(), std::move(host),
                                         Dos(dir_.path()));
    machine_->data_dir = dir_.path();
    machine_->SetSpeaker(std::make_unique<RecordingSpeaker>(log_));
    program_ = std::make_unique<Program>(*machine_, Options{});
  }

  // Installs the recording driver and lets the program find it.
  void WithDriver() {
    machine_->SetSoundDriver(std::make_unique<RecordingSoundDriver>(log_));
    DetectSoundDriver(*program_);
  }

  std::vector<SoundEvent> Events(SoundEvent::Kind kind) const {
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : log_)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  int64_t ElapsedMs() const { return machine_->clock().MonotonicMs(); }
  // The length of everything queued on the speaker, rests included.
  int64_t QueuedMs() const {
    int64_t ms = 0;
    for (const SoundEvent& e : log_)
      if (e.kind == SoundEvent::Kind::kQueue) ms += e.duration_ms;
    return ms;
  }

  Program& program() { return *program_; }
  Display& display() { return machine_->display; }

  TempDir dir_;
  std::vector<SoundEvent> log_;
  SnapshotHost* host_ = nullptr;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Program> program_;
};

// A tone as the program queues it on the speaker.
inline SoundEvent Tone(int frequency_hz, int duration_ms) {
  return {SoundEvent::Kind::kQueue, frequency_hz, duration_ms};
}

}  // namespace kz::test
