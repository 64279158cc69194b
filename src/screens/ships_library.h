#pragma once
// The ship's library (F1): a menu of twenty entries, one letter each, that
// shows the scroll-back, the planet and ship catalogues, the port class
// table, the listing files the analyses write, the sections of the
// game-statistics file, any file the player names, and the icon help page.
// Files are paged with the line viewer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/ui_texts.h"

namespace kz {

struct Program;

// One entry of the menu: its key, its label, its column (1 to 3) and, for
// the sections of the game-statistics file, the last 8 characters of the
// section's header line and the most records read.
struct LibraryEntry {
  char key;
  std::string_view label;
  int column;
  std::string_view section = {};
  int section_limit = 0;
};
inline constexpr LibraryEntry kLibraryEntries[] = {
    {'H', "Help with Icons", 1},
    {'S', "Scrollback Buffer", 1},
    {'W', "Planet Catalog", 1},
    {'V', "Ship Catalog", 1},
    {'C', "Port Class Types", 1},
    {'X', "Ports Busted At", 1, "e Ports:", 52},
    {'T', "Trader Locations(.TRD)", 2},
    {'O', "One-Way Warps   (.ONE)", 2},
    {'B', "Best Ports List (.BST)", 2},
    {'D', "Dead-Ends List  (.END)", 2},
    {'G', "Game Stats      (.DAT)", 2},
    {'N', "Notes           (.NOT)", 2},
    {'E', "Ether Probe Runs (.EP)", 2},
    {'I', "Your Ships Inventory", 3, "ventory:", 27},
    {'P', "Your Planet Stats", 3, "Planets:", 250},
    {'L', "Fleet Location", 3, "ocation:", 52},
    {'F', "Location of Deployed Fighters", 3, "ighters:", 202},
    {'M', "Location of Deployed Mines", 3, "d Mines:", 250},
    {'A', "Sector Listing of Assets", 3},
    {'Z', "Other Files in Directory", 3},
};

// The file a data-file key (T O B D G N E A) shows: the game name with the
// key's extension. Nothing for the other keys.
std::optional<std::string> LibraryDataFileName(char key, std::string_view game_name);

// The memory rule for viewing n lines, each reckoned at 152 bytes: nothing
// when they fit in free_bytes; otherwise how many lines may be shown once
// the database has handed its memory back ((free - 2000) / 152, rounded,
// never below 0).
std::optional<int> LinesAfterMemoryHandBack(int64_t n, int64_t free_bytes);

// Runs the library until Enter or Escape, over the upper screen area, which
// it saves and restores. The second form takes the measure of free memory
// (tests give a small one to see the database handed back and reloaded).
void ShipsLibrary(Program& program);
void ShipsLibrary(Program& program, int64_t (*free_memory_bytes)());

// The menu panel.
void DrawLibraryMenu(Program& program);
// The port class table; waits for a key.
void ShowPortClasses(Program& program);
// The console icons with their names; waits for a key.
void ShowIconHelp(Program& program);

}  // namespace kz
