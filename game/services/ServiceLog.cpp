/*
 * Appends JSON records to a rotating file through a spdlog sink that is opened on the first Append
 * and kept for later ones. Analytics and Attribution each own a static ServiceLog, so a failure in
 * one leaves the other's state alone.
 */
#include "game/services/ServiceLog.h"

#include <spdlog/sinks/rotating_file_sink.h>

#include "engine/io/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Time.h"

namespace Vantor {

std::string ServiceLog::path() const { return engine::Application::persistentDataPath + "/" + fileName_; }

bool ServiceLog::Append(const engine::Json& record) {
  engine::Json line = engine::Json::object();
  line["t"] = engine::Time::unscaledTime;
  // A record key named t would replace the time set above.
  for (auto& [k, v] : record.items()) line[k] = v;
  const std::string text = line.dump();
  try {
    if (!sink_ || openPath_ != path()) {
      sink_.reset();
      // The _st sink takes no lock, so calls to Append on one log must not overlap.
      sink_ = std::make_shared<spdlog::sinks::rotating_file_sink_st>(path(), kMaxBytes, kFilesKept);
      // The message alone is written, since a time or level prefix would break the line as JSON.
      sink_->set_pattern("%v");
      openPath_ = path();
    }
    spdlog::details::log_msg msg(spdlog::source_loc{}, "", spdlog::level::info, text);
    sink_->log(msg);
    sink_->flush();
  } catch (const std::exception& e) {
    // A write error (full disk, file size limit) is reported, not swallowed; the sink is
    // reopened on the next line.
    if (!warned_) engine::log::Errorf("cannot write the service log {}: {}", path(), e.what());
    warned_ = true;
    sink_.reset();
    return false;
  }
  warned_ = false;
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
