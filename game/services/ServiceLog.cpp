#include "game/services/ServiceLog.h"

#include <fstream>

#include "engine/io/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Time.h"

namespace Vantor {

std::string ServiceLog::path() const { return engine::Application::persistentDataPath + "/" + fileName_; }

bool ServiceLog::Append(const engine::Json& record) {
  engine::Json line = engine::Json::object();
  line["t"] = engine::Time::unscaledTime;
  for (auto& [k, v] : record.items()) line[k] = v;
  std::ofstream out(path(), std::ios::app);
  if (!out) {
    if (!warned_) engine::log::Errorf("cannot write the service log {}", path());
    warned_ = true;
    return false;
  }
  out << line.dump() << '\n';
  return true;
}

ServiceLog& ServiceLog::Analytics() {
  static ServiceLog log("analytics.jsonl");
  return log;
}
ServiceLog& ServiceLog::Attribution() {
  static ServiceLog log("attribution.jsonl");
  return log;
}

}  // namespace Vantor
