// Sound files through SDL2_mixer, and the speaker's square wave mixed in
// through the mixer's music hook.

#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace kz {

namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSamples = 1024;
// The one mixer channel the driver plays its files on, so a new file ends
// the one before.
constexpr int kFileChannel = 0;

// Holds the audio output open. The driver and the speaker each hold one;
// the mixer counts the openings as long as they ask for the same format, so
// the second asks for whatever the first obtained.
class AudioOutput {
 public:
  AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    subsystem_ = true;
    int rate = kOutputRate;
    Uint16 format = AUDIO_S16SYS;
    int channels = kOutputChannels;
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS) return;
    if (Mix_OpenAudio(rate, format, channels, kChunkSamples) != 0) return;
    open_ = true;
  }
  ~AudioOutput() {
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (subsystem_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool open() const { return open_; }

 private:
  bool subsystem_ = false;
  bool open_ = false;
};

class SdlSoundDriver : public SoundDriver {
 public:
  SdlSoundDriver() {
    if (!output_.open()) return;
    if (Mix_AllocateChannels(-1) <= kFileChannel) Mix_AllocateChannels(kFileChannel + 1);
  }
  ~SdlSoundDriver() override { Stop(); }

  bool available() const override { return output_.open(); }

  void Stop() override {
    if (!output_.open()) return;
    Mix_HaltChannel(kFileChannel);
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
  }

  bool Play(const std::string& path) override {
    if (!output_.open()) return false;
    Stop();
    chunk_ = Mix_LoadWAV(path.c_str());
    if (chunk_ == nullptr) return false;
    if (Mix_PlayChannel(kFileChannel, chunk_, 0) < 0) {
      Mix_FreeChunk(chunk_);
      chunk_ = nullptr;
      return false;
    }
    return true;
  }

 private:
  AudioOutput output_;
  Mix_Chunk* chunk_ = nullptr;
};

// The speaker: a square wave at the tone's frequency, softened by a gentle
// low-pass filter, written into the mixer's output before the file sounds
// are mixed on top.
class SdlSpeaker : public Speaker {
 public:
  SdlSpeaker() {
    if (!output_.open()) return;
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    smoothing_ = 1.0 - std::exp(-2.0 * 3.14159265358979 * kSmoothingHz / rate_);
    Mix_HookMusic(&SdlSpeaker::Fill, this);
  }
  ~SdlSpeaker() override {
    if (output_.open()) Mix_HookMusic(nullptr, nullptr);
  }

  bool open() const { return output_.open(); }

  void Tone(int frequency_hz, int duration_ms) override {
    std::lock_guard lock(mutex_);
    steps_.clear();
    current_ = {};
    if (frequency_hz <= 0 || duration_ms <= 0) return;
    // The program times tone sequences itself and starts the next tone a
    // little late now and then; holding each tone a few milliseconds longer
    // keeps such sequences free of gaps.
    current_ = {frequency_hz, Samples(duration_ms + kHoldMs)};
  }

  void Queue(int frequency_hz, int duration_ms) override {
    if (duration_ms <= 0) return;
    std::lock_guard lock(mutex_);
    steps_.push_back({std::max(frequency_hz, 0), Samples(duration_ms)});
  }

  void Beep() override { Tone(kBellHz, kBellMs); }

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
  if (!driver->available()) return nullptr;
  return driver;
}

std::unique_ptr<Speaker> MakeSdlSpeaker() {
  auto speaker = std::make_unique<SdlSpeaker>();
  if (!speaker->open()) return nullptr;
  return speaker;
}

}  // namespace kz
