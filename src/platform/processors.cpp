#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace kz {

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned IdleProcessors() {
  const unsigned usable = UsableProcessors();
  // The fourth field of /proc/loadavg: runnable threads / all threads, the
  // caller among the runnable ones.
  std::ifstream loadavg("/proc/loadavg");
  double one, five, fifteen;
  unsigned running = 0;
  char slash;
  if (!(loadavg >> one >> five >> fifteen >> running >> slash) || slash != '/' || running == 0)
    return usable;
  const unsigned others = running - 1;
  return others >= usable ? 1 : usable - others;
}

}  // namespace kz
