// Sound files through SDL2_mixer, and the speaker's square wave mixed in
// through the mixer's music hook.

#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>

namespace kz {

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
// The device's buffer, 11.6 ms at 44.1 kHz: a tone starts within it, and
// closing the device (which lets two buffers drain) takes at most three.
constexpr int kChunkSamples = 512;
// The one mixer channel the driver plays its files on, so a new file ends
// the one before.
constexpr int kFileChannel = 0;

// An output that has been silent this long lets go of the audio device: an
// open device keeps its thread waking dozens of times a second even when it
// plays nothing, so a program at rest would never rest.
constexpr int64_t kReleaseAfterMs = 2000;

constexpr const char* kNoSoundDevice = "kzview: no sound device found; digitised sound is off.\n";

// While it lives, standard error goes nowhere. The audio libraries below SDL
// (ALSA's above all) print their own complaints there when a machine has no
// sound device; the player learns that once, in one line of ours.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, 2);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, 2);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// Holds the audio output open. The driver and the speaker each hold one;
// the mixer counts the openings as long as they ask for the same format, so
// a later opening asks for whatever the first obtained, and the device
// closes with the last holder's Close.
class AudioOutput {
 public:
  AudioOutput() {
    const QuietStandardError quiet;
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  ~AudioOutput() {
    Close();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (subsystem_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // True when this holder has the output open (opening it if need be).
  bool Open() {
    if (open_) return true;
    if (!subsystem_) return false;
    int rate = kOutputRate;
    Uint16 format = AUDIO_S16SYS;
    int channels = kOutputChannels;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS) return false;
    const QuietStandardError quiet;
    if (Mix_OpenAudio(rate, format, channels, kChunkSamples) != 0) return false;
    open_ = true;
    return true;
  }
  void Close() {
    if (open_) Mix_CloseAudio();
    open_ = false;
  }
  bool open() const { return open_; }

 private:
  bool subsystem_ = false;
  bool open_ = false;
};

// Counts how long an output has been silent, on the program's clock.
class QuietSpell {
 public:
  // True once the output has been quiet at every look for kReleaseAfterMs.
  bool Over(bool quiet, int64_t now_ms) {
    if (!quiet) since_ms_ = -1;
    if (!quiet) return false;
    if (since_ms_ < 0) since_ms_ = now_ms;
    return now_ms - since_ms_ >= kReleaseAfterMs;
  }
  // A new sound: the count starts again once it has ended.
  void Reset() { since_ms_ = -1; }

 private:
  int64_t since_ms_ = -1;
};

class SdlSoundDriver : public SoundDriver {
 public:
  SdlSoundDriver() { available_ = Attach(); }
  ~SdlSoundDriver() override { Stop(); }

  // Whether sound files can play here; the device itself is opened only
  // while something plays.
  bool available() const override { return available_; }

  void Stop() override {
    if (!output_.open()) return;
    Mix_HaltChannel(kFileChannel);
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
  }

  bool Play(const std::string& path) override {
    if (!available_ || !Attach()) return false;
    Stop();
    quiet_.Reset();
    chunk_ = Mix_LoadWAV(path.c_str());
    if (chunk_ == nullptr) return false;
    if (Mix_PlayChannel(kFileChannel, chunk_, 0) < 0) {
      Mix_FreeChunk(chunk_);
      chunk_ = nullptr;
      return false;
    }
    return true;
  }

  void Settle(int64_t now_ms) override {
    if (!output_.open() || !quiet_.Over(Mix_Playing(kFileChannel) == 0, now_ms)) return;
    Stop();
    output_.Close();
  }

 private:
  bool Attach() {
    if (output_.open()) return true;
    if (!output_.Open()) return false;
    if (Mix_AllocateChannels(-1) <= kFileChannel) Mix_AllocateChannels(kFileChannel + 1);
    return true;
  }

  AudioOutput output_;
  bool available_ = false;
  QuietSpell quiet_;
  Mix_Chunk* chunk_ = nullptr;
};

// The speaker: a square wave at the tone's frequency, softened by a gentle
// low-pass filter, written into the mixer's output before the file sounds
// are mixed on top.
class SdlSpeaker : public Speaker {
 public:
  SdlSpeaker() { available_ = Attach(); }
  ~SdlSpeaker() override { Detach(); }

  bool available() const { return available_; }

  void Tone(int frequency_hz, int duration_ms) override {
    const bool sounds = frequency_hz > 0 && duration_ms > 0;
    if (sounds && !Attach()) return;
    quiet_.Reset();
    std::lock_guard lock(mutex_);
    steps_.clear();
    current_ = {};
    if (!sounds) return;
    // The program times tone sequences itself and starts the next tone a
    // little late now and then; holding each tone a few milliseconds longer
    // keeps such sequences free of gaps.
    current_ = {frequency_hz, Samples(duration_ms + kHoldMs)};
  }

  void Queue(int frequency_hz, int duration_ms) override {
    if (duration_ms <= 0 || !Attach()) return;
    quiet_.Reset();
    std::lock_guard lock(mutex_);
    steps_.push_back({std::max(frequency_hz, 0), Samples(duration_ms)});
  }

  void Beep() override { Tone(kBellHz, kBellMs); }

  int64_t QueuedMs() override {
    std::lock_guard lock(mutex_);
    long samples = std::max(current_.samples_left, 0L);
    for (const Step& step : steps_) samples += step.samples_left;
    return static_cast<int64_t>(samples) * 1000 / std::max(rate_, 1);
  }

  void Settle(int64_t now_ms) override {
    if (!output_.open()) return;
    bool quiet;
    {
      std::lock_guard lock(mutex_);
      quiet = current_.samples_left <= 0 && steps_.empty() && level_ == 0.0;
    }
    if (quiet_.Over(quiet, now_ms)) Detach();
  }

 private:
  static constexpr int kHoldMs = 6;
  static constexpr int kBellHz = 800;
  static constexpr int kBellMs = 200;
  static constexpr double kSmoothingHz = 7000;
  static constexpr double kLevel = 0.18 * 32767;

  struct Step {
    int frequency_hz = 0;
    long samples_left = 0;
  };

  // Opens the output (if it is not open) and hooks the generator into it.
  bool Attach() {
    if (output_.open()) return true;
    if (!output_.Open()) return false;
    int rate = kOutputRate, channels = kOutputChannels;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    {
      std::lock_guard lock(mutex_);
      rate_ = rate;
      channels_ = channels;
      smoothing_ = 1.0 - std::exp(-2.0 * 3.14159265358979 * kSmoothingHz / rate_);
    }
    Mix_HookMusic(&SdlSpeaker::Fill, this);
    return true;
  }

  void Detach() {
    if (!output_.open()) return;
    Mix_HookMusic(nullptr, nullptr);
    output_.Close();
  }

  long Samples(int ms) const { return static_cast<long>(ms) * rate_ / 1000; }

  static void Fill(void* self, Uint8* stream, int bytes) {
    static_cast<SdlSpeaker*>(self)->Generate(reinterpret_cast<Sint16*>(stream),
                                             bytes / static_cast<int>(sizeof(Sint16)));
  }

  void Generate(Sint16* out, int count) {
    std::lock_guard lock(mutex_);
    // Silent and settled: nothing to compute until the next tone.
    if (current_.samples_left <= 0 && steps_.empty() && level_ == 0.0) {
      std::fill(out, out + std::max(count, 0), Sint16{0});
      return;
    }
    const int frames = count / std::max(channels_, 1);
    for (int f = 0; f < frames; ++f) {
      while (current_.samples_left <= 0 && !steps_.empty()) {
        current_ = steps_.front();
        steps_.pop_front();
      }
      double target = 0;
      if (current_.samples_left > 0) {
        --current_.samples_left;
        if (current_.frequency_hz > 0) {
          phase_ += static_cast<double>(current_.frequency_hz) / rate_;
          phase_ -= std::floor(phase_);
          target = phase_ < 0.5 ? kLevel : -kLevel;
        }
      }
      level_ += smoothing_ * (target - level_);
      const int value = std::clamp(static_cast<int>(std::lround(level_)), -32768, 32767);
      for (int c = 0; c < channels_; ++c) out[f * channels_ + c] = static_cast<Sint16>(value);
    }
  }

  AudioOutput output_;
  bool available_ = false;
  QuietSpell quiet_;
  int rate_ = kOutputRate;
  int channels_ = kOutputChannels;
  double smoothing_ = 1.0;
  std::mutex mutex_;
  Step current_;
  std::deque<Step> steps_;
  double phase_ = 0;
  double level_ = 0;
};

}  // namespace

std::unique_ptr<SoundDriver> MakeSdlSoundDriver() {
  auto driver = std::make_unique<SdlSoundDriver>();
  if (!driver->available()) {
    std::fputs(kNoSoundDevice, stderr);
    return nullptr;
  }
  return driver;
}

std::unique_ptr<Speaker> MakeSdlSpeaker() {
  auto speaker = std::make_unique<SdlSpeaker>();
  if (!speaker->available()) return nullptr;
  return speaker;
}

}  // namespace kz
