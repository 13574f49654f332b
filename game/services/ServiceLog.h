#pragma once
// Our own analytics and attribution services on the desktop: every event is appended as one
// typed JSON line to a log file in the save folder (analytics.jsonl, attribution.jsonl), so a
// run's events can be read back by people and tests.
#include <string>

#include "engine/io/Json.h"

namespace Vantor {

class ServiceLog {
 public:
  explicit ServiceLog(std::string fileName) : fileName_(std::move(fileName)) {}
  // Appends {"t": <unscaled seconds>, ...record}. False (logged once) if the file cannot be
  // written; the game goes on.
  bool Append(const engine::Json& record);
  std::string path() const;

  static ServiceLog& Analytics();
  static ServiceLog& Attribution();

 private:
  std::string fileName_;
  bool warned_ = false;
};

}  // namespace Vantor
