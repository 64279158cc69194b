// The generated sound set, read back through SDL2_mixer.

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "sound/sound_files.h"
#include "support/temp_dir.h"

namespace kz::test {
namespace {

std::filesystem::path Installed(std::string_view name) {
  return std::filesystem::path(KZ_DEFAULT_DATA_DIR) / std::string(name);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the code writes to standard error (the descriptor itself, where the
// audio libraries write too) while it runs.
std::string StandardErrorOf(const std::function<void()>& code) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "stderr";
  std::fflush(stderr);
  const int saved = dup(2);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 2);
  close(fd);
  code();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  return ReadAll(file);
}

// The machine's own audio output, whatever it is (none at all on a server):
// the audio libraries' complaints stay off the terminal the program was
// started from, and a missing device is told in one line.
TEST(SoundDevice, AMissingDeviceIsOneLineOnStandardError) {
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  const std::string before = chosen != nullptr ? chosen : "";
  unsetenv("SDL_AUDIODRIVER");
  bool available = false;
  const std::string text = StandardErrorOf([&] {
    // Without a device neither output is made (the program plays without).
    auto driver = MakeSdlSoundDriver();
    auto speaker = MakeSdlSpeaker();
    available = driver != nullptr;
    EXPECT_EQ(speaker != nullptr, available);
    if (speaker) speaker->Tone(440, 10);
    if (driver) driver->Play(Installed(sounds::kButton).string());
  });
  if (chosen != nullptr) setenv("SDL_AUDIODRIVER", before.c_str(), 1);
  EXPECT_EQ(text.find("ALSA"), std::string::npos) << text;
  if (available) {
    EXPECT_EQ(text, "");
  } else {
    EXPECT_EQ(text, "kzview: no sound device found; digitised sound is off.\n");
  }
}

// The tests need no sound card: SDL's dummy output consumes the samples.
class GeneratedSounds : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(GeneratedSounds, AreCreativeVoiceFiles) {
  for (std::string_view name : sounds::kAll) {
    SCOPED_TRACE(std::string(name));
    const std::string data = ReadAll(Installed(name));
    ASSERT_GT(data.size(), 32u);
    EXPECT_EQ(data.substr(0, 20), std::string("Creative Voice File\x1a"));
    const auto u16 = [&data](size_t at) {
      return static_cast<unsigned>(static_cast<uint8_t>(data[at])) |
             static_cast<unsigned>(static_cast<uint8_t>(data[at + 1])) << 8;
    };
    EXPECT_EQ(u16(20), 26u);
    EXPECT_EQ(u16(24), ((~u16(22)) + 0x1234) & 0xffff);
    // One sound-data block filling the file up to the terminator.
    EXPECT_EQ(data[26], 1);
    const size_t length = u16(27) | static_cast<size_t>(static_cast<uint8_t>(data[29])) << 16;
    EXPECT_EQ(30 + length + 1, data.size());
    EXPECT_EQ(data.back(), 0);
  }
}

TEST_F(GeneratedSounds, LoadInTheMixerAndPlayThroughTheDriver) {
  auto driver = MakeSdlSoundDriver();
  ASSERT_NE(driver, nullptr) << SDL_GetError();
  ASSERT_TRUE(driver->available());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  const double bytes_per_second = rate * channels * SDL_AUDIO_BITSIZE(format) / 8.0;
  for (std::string_view name : sounds::kAll) {
    SCOPED_TRACE(std::string(name));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(Installed(name).c_str(), "rb"), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const double seconds = chunk->alen / bytes_per_second;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 2.5);
    // Not silent.
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    int peak = 0;
    for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    EXPECT_GT(peak, 8000);
    Mix_FreeChunk(chunk);
    EXPECT_TRUE(driver->Play(Installed(name).string()));
  }
  driver->Stop();

  TempDir dir;
  EXPECT_FALSE(driver->Play((dir.path() / "missing.snd").string()));
  EXPECT_FALSE(driver->Play(dir.Write("garbage.snd", "not a sound at all").string()));
}

TEST_F(GeneratedSounds, SpeakerSharesTheOutputWithTheDriver) {
  auto speaker = MakeSdlSpeaker();
  ASSERT_NE(speaker, nullptr) << SDL_GetError();
  auto driver = MakeSdlSoundDriver();
  ASSERT_NE(driver, nullptr);
  speaker->Tone(440, 100);
  speaker->Queue(0, 10);
  speaker->Queue(660, 10);
  EXPECT_TRUE(driver->Play(Installed(sounds::kButton).string()));
  // The driver going away leaves the speaker's output open.
  driver.reset();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  EXPECT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  speaker->Tone(0, 0);
  speaker.reset();
  EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 0);
}

bool DeviceOpen() {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

// The loudest sample mixed since it was reset, written by the mixer's thread.
std::atomic<int> mixed_peak{0};
void NotePeak(void*, Uint8* stream, int bytes) {
  const auto* samples = reinterpret_cast<const Sint16*>(stream);
  int peak = mixed_peak.load();
  for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  mixed_peak = peak;
}

// Waits (in real time, as the dummy output plays) until done() holds; false
// when it did not within a generous limit.
template <typename Done>
bool WaitUntil(Done done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// An open device keeps its thread running: the outputs let go of it once
// they have been quiet a while on the program's clock, and the next sound
// opens it again and is heard.
TEST_F(GeneratedSounds, OutputsCloseTheDeviceWhenQuietAndReopenItForTheNextSound) {
  auto speaker = MakeSdlSpeaker();
  ASSERT_NE(speaker, nullptr) << SDL_GetError();
  auto driver = MakeSdlSoundDriver();
  ASSERT_NE(driver, nullptr);
  int64_t now_ms = 0;
  // Moves the program's clock on until both outputs have let go.
  auto settle_until_closed = [&] {
    return WaitUntil([&] {
      now_ms += 100;
      speaker->Settle(now_ms);
      driver->Settle(now_ms);
      return !DeviceOpen();
    });
  };

  // Nothing has played yet: both let go once the quiet spell is over.
  ASSERT_TRUE(settle_until_closed());
  EXPECT_TRUE(driver->available());
  // However late the look, a tone still sounding keeps the device.
  speaker->Tone(440, 60000);
  for (int64_t late : {int64_t{0}, int64_t{5000}, int64_t{1000000}}) {
    speaker->Settle(now_ms + late);
    EXPECT_TRUE(DeviceOpen());
  }
  speaker->Tone(0, 0);
  ASSERT_TRUE(settle_until_closed());

  // Each output opens the device again, and what it plays is mixed.
  struct Case {
    const char* what;
    std::function<bool()> start;
  };
  const std::vector<Case> cases = {
      {"tone",
       [&] {
         speaker->Tone(660, 200);
         return true;
       }},
      {"queued tone",
       [&] {
         speaker->Queue(880, 200);
         return true;
       }},
      {"bell",
       [&] {
         speaker->Beep();
         return true;
       }},
      {"sound file", [&] { return driver->Play(Installed(sounds::kButton).string()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(DeviceOpen());
    ASSERT_TRUE(c.start());
    ASSERT_TRUE(DeviceOpen());
    mixed_peak = 0;
    Mix_SetPostMix(&NotePeak, nullptr);
    EXPECT_TRUE(WaitUntil([] { return mixed_peak.load() > 4000; }));
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_TRUE(settle_until_closed());
  }
  // A silent request opens nothing.
  speaker->Tone(0, 0);
  speaker->Queue(440, 0);
  EXPECT_FALSE(DeviceOpen());
}

}  // namespace
}  // namespace kz::test
