#include "render/fast/engine_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool threads = false;
#else
constexpr bool threads = true;
#endif

int chosenCores = 0;

int coresOfProcess() {
#ifdef __linux__
  // A process held to some cores (taskset, a container's CPU set) has those alone.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(CPU_COUNT(&allowed), 1);
#endif
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

}  // namespace

int fastEngineCores() {
  if (!threads) return 1;
  return chosenCores > 0 ? chosenCores : coresOfProcess();
}

void setFastEngineCores(int cores) {
  chosenCores = std::max(cores, 0);
}
