#pragma once
// The PC speaker and the digitised-sound driver, as devices. The tune player,
// the effects and the sound-file logic are the sound subsystem's; these are
// only the outputs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Starts a square-wave tone (37 to 32767 Hz) that lasts duration_ms, or
  // until the next tone; frequency 0 or duration 0 stops it. Returns at once.
  virtual void Tone(int frequency_hz, int duration_ms) = 0;
  // The bell.
  virtual void Beep() = 0;
  // Adds a tone (frequency 0: a rest) to play after the current one and
  // those queued before it; returns at once. Every tone and tune of the
  // program goes here; Tone drops whatever is queued.
  virtual void Queue(int frequency_hz, int duration_ms) {
    (void)frequency_hz;
    (void)duration_ms;
  }
  // How many milliseconds of what was queued are still to play, on the
  // device's own time; the program drops new tones while this is large.
  virtual int64_t QueuedMs() { return 0; }
  // Told the text of each tune before its notes; only the recording speaker
  // does anything with it.
  virtual void StartTune(std::string_view tune) { (void)tune; }
  // Called as the program goes idle, with its clock's milliseconds: an
  // output silent for a while lets go of the audio device (and its thread)
  // until the next tone.
  virtual void Settle(int64_t now_ms) { (void)now_ms; }
};

class SoundDriver {
 public:
  virtual ~SoundDriver() = default;
  virtual bool available() const = 0;
  // Ends the sound playing now, if any.
  virtual void Stop() = 0;
  // Loads a Creative Voice File and starts it in the background; false when
  // it cannot be read.
  virtual bool Play(const std::string& path) = 0;
  // As Speaker::Settle: lets go of the audio device some time after the
  // last sound ended.
  virtual void Settle(int64_t now_ms) { (void)now_ms; }
};

class SilentSpeaker : public Speaker {
 public:
  void Tone(int, int) override {}
  void Beep() override {}
};

class NoSoundDriver : public SoundDriver {
 public:
  bool available() const override { return false; }
  void Stop() override {}
  bool Play(const std::string&) override { return false; }
};

// Logs what the program asked the speaker and the driver to do, for tests.
struct SoundEvent {
  enum class Kind { kTone, kBeep, kStop, kPlay, kQueue, kTune };
  Kind kind;
  int frequency_hz = 0;
  int duration_ms = 0;
  std::string path = {};
  std::string tune = {};  // kTune: the tune's text
  bool operator==(const SoundEvent&) const = default;
};

class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(std::vector<SoundEvent>& log) : log_(log) {}
  void Tone(int frequency_hz, int duration_ms) override {
    log_.push_back({SoundEvent::Kind::kTone, frequency_hz, duration_ms, {}});
  }
  void Beep() override { log_.push_back({SoundEvent::Kind::kBeep}); }
  void Queue(int frequency_hz, int duration_ms) override {
    log_.push_back({SoundEvent::Kind::kQueue, frequency_hz, duration_ms, {}});
  }
  void StartTune(std::string_view tune) override {
    log_.push_back({SoundEvent::Kind::kTune, 0, 0, {}, std::string(tune)});
  }

 private:
  std::vector<SoundEvent>& log_;
};

class RecordingSoundDriver : public SoundDriver {
 public:
  explicit RecordingSoundDriver(std::vector<SoundEvent>& log) : log_(log) {}
  bool available() const override { return true; }
  void Stop() override { log_.push_back({SoundEvent::Kind::kStop}); }
  bool Play(const std::string& path) override {
    log_.push_back({SoundEvent::Kind::kPlay, 0, 0, path});
    return true;
  }

 private:
  std::vector<SoundEvent>& log_;
};

}  // namespace kz
