#pragma once
// The items of the data menu (F4): choice k is the k-th letter of
// "CMSNPRDUEHWFOA".

namespace kz {

struct Program;

// Performs one choice. file_list_shown is the data menu visit's flag of the
// directory list being on screen. Returns true when the terminal area is to
// be cleared after the menu.
bool PerformDataFunction(Program& program, int choice, bool& file_list_shown);

}  // namespace kz
