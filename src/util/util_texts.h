#pragma once
// The texts of the printer menu, the shell and the utility menu.

#include <string_view>

namespace kz::util_text {

// --- The printer menu ---
inline constexpr std::string_view kFileListCaption = "List of files in current directory.";
inline constexpr std::string_view kFileToPrintPrompt = "Enter name of file to print:";
inline constexpr std::string_view kFileNotFound = "File Not Found!";
inline constexpr std::string_view kPrinterNotReady = "Printer Not Ready";

// --- The shell ---
inline constexpr std::string_view kTypeExit = "Type EXIT to return to KZVIEW";
// Shown in the window while the shell runs in the terminal the program was
// started from.
inline constexpr std::string_view kShellInTerminal =
    "The shell runs in the terminal KZVIEW was started from.";
inline constexpr std::string_view kEscapeEndsIt = "Escape here ends it.";
inline constexpr std::string_view kShellDidNotStart = "The shell could not be started.";

// --- The utility menu ---
inline constexpr std::string_view kUtilityTitle = "UTILITY MENU";
inline constexpr std::string_view kUtilityCaption =
    "Here is where you can run DOS commands or other programs.";
inline constexpr std::string_view kEditRun = "Edit    Run";
inline constexpr std::string_view kCommandDidNotStart = "The command could not be started.";
inline constexpr std::string_view kUtilityFileNotWritten = "Unable to write kzutil.fil";

// The files.
inline constexpr std::string_view kUtilityFileName = "KZutil.FIL";
inline constexpr std::string_view kUtilityFileWritten = "kzutil.fil";

}  // namespace kz::util_text
