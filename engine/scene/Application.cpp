/*
 * Reports total memory in whole megabytes: a positive override wins, and a failed sysinfo call
 * gives 2048.
 */
#include "engine/scene/Application.h"

#include <sys/sysinfo.h>

namespace engine {

int Application::systemMemorySize() {
  if (systemMemoryOverrideMB > 0) return systemMemoryOverrideMB;
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 2048;
  return static_cast<int>(static_cast<unsigned long long>(info.totalram) * info.mem_unit / (1024ull * 1024ull));
}

}  // namespace engine
