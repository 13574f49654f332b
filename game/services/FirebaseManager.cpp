/*
 * Appends analytics events to a local log and brings in the remote values once start-up has
 * succeeded. Init checks that the log can be opened, records the login event and starts the fetch.
 * Every outcome of the fetch ends in LoadRemoteConfig, which marks it done and, given values,
 * stores the raw texts for the typed getters and rebuilds RemoteConfig::CONFIG.
 */
#include "game/services/FirebaseManager.h"

#include <fstream>

#include "engine/io/Log.h"
#include "engine/io/Text.h"
#include "engine/net/HttpFetch.h"
#include "engine/scene/Application.h"
#include "game/services/RemoteConfig.h"
#include "game/services/ServiceLog.h"

namespace Vantor {

void FirebaseManager::Init() { _InitFirebase(); }

void FirebaseManager::_InitFirebase() {
  engine::log::Info("InitFirebase");
  // The dependency our service has is a writable save folder for its event log.
  std::string status = "Available";
  {
    // Append mode creates a missing file but leaves the events already logged in place.
    std::ofstream probe(ServiceLog::Analytics().path(), std::ios::app);
    if (!probe) status = "UnavailableOther";
  }
  engine::log::Info("Firebase dependency status: " + status);
  if (status != "Available") {
    engine::log::Error("Could not resolve all Firebase dependencies: " + status);
    return;
  }
  firebaseInitialized = true;
  EventLogin();
  InitRemoteConfig();
}

void FirebaseManager::EventLogin() { LogEvent("login", engine::Json::object()); }

void FirebaseManager::Log(const std::string& key) {
  // Only this entry point checks for initialization; LogEvent itself writes whatever the flag
  // says.
  if (!firebaseInitialized) return;
  LogEvent(key, engine::Json{{"success", 1}});
}

void FirebaseManager::LogEvent(const std::string& name, const engine::Json& params) {
  engine::Json rec{{"event", name}};
  // An event without parameters is written without a "params" field.
  if (!params.empty()) rec["params"] = params;
  ServiceLog::Analytics().Append(rec);
}

void FirebaseManager::InitRemoteConfig() {
  engine::log::Info("InitRemoteConfig");
  FetchDataAsync();
}

void FirebaseManager::FetchDataAsync() {
  engine::log::Info("Fetching remote configuration");
  if (remoteConfigUrl.empty()) {
    // With no address there is nothing to wait for, but the call is still needed to set fetchDone.
    LoadRemoteConfig(std::nullopt);
    return;
  }
  engine::net::HttpOptions opt;
  opt.timeout = std::chrono::milliseconds(fetchTimeoutMs);
  opt.caFile = caFile;
  engine::net::HttpGet(
      remoteConfigUrl,
      [](const engine::net::HttpResponse& r) {
        if (!r.Ok()) {
          engine::log::Warnf("remote configuration not fetched: {}",
                             r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
          LoadRemoteConfig(std::nullopt);
          return;
        }
        std::map<std::string, std::string> values;
        try {
          values = RemoteConfig::ValuesFromText(r.body);
        } catch (const std::exception& e) {
          engine::log::Warnf("remote configuration is not a JSON object of values: {}", e.what());
          LoadRemoteConfig(std::nullopt);
          return;
        }
        LoadRemoteConfig(values);
      },
      opt);
}

void FirebaseManager::LoadRemoteConfig(const std::optional<std::map<std::string, std::string>>& values) {
  engine::log::Info("LoadRemoteConfig");
  // Set before the values are looked at, so a failed or rejected fetch also counts as finished.
  fetchDone = true;
  if (!values) return;
  active_ = *values;
  try {
    // Built in a local first: if the conversion throws, CONFIG has not been touched.
    RemoteConfig next = RemoteConfig::FromRemoteValues(*values);
    RemoteConfig::CONFIG = next;
    engine::log::Info("LoadRemoteConfig Complete: " + RemoteConfig::CONFIG.ToJson().dump());
  } catch (const std::exception& e) {
    engine::log::Errorf("remote configuration rejected, keeping the current values: {}", e.what());
  }
}

std::string FirebaseManager::GetStringValueConfig(const std::string& key, const std::string& def) {
  auto it = active_.find(key);
  // An empty fetched text counts as missing and falls back to defaultConfig, then to def. The
  // other getters do not consult defaultConfig.
  if (it != active_.end() && !it->second.empty()) return it->second;
  auto d = defaultConfig.find(key);
  return d != defaultConfig.end() ? d->second : def;
}
// A value that is not wholly a number ("12abc", "1.9" for an integer) gives the default.
int64_t FirebaseManager::GetIntValueConfig(const std::string& key, int64_t def) {
  auto it = active_.find(key);
  if (it == active_.end()) return def;
  return engine::ParseInteger<int64_t>(engine::Trim(it->second)).value_or(def);
}
bool FirebaseManager::GetBoolValueConfig(const std::string& key, bool def) {
  auto it = active_.find(key);
  if (it == active_.end()) return def;
  // The match is exact: "True" or "1" gives the default.
  if (it->second == "true") return true;
  if (it->second == "false") return false;
  return def;
}
double FirebaseManager::GetFloatValueConfig(const std::string& key, double def) {
  auto it = active_.find(key);
  if (it == active_.end()) return def;
  return engine::ParseNumber<double>(engine::Trim(it->second)).value_or(def);
}

// Clears the results of a launch but keeps its inputs: the address, timeout, certificate file and
// defaultConfig stay as set.
void FirebaseManager::ResetForTests() {
  firebaseInitialized = false;
  fetchDone = false;
  active_.clear();
  RemoteConfig::CONFIG = RemoteConfig();
}

}  // namespace Vantor
