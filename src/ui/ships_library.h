#pragma once
// The ship's library (F1): the scroll-back, the catalogues, the port class
// table and the data files, each shown in the line viewer.

namespace kz {

struct Program;

void ShipsLibrary(Program& program);

}  // namespace kz
