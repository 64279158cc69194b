#pragma once
// The program's spine: the start-up sequence, the one polling loop that
// connects the keyboard, the line and the terminal, and the orderly exit,
// which is also where every run-time error ends.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include "context/lifecycle.h"
#include "context/options.h"
#include "core/receive_pump.h"
#include "ui/console_lights.h"

namespace kz {

struct Program;

// The texts of this part of the program.
inline constexpr std::string_view kMissingPictureFile =
    "Sorry, It seems you are missing KZVIEW's graphic file, KZVIEW.GFX.";
inline constexpr std::string_view kGameNamePrompt =
    "You forgot to enter a game name.  Please do so now:";
inline constexpr std::string_view kExitPrompt = "Do you really want to exit KZVIEW?  y/N";
inline constexpr std::string_view kOpeningTune = "mb l32 o0 ccccccccc";
inline constexpr std::string_view kOpeningSound = "kzopen.snd";
inline constexpr std::string_view kGameNameUnusable =
    "That game name cannot name a file in this directory.  Please choose another.";
// Followed by the device and the system's reason.
inline constexpr std::string_view kSerialOpenFailed = "Cannot open the serial port ";
// The line's state in the window title, after the game's name.
inline constexpr std::string_view kTitleOffline = "off-line";
inline constexpr std::string_view kTitleOnline = "on-line";
inline constexpr std::string_view kTitleDialing = "dialing ";
inline constexpr std::string_view kTitleConnected = "connected to ";
// The screenshot key's notices; the first is followed by the file name.
inline constexpr std::string_view kScreenshotSaved = "Screenshot saved: ";
inline constexpr std::string_view kScreenshotFailed = "The screenshot could not be saved";
inline constexpr std::string_view kCrashWarning = "WARNING!";
inline constexpr std::string_view kCrashNothingSaved =
    "KZVIEW has crashed and was stopped at once. No data file was written: they\n"
    "hold what the last save wrote, and the changes of this session are lost.";

// The window title: the program, the game and the line's state. The game's
// first clear screen wipes the modem's CONNECT line, so the title keeps it.
std::string WindowTitle(std::string_view game, bool dialing, std::string_view call_host,
                        bool online);

// Once a pass: tells why a call failed (status line and standard error,
// beside the modem's result code on the terminal), tells of the
// screenshots the screenshot key saved, and keeps the window title up to
// date.
void ReportToPlayer(Program& program);

// Brings everything up, from the tables to the opening animation, and
// sends one carriage return when the line is up. Returns false when the
// program cannot run (the picture file is missing); the reason is shown.
bool StartUp(Program& program);

// The loop the program runs in until the player confirms the exit prompt
// (or a headless run has nothing left to do). Every command started from a
// key runs to its end inside one pass.
void MainLoop(Program& program);
// One pass of the loop; false once the exit has been confirmed.
bool MainLoopPass(Program& program);

// The orderly exit: closes the line, writes the busted list, the
// configuration and the database, switches to the text screen and, when
// error_code is not 0, shows the emergency report. Returns the exit status.
int ShutDown(Program& program, int error_code);

// What a crash signal writes to standard error: the warning, that nothing
// was saved, and the line of the emergency report for the fault.
std::string CrashMessage(int signal_number);

// Runs StartUp and MainLoop with every run-time error trapped and sent to
// ShutDown; returns the exit status (0 after a normal exit).
int RunProgram(Program& program);

}  // namespace kz
