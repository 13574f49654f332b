#pragma once
// The boot every whole-game test starts from: headless, the source tree's data, the test's own
// save folder, a fixed seed, quiet logs on the console only (more when `traceEnv` is set).
#include <cstdlib>
#include <string>

#include "app/Boot.h"

inline BootConfig TestBootConfig(const std::string& saveDir, int seed, const char* traceEnv = "TS_E2E_TRACE",
                                 const char* traceLevel = "info") {
  BootConfig c;
  c.dataDirs = DefaultDataDirs();
  c.saveDir = saveDir;
  c.headless = true;
  c.seed = seed;
  c.logLevel = std::getenv(traceEnv) ? traceLevel : "warn";
  c.logToFile = false;
  return c;
}
