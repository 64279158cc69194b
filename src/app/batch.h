#pragma once
// Batch commands: `kzview --batch COMMAND ARGS...` runs one command without a
// window and exits with its status.

namespace kz {

struct Program;

// Runs program.options.batch; returns the exit status (2 for an unknown
// command or bad arguments).
int RunBatch(Program& program);

}  // namespace kz
