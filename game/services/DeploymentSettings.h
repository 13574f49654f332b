#pragma once
// The deployment settings of one install: data/deploy.json (name -> text), overridden by the
// command line's --set KEY=VALUE, handed to the services that read them. Every setting has a
// built-in default, so a deployment file may leave any of them out.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vantor {

class DeploymentSettings {
 public:
  // Every name a deployment may set.
  static std::vector<std::string> Names();
  // Reads data/deploy.json (missing: defaults), applies the overrides, and passes the values
  // on. False with a message for a malformed file, an unknown name or a bad value; nothing is
  // applied then.
  static bool Apply(const std::map<std::string, std::string>& overrides, std::string& error);
  static const std::map<std::string, std::string>& Values() { return values_; }
  // Receives every value once they are checked (the telemetry client takes serverAddress,
  // appId and userProperties); plugged in by game/ServicesWiring.cpp.
  static inline std::function<void(const std::map<std::string, std::string>&)> applyTelemetry;

 private:
  static inline std::map<std::string, std::string> values_;
};

}  // namespace Vantor
