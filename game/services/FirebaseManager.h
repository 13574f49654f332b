#pragma once
// Analytics and remote configuration. On the desktop both services are ours: analytics
// events go to analytics.jsonl in the save folder; the remote values are one JSON object
// (key -> value) fetched once per launch from the deployment setting "remoteConfigUrl".
#include <map>
#include <optional>
#include <string>

#include "engine/io/Json.h"

namespace Vantor {

class FirebaseManager {
 public:
  static inline bool firebaseInitialized = false;
  static inline std::map<std::string, std::string> defaultConfig;
  // Deployment settings of the fetch.
  static inline std::string remoteConfigUrl;
  static inline int fetchTimeoutMs = 10000;
  static inline std::string caFile;  // extra trusted certificates (tests)

  static void Init();
  static void _InitFirebase();
  static void EventLogin();
  static void Log(const std::string& key);
  static void InitRemoteConfig();
  static void FetchDataAsync();
  // Replaces RemoteConfig::CONFIG from the fetched values; none keeps the current record.
  static void LoadRemoteConfig(const std::optional<std::map<std::string, std::string>>& values);

  static std::string GetStringValueConfig(const std::string& key, const std::string& def);
  static int64_t GetIntValueConfig(const std::string& key, int64_t def);
  static bool GetBoolValueConfig(const std::string& key, bool def);
  static double GetFloatValueConfig(const std::string& key, double def);

  // The analytics service: one event with typed parameters.
  static void LogEvent(const std::string& name, const engine::Json& params);
  // True once the fetch of this launch has finished (whatever its outcome).
  static inline bool fetchDone = false;
  static void ResetForTests();

 private:
  static inline std::map<std::string, std::string> active_;
};

}  // namespace Vantor
