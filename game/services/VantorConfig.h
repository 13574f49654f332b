#pragma once
// Deployment settings of the ad, attribution and analytics services: SDK key, ad-unit ids,
// tokens. None is written in code: the built-in values are empty, a deployment fills them in
// data/deploy.json, and the command line (--set KEY=VALUE) overrides any of them (both read
// by DeploymentSettings, which calls Set). An empty id means "no such unit"; the game runs
// without any of them.
//
// The values live in one process-wide table that is filled before the first scene loads;
// the VantorConfig component of the first scene copies it when it is created (and becomes
// INSTANCE). Code that may run without the component reads Current().
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Vantor {

// The ten settings, in their order.
struct VantorConfigValues {
  std::string ADMOB_APP_ID;
  std::string MAX_SDK_ID;
  std::string MAX_BANNER_BOTTOM_ID;
  std::string MAX_BANNER_TOP_ID;
  std::string MAX_INTERSTITIAL_ID;
  std::string MAX_REWARDED_ID;
  std::string ADJUST_APP_TOKEN;
  std::string ADJUST_EVENT_TOKEN_SHOW_INTERSTITIAL;
  std::string ADJUST_EVENT_TOKEN_SHOW_REWARDED;
  std::string ADJUST_EVENT_TOKEN_COMPLETE_REWARDED;

  // A setting by name; nullptr for a name that is not a setting.
  std::string* Field(const std::string& key);
  const std::string& Get(const std::string& key) const;  // empty for an unknown name
};

class VantorConfig : public engine::Component, public VantorConfigValues {
 public:
  static inline VantorConfig* INSTANCE = nullptr;


  // The setting names, in field order.
  static const std::vector<std::string>& Keys();

  // Sets one setting (from the deployment file or --set). False for a name that is not one.
  static bool Set(const std::string& key, const std::string& value);
  // Back to the built-in values (tests).
  static void ResetToDefaults();

  // The live component's values when there is one, else the current settings.
  static const VantorConfigValues& Current();

  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void CopyFrom(const std::map<std::string, std::string>& values);
};

}  // namespace Vantor
