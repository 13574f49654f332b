#pragma once
// Our own analytics and attribution services on the desktop: every event is appended as one
// typed JSON line to a log file in the save folder (analytics.jsonl, attribution.jsonl), so a
// run's events can be read back by people and tests. The files rotate at kMaxBytes, keeping
// kFilesKept earlier ones (analytics.1.jsonl is the one before), so they never grow for ever.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/io/Json.h"

namespace spdlog::sinks {
class sink;
}

namespace Vantor {

class ServiceLog {
 public:
  static constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;
  static constexpr std::size_t kFilesKept = 3;

  explicit ServiceLog(std::string fileName) : fileName_(std::move(fileName)) {}
  // Appends {"t": <unscaled seconds>, ...record} and flushes it. False (logged once per run of
  // failures) if the file cannot be written; the game goes on.
  bool Append(const engine::Json& record);
  std::string path() const;

  static ServiceLog& Analytics();
  static ServiceLog& Attribution();

 private:
  std::string fileName_;
  std::string openPath_;  // the save folder moves between tests: reopen when it does
  std::shared_ptr<spdlog::sinks::sink> sink_;
  bool warned_ = false;
};

}  // namespace Vantor
