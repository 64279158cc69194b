#pragma once
// The names of the program's sound files and the speaker tunes it plays.
// The files are looked up in the current directory first, then in the
// installed data directory (the build generates a set of its own there).

#include <array>
#include <string_view>

namespace kz::sounds {

inline constexpr std::string_view kOpening = "kzopen.snd";
inline constexpr std::string_view kButton = "kzvbuton.snd";
inline constexpr std::string_view kAlertBuzz = "kzvbuz.snd";
inline constexpr std::string_view kTorpedo = "kzvtorp1.snd";
inline constexpr std::string_view kWarp = "kzvwarp.snd";
inline constexpr std::string_view kPhaser = "kzvphsr1.snd";
inline constexpr std::string_view kGenesis = "KZVgenis.snd";
inline constexpr std::string_view kAlpha = "kzalpha1.snd";
inline constexpr std::string_view kTransporter = "kzvtran.snd";
inline constexpr std::string_view kBattle = "kzvbatl.snd";
inline constexpr std::string_view kSit = "kzsit.snd";
inline constexpr std::string_view kCinema = "kzcine.snd";
inline constexpr std::string_view kHail = "kzvhail.snd";
inline constexpr std::string_view kHuman = "KZVHUMN.snd";
inline constexpr std::string_view kTavern = "kzvavrn.snd";
inline constexpr std::string_view kUnderground = "kzunder.snd";
inline constexpr std::string_view kStardock1 = "KZSD1.snd";
inline constexpr std::string_view kStardock2 = "KZSD2.snd";
inline constexpr std::string_view kStardockBig = "KZSDBG.snd";

inline constexpr std::array<std::string_view, 19> kAll = {
    kOpening, kButton,      kAlertBuzz, kTorpedo,   kWarp,       kPhaser, kGenesis,
    kAlpha,   kTransporter, kBattle,    kSit,       kCinema,     kHail,   kHuman,
    kTavern,  kUnderground, kStardock1, kStardock2, kStardockBig};

// Speaker tunes.
inline constexpr std::string_view kTuneAlert = "l16 b g";
inline constexpr std::string_view kTuneEffectEnd = "P4P4";

}  // namespace kz::sounds
