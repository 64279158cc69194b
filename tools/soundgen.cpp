// Synthesises the program's sound set and writes it as Creative Voice Files
// (8-bit unsigned mono PCM in one sound-data block) into the given folder.
//
//   soundgen OUTPUT_DIR
//
// Every sound is made here from sine, square and noise sources, envelopes
// and filters, with a fixed noise seed, so the files are the same on every
// build.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sound/sound_files.h"

namespace {

using Samples = std::vector<float>;

// The sound-data block stores the rate as a time constant 256 - 1000000 /
// rate; 211 gives 22222 Hz.
constexpr int kTimeConstant = 211;
constexpr double kRate = 1000000.0 / (256 - kTimeConstant);
constexpr double kPi = 3.14159265358979323846;
// Every sound is scaled to this peak, or less where that would make it
// louder than the others (a buzz at full scale is far louder than a bell).
constexpr double kPeak = 0.8;
constexpr double kLoudness = 0.2;  // RMS

size_t SampleCount(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }
double TimeOf(size_t i) { return static_cast<double>(i) / kRate; }

class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  // Uniform in [-1, 1).
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// Mixes `in` into `out` starting at `at` seconds, growing `out` as needed.
void Mix(Samples& out, const Samples& in, double at, double gain = 1.0) {
  const size_t start = SampleCount(at);
  if (out.size() < start + in.size()) out.resize(start + in.size(), 0.0f);
  for (size_t i = 0; i < in.size(); ++i) out[start + i] += static_cast<float>(in[i] * gain);
}

// A rise over `attack` seconds and an exponential fall with time constant
// `decay` seconds.
double Envelope(double t, double attack, double decay) {
  const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  return rise * std::exp(-std::max(0.0, t - attack) / decay);
}

// Fades the first and last few milliseconds so no sound starts or ends with
// a click.
void Fade(Samples& s, double seconds = 0.004) {
  const size_t n = std::min(SampleCount(seconds), s.size() / 2);
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

// One-pole low-pass filter whose cutoff may change over time.
void LowPass(Samples& s, const std::function<double(double)>& cutoff_hz) {
  double y = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff_hz(TimeOf(i)) / kRate);
    y += a * (s[i] - y);
    s[i] = static_cast<float>(y);
  }
}

// A tone whose frequency and loudness follow the given functions of time;
// `shape` turns the phase (0..1) into a sample.
Samples Voice(double seconds, const std::function<double(double)>& frequency,
              const std::function<double(double)>& level,
              const std::function<double(double)>& shape) {
  Samples s(SampleCount(seconds));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    s[i] = static_cast<float>(shape(phase) * level(t));
    phase += frequency(t) / kRate;
    phase -= std::floor(phase);
  }
  return s;
}

double Sine(double phase) { return std::sin(2 * kPi * phase); }
// A square wave with its edges rounded off, gentler than the real thing.
double SoftSquare(double phase) { return std::tanh(4.0 * std::sin(2 * kPi * phase)); }
double Saw(double phase) { return 2.0 * phase - 1.0; }

std::function<double(double)> Constant(double value) {
  return [value](double) { return value; };
}
// An exponential glide from f0 to f1 over `seconds`.
std::function<double(double)> Glide(double f0, double f1, double seconds) {
  return [=](double t) { return f0 * std::pow(f1 / f0, std::min(1.0, t / seconds)); };
}

// A struck bell: inharmonic partials, the higher ones dying first.
Samples Bell(double frequency, double seconds, double decay = 0.45) {
  static constexpr double kRatios[] = {1.0, 2.0, 2.76, 4.07, 5.43};
  static constexpr double kLevels[] = {1.0, 0.5, 0.35, 0.2, 0.12};
  Samples out(SampleCount(seconds), 0.0f);
  for (int p = 0; p < 5; ++p) {
    const double f = frequency * kRatios[p];
    const double d = decay / (1.0 + p * 0.8);
    Mix(out,
        Voice(
            seconds, Constant(f), [=](double t) { return kLevels[p] * Envelope(t, 0.002, d); },
            Sine),
        0);
  }
  return out;
}

// A plucked string (Karplus-Strong).
Samples Pluck(double frequency, double seconds, uint32_t seed) {
  Noise noise(seed);
  const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / frequency));
  std::vector<double> ring(period);
  double mean = 0;
  for (double& v : ring) mean += (v = noise.Next()) / static_cast<double>(period);
  for (double& v : ring) v -= mean;
  Samples s(SampleCount(seconds));
  size_t pos = 0;
  for (float& out : s) {
    const size_t next = (pos + 1) % period;
    const double v = ring[pos];
    ring[pos] = 0.996 * 0.5 * (ring[pos] + ring[next]);
    out = static_cast<float>(v);
    pos = next;
  }
  return s;
}

Samples NoiseBurst(double seconds, uint32_t seed, const std::function<double(double)>& level) {
  Noise noise(seed);
  Samples s(SampleCount(seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(noise.Next() * level(TimeOf(i)));
  return s;
}

double NoteHz(int midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0); }

// --- The sounds ------------------------------------------------------------

// Start-up: a rising arpeggio of bells over a soft chord.
Samples Opening() {
  Samples out;
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Mix(out, Bell(NoteHz(notes[i]), 1.3, 0.5), 0.16 * i, 0.5);
  for (int n : {60, 67, 72})
    Mix(out,
        Voice(
            1.8, Constant(NoteHz(n)), [](double t) { return 0.12 * Envelope(t, 0.4, 0.6); }, Sine),
        0);
  return out;
}

// A console button: a short, bright click.
Samples ButtonClick() {
  Samples out = Voice(
      0.05, Glide(2600, 1800, 0.05), [](double t) { return Envelope(t, 0.0005, 0.006); }, Sine);
  Samples tick = NoiseBurst(0.01, 7, [](double t) { return Envelope(t, 0.0002, 0.0015); });
  LowPass(tick, Constant(4000));
  Mix(out, tick, 0, 0.8);
  return out;
}

// An alert: two short, warm buzzes.
Samples AlertBuzz() {
  Samples out;
  for (int i = 0; i < 2; ++i) {
    Samples buzz = Voice(
        0.16, Constant(220), [](double t) { return Envelope(t, 0.006, 0.12); }, SoftSquare);
    Mix(buzz,
        Voice(
            0.16, Constant(331), [](double t) { return 0.5 * Envelope(t, 0.006, 0.1); },
            SoftSquare),
        0);
    LowPass(buzz, Constant(2500));
    Mix(out, buzz, 0.22 * i);
  }
  return out;
}

// A torpedo: a falling whoosh ending in a soft thump.
Samples Torpedo() {
  Samples whoosh = NoiseBurst(1.0, 11, [](double t) { return Envelope(t, 0.08, 0.35); });
  LowPass(whoosh, Glide(3500, 250, 0.9));
  Samples out;
  Mix(out, whoosh, 0, 1.4);
  Mix(out,
      Voice(
          0.9, Glide(900, 140, 0.9), [](double t) { return 0.35 * Envelope(t, 0.02, 0.4); }, Sine),
      0);
  Mix(out,
      Voice(
          0.5, Glide(90, 45, 0.5), [](double t) { return Envelope(t, 0.005, 0.15); }, Sine),
      0.8, 0.9);
  return out;
}

// Warp: a rising, shimmering sweep.
Samples Warp() {
  auto level = [](double t) {
    return std::min(1.0, t / 0.3) * std::exp(-std::max(0.0, t - 0.9) / 0.15);
  };
  Samples out = Voice(
      1.3, Glide(110, 1800, 1.1),
      [=](double t) { return 0.5 * level(t) * (0.75 + 0.25 * std::sin(2 * kPi * 11 * t)); },
      SoftSquare);
  Mix(out,
      Voice(
          1.3, Glide(165, 2700, 1.1), [=](double t) { return 0.25 * level(t); }, Sine),
      0);
  LowPass(out, Constant(5000));
  Samples air = NoiseBurst(1.3, 23, level);
  LowPass(air, Glide(300, 5000, 1.1));
  Mix(out, air, 0, 0.5);
  return out;
}

// Phaser: three falling zaps with a fast wobble.
Samples Phaser() {
  Samples out;
  for (int i = 0; i < 3; ++i) {
    Samples zap = Voice(
        0.26,
        [](double t) {
          return (2400 * std::pow(0.25, t / 0.26)) * (1.0 + 0.08 * std::sin(2 * kPi * 70 * t));
        },
        [](double t) { return Envelope(t, 0.004, 0.12); }, SoftSquare);
    LowPass(zap, Constant(6000));
    Mix(out, zap, 0.28 * i);
  }
  return out;
}

// Genesis: a deep rumble under a chord rising an octave.
Samples Genesis() {
  Samples rumble = NoiseBurst(2.2, 31, [](double t) {
    return std::min(1.0, t / 0.6) * std::exp(-std::max(0.0, t - 1.2) / 0.35);
  });
  LowPass(rumble, Constant(180));
  LowPass(rumble, Constant(180));
  Samples out;
  Mix(out, rumble, 0, 5.0);
  for (int n : {57, 61, 64, 69})
    Mix(out,
        Voice(
            2.2, Glide(NoteHz(n), 2 * NoteHz(n), 1.6),
            [](double t) {
              return 0.18 * std::min(1.0, t / 0.5) * std::exp(-std::max(0.0, t - 1.3) / 0.3);
            },
            Sine),
        0);
  return out;
}

// Two chimes, low then high.
Samples Alpha() {
  Samples out;
  Mix(out, Bell(NoteHz(81), 1.0), 0);
  Mix(out, Bell(NoteHz(88), 0.9), 0.2);
  return out;
}

// Transporter: a sparkle of high grains over a rising tone.
Samples Transporter() {
  Noise noise(41);
  auto swell = [](double t) { return std::sin(kPi * std::min(1.0, t / 1.4)); };
  Samples out = Voice(
      1.4, Glide(400, 1200, 1.4), [=](double t) { return 0.3 * swell(t); }, Sine);
  for (int i = 0; i < 70; ++i) {
    const double at = 1.3 * (noise.Next() + 1) / 2;
    const double f = 1800 + 2600 * (noise.Next() + 1) / 2;
    Mix(out,
        Voice(
            0.08, Constant(f), [](double t) { return Envelope(t, 0.01, 0.02); }, Sine),
        at, 0.35 * swell(at));
  }
  return out;
}

// Battle stations: a two-tone klaxon.
Samples Battle() {
  Samples out;
  for (int i = 0; i < 6; ++i) {
    Samples note = Voice(
        0.19, Constant(i % 2 == 0 ? 440 : 349), [](double t) { return Envelope(t, 0.01, 0.5); },
        SoftSquare);
    LowPass(note, Constant(2200));
    Fade(note, 0.01);
    Mix(out, note, 0.2 * i);
  }
  return out;
}

// A falling "womp womp".
Samples Sit() {
  Samples out;
  Samples first = Voice(
      0.35, Glide(320, 220, 0.35), [](double t) { return Envelope(t, 0.02, 0.25); }, SoftSquare);
  Samples second = Voice(
      0.5, Glide(220, 130, 0.5), [](double t) { return Envelope(t, 0.02, 0.3); }, SoftSquare);
  LowPass(first, Constant(1200));
  LowPass(second, Constant(900));
  Mix(out, first, 0);
  Mix(out, second, 0.38);
  return out;
}

// A swelling chord, as before a film.
Samples Cinema() {
  Samples out;
  const int notes[] = {50, 57, 62, 66};
  for (int i = 0; i < 4; ++i)
    for (double detune : {0.997, 1.003})
      Mix(out,
          Voice(
              1.7, Constant(NoteHz(notes[i]) * detune),
              [](double t) {
                return 0.15 * std::min(1.0, t / 0.7) * std::exp(-std::max(0.0, t - 0.9) / 0.3);
              },
              Saw),
          0);
  LowPass(out, Glide(400, 3000, 0.9));
  return out;
}

// Hailing frequencies: three quick pips and a longer one.
Samples Hail() {
  Samples out;
  const double pips[] = {1200, 1600, 1200, 1600};
  for (int i = 0; i < 4; ++i) {
    const double len = i == 3 ? 0.2 : 0.07;
    Samples pip = Voice(
        len, Constant(pips[i]), [len](double t) { return Envelope(t, 0.004, len); }, Sine);
    Fade(pip, 0.006);
    Mix(out, pip, 0.11 * i);
  }
  return out;
}

// A greeting: a soft, humming major chord with vibrato.
Samples Human() {
  Samples out;
  for (int n : {55, 59, 62})
    Mix(out,
        Voice(
            1.3, [n](double t) { return NoteHz(n) * (1.0 + 0.006 * std::sin(2 * kPi * 5 * t)); },
            [](double t) { return 0.3 * std::sin(kPi * std::min(1.0, t / 1.3)); },
            [](double p) { return 0.8 * Sine(p) + 0.2 * Sine(2 * p); }),
        0);
  return out;
}

// The tavern: a little plucked tune.
Samples Tavern() {
  Samples out;
  const int notes[] = {67, 71, 74, 79, 74, 79};
  for (int i = 0; i < 6; ++i) Mix(out, Pluck(NoteHz(notes[i]), 0.6, 100 + i), 0.14 * i, 0.6);
  return out;
}

// Underground: a dark drone with a slow pulse.
Samples Underground() {
  auto level = [](double t) {
    return std::sin(kPi * std::min(1.0, t / 1.4)) * (0.7 + 0.3 * std::sin(2 * kPi * 3 * t));
  };
  Samples out = Voice(
      1.4, Constant(55), [=](double t) { return 0.5 * level(t); }, SoftSquare);
  Mix(out,
      Voice(
          1.4, Constant(82.5), [=](double t) { return 0.3 * level(t); }, Sine),
      0);
  LowPass(out, Constant(600));
  Samples air = NoiseBurst(1.4, 53, level);
  LowPass(air, Constant(300));
  Mix(out, air, 0, 0.8);
  return out;
}

// Stardock: three chimes up, three chimes down, and a deep gong.
Samples StardockUp() {
  Samples out;
  const int notes[] = {76, 80, 83};
  for (int i = 0; i < 3; ++i) Mix(out, Bell(NoteHz(notes[i]), 0.9, 0.4), 0.15 * i, 0.6);
  return out;
}

Samples StardockDown() {
  Samples out;
  const int notes[] = {83, 80, 76};
  for (int i = 0; i < 3; ++i) Mix(out, Bell(NoteHz(notes[i]), 0.9, 0.4), 0.15 * i, 0.6);
  return out;
}

Samples StardockGong() {
  Samples out = Bell(110, 2.0, 1.0);
  Mix(out, Bell(165, 2.0, 0.8), 0.01, 0.4);
  LowPass(out, Constant(3000));
  return out;
}

// --- Writing -----------------------------------------------------------------

std::string VocFile(Samples samples) {
  Fade(samples);
  double peak = 0;
  double power = 0;
  for (float v : samples) {
    peak = std::max(peak, static_cast<double>(std::fabs(v)));
    power += static_cast<double>(v) * v;
  }
  const double rms = samples.empty() ? 0.0 : std::sqrt(power / samples.size());
  const double gain = peak > 0 ? std::min(kPeak / peak, kLoudness / rms) : 0.0;

  std::string out = "Creative Voice File\x1a";
  auto put16 = [&out](unsigned v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
  };
  constexpr unsigned kVersion = 0x010a;
  put16(26);  // header size
  put16(kVersion);
  put16((~kVersion + 0x1234) & 0xffff);
  // Block 1, sound data: 3-byte length, time constant, 0 = 8-bit PCM.
  const size_t length = samples.size() + 2;
  out.push_back(1);
  out.push_back(static_cast<char>(length & 0xff));
  out.push_back(static_cast<char>((length >> 8) & 0xff));
  out.push_back(static_cast<char>((length >> 16) & 0xff));
  out.push_back(static_cast<char>(kTimeConstant));
  out.push_back(0);
  for (float v : samples) {
    const long level = std::lround(128.0 + 127.0 * std::clamp(v * gain, -1.0, 1.0));
    out.push_back(static_cast<char>(std::clamp<long>(level, 0, 255)));
  }
  out.push_back(0);  // terminator block
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
    return 2;
  }
  namespace sounds = kz::sounds;
  const std::map<std::string_view, Samples (*)()> recipes = {
      {sounds::kOpening, Opening},
      {sounds::kButton, ButtonClick},
      {sounds::kAlertBuzz, AlertBuzz},
      {sounds::kTorpedo, Torpedo},
      {sounds::kWarp, Warp},
      {sounds::kPhaser, Phaser},
      {sounds::kGenesis, Genesis},
      {sounds::kAlpha, Alpha},
      {sounds::kTransporter, Transporter},
      {sounds::kBattle, Battle},
      {sounds::kSit, Sit},
      {sounds::kCinema, Cinema},
      {sounds::kHail, Hail},
      {sounds::kHuman, Human},
      {sounds::kTavern, Tavern},
      {sounds::kUnderground, Underground},
      {sounds::kStardock1, StardockUp},
      {sounds::kStardock2, StardockDown},
      {sounds::kStardockBig, StardockGong},
  };
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (std::string_view name : sounds::kAll) {
    auto recipe = recipes.find(name);
    if (recipe == recipes.end()) {
      std::fprintf(stderr, "soundgen: no recipe for %.*s\n", static_cast<int>(name.size()),
                   name.data());
      return 1;
    }
    const std::string data = VocFile(recipe->second());
    const std::filesystem::path path = dir / std::string(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!file) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
