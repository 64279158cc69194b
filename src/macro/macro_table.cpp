/*
 * Fills the table of the player's macros from disk, looks up its keys and hands out the script
 * behind a slot. File slots hold only a file name, and the file is read each time its script is
 * asked for; line slots hold the script itself. The line file is read and written by a matching
 * pair of functions, in which a description stands before its script.
 */
#include "macro/macro_table.h"

#include "base/text.h"
#include "context/macro_state.h"
#include "context/program.h"
#include "macro/macro_texts.h"
#include "platform/keyboard.h"
#include "platform/run_error.h"
#include "sound/sound.h"
#include "ui/alerts.h"

namespace kz {

namespace {

using namespace macro_texts;

constexpr char kEndOfFileMark = 26;

// Scan codes of the 23 slots, in slot order.
constexpr uint8_t kSlotScanCodes[kUserMacroSlots] = {
    0x81, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80,  // ALT-0 .. ALT-9
    0x30, 0x23, 0x17, 0x24, 0x31, 0x20, 0x2F, 0x11,              // ALT-B H I J N D V W
    0x68, 0x69, 0x6A, 0x6B, 0x6C,                                // ALT-F1 .. ALT-F5
};

}  // namespace

std::string UserMacroKeyName(int slot) {
  static constexpr const char* kNames[kUserMacroSlots] = {
      "0", "1", "2", "3", "4", "5", "6",  "7",  "8",  "9",  "B",  "H",
      "I", "J", "N", "D", "V", "W", "F1", "F2", "F3", "F4", "F5",
  };
  if (slot < 1 || slot > kUserMacroSlots) return {};
  return std::string("ALT-") + kNames[slot - 1];
}

int UserMacroSlot(uint8_t scan_code) {
  for (int i = 0; i < kUserMacroSlots; ++i)
    if (kSlotScanCodes[i] == scan_code) return i + 1;
  return 0;
}

std::vector<std::string> MacroFileLines(std::string_view text) {
  // Only a single end mark, at the very end, is dropped.
  if (!text.empty() && text.back() == kEndOfFileMark) text.remove_suffix(1);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // CR, LF and CR LF each end one line: "a\r\n\nb" gives "a", an empty line and "b".
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last line end still counts as a line, while a final line end adds no empty one.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string MacroFileScript(std::string_view text) {
  std::string script;
  const std::vector<std::string> lines = MacroFileLines(text);
  // Lines are joined with nothing between them, and those past the limit are ignored.
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kMacroFileLines); ++i)
    script += lines[i];
  return script;
}

void ReadMacroLines(std::string_view text, MacroState& macro) {
  int slot = kFirstLineSlot;
  for (const std::string& line : MacroFileLines(text)) {
    if (slot > kLastLineSlot) break;
    // A description does not advance the slot, as it belongs to the script line that follows. An
    // empty line is an empty script and does use up a slot.
    if (!line.empty() && line[0] == '\'') {
      macro.MacroDescriptions[static_cast<size_t>(slot)] =
          line.substr(1, kMacroLineLength);  // the quote and 72 characters
    } else {
      macro.UserMacros[static_cast<size_t>(slot)] = line.substr(0, kMacroLineLength);
      ++slot;
    }
  }
}

std::string MacroLinesText(const MacroState& macro) {
  std::string text;
  for (int slot = kFirstLineSlot; slot <= kLastLineSlot; ++slot) {
    const std::string& description = macro.MacroDescriptions[static_cast<size_t>(slot)];
    if (!description.empty()) text += "'" + description + "\r\n";
    // Written even when empty, since reading finds the slots by counting script lines.
    text += macro.UserMacros[static_cast<size_t>(slot)] + "\r\n";
  }
  return text;
}

bool SaveMacroLines(Program& program) {
  try {
    program.machine.dos.ReplaceFile(kMacroLinesFile, MacroLinesText(program.macro));
  } catch (const RunError&) {
    // A full disk or a read-only directory is no reason to leave the menu:
    // the edit stays in the table for the rest of the run.
    StatusAlert(program, kMacroLinesNotSaved, 1);
    return false;
  }
  return true;
}

void LoadMacroTable(Program& program) {
  MacroState& macro = program.macro;
  for (std::string& entry : macro.UserMacros) entry.clear();
  const Dos& dos = program.machine.dos;
  int slot = kFirstFileSlot;
  for (const std::string& name : dos.FindFiles(kMacroFilePattern)) {
    // Names beyond the last file slot are ignored.
    if (slot > kLastFileSlot) break;
    macro.UserMacros[static_cast<size_t>(slot++)] = TrimRight(name);
  }
  const std::optional<std::string> lines = dos.ReadFile(kMacroLinesFile);
  // Without a line file, or with an empty one, the line slots stay cleared.
  if (lines && !lines->empty()) ReadMacroLines(*lines, macro);
}

std::string GetUserMacro(Program& program, int slot) {
  if (slot < kFirstFileSlot || slot > kLastLineSlot) return {};
  const std::string& entry = program.macro.UserMacros[static_cast<size_t>(slot)];
  if (slot >= kFirstLineSlot) return entry;
  // Names are kept whole: a Linux name may hold more than one ".".
  if (entry.find('.') == std::string::npos) return {};
  const std::optional<std::string> text = program.machine.dos.ReadFile(entry);
  if (!text) {
    StatusAlert(program, std::string(kMacroFileMissing) + entry, 1);
    return {};
  }
  return MacroFileScript(*text);
}

}  // namespace kz
