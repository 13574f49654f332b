#include "game/services/DeploymentSettings.h"

#include <algorithm>

#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/io/Text.h"
#include "engine/scene/Application.h"
#include "game/core/EncryptUtils.h"
#include "game/services/DesktopAdNetwork.h"
#include "game/services/FirebaseManager.h"
#include "game/services/VantorAdsSdk.h"
#include "game/services/VantorConfig.h"

namespace Vantor {
namespace {
// Settings beyond the ad/attribution ids of VantorConfig.
const std::vector<std::string>& OwnNames() {
  static const std::vector<std::string> names{
      "encryptKey",       // pass phrase of the encrypted preference records
      "serverAddress",    // telemetry server (ws:// only for loopback hosts)
      "appId",            // telemetry application id
      "userProperties",   // telemetry user properties, comma-separated
      "ads",              // desktop, debug or none
      "adsFillRate",      // desktop network: share of loads that fill, 0..1
      "adsFailFirstLoads",  // desktop network: first loads of each kind that fail
      "adsRewardedSeconds",  // desktop network: length of a rewarded video
      "adsAutoClose",     // desktop network: cards close themselves when done (bots)
      "remoteConfigUrl",  // http(s) URL of the remote values (empty: defaults)
      "deviceMemoryMB",   // pretend the device has this much memory (MB): tries a phone's quality tier
  };
  return names;
}

bool ParseFloat(const std::string& s, float& out) {
  auto v = engine::ParseNumber<float>(engine::Trim(s));
  if (v) out = *v;
  return v.has_value();
}
bool ParseInt(const std::string& s, int& out) {
  auto v = engine::ParseInteger<int>(engine::Trim(s));
  if (v) out = *v;
  return v.has_value();
}
}  // namespace

std::vector<std::string> DeploymentSettings::Names() {
  std::vector<std::string> all = VantorConfig::Keys();
  all.insert(all.end(), OwnNames().begin(), OwnNames().end());
  return all;
}

bool DeploymentSettings::Apply(const std::map<std::string, std::string>& overrides, std::string& error) {
  std::map<std::string, std::string> v;
  const auto names = Names();
  auto known = [&](const std::string& k) { return std::find(names.begin(), names.end(), k) != names.end(); };
  if (auto text = engine::Resources::LoadText("deploy.json")) {
    engine::Json j;
    try {
      j = engine::Json::parse(*text);
    } catch (const std::exception& e) {
      error = std::string("deploy.json is not valid JSON: ") + e.what();
      return false;
    }
    if (!j.is_object()) {
      error = "deploy.json must be a JSON object of setting name to text";
      return false;
    }
    for (auto& [k, val] : j.items()) {
      if (!k.empty() && k[0] == '_') continue;  // a comment
      if (!known(k)) {
        error = "deploy.json: \"" + k + "\" is not a deployment setting";
        return false;
      }
      if (!val.is_string()) {
        error = "deploy.json: \"" + k + "\" must be a text";
        return false;
      }
      v[k] = val.get<std::string>();
    }
  }
  for (auto& [k, val] : overrides) {
    if (!known(k)) {
      error = "--set " + k + ": not a deployment setting";
      return false;
    }
    v[k] = val;
  }
  // Check the typed ones before anything is applied.
  AdNetworkSettings ads = DesktopAdNetwork::settings;
  std::string adsImpl = v.count("ads") ? v["ads"] : "desktop";
  if (adsImpl != "desktop" && adsImpl != "debug" && adsImpl != "none") {
    error = "ads must be desktop, debug or none, not \"" + adsImpl + "\"";
    return false;
  }
  float f = 0;
  int n = 0;
  if (v.count("adsFillRate")) {
    if (!ParseFloat(v["adsFillRate"], f) || f < 0 || f > 1) {
      error = "adsFillRate must be a number from 0 to 1";
      return false;
    }
    ads.fillRate = f;
  }
  if (v.count("adsFailFirstLoads")) {
    if (!ParseInt(v["adsFailFirstLoads"], n) || n < 0) {
      error = "adsFailFirstLoads must be a whole number";
      return false;
    }
    ads.failFirstLoads = n;
  }
  if (v.count("adsRewardedSeconds")) {
    if (!ParseFloat(v["adsRewardedSeconds"], f) || f < 0) {
      error = "adsRewardedSeconds must be a number of seconds";
      return false;
    }
    ads.rewardedSeconds = f;
  }
  if (v.count("adsAutoClose")) ads.autoClose = v["adsAutoClose"] == "true" || v["adsAutoClose"] == "1";
  int deviceMemory = 0;
  if (v.count("deviceMemoryMB") && (!ParseInt(v["deviceMemoryMB"], deviceMemory) || deviceMemory <= 0)) {
    error = "deviceMemoryMB must be a whole number of megabytes above 0";
    return false;
  }
  if (v.count("encryptKey") && v["encryptKey"].empty()) {
    error = "encryptKey must not be empty";
    return false;
  }

  for (const auto& k : VantorConfig::Keys())
    if (v.count(k)) VantorConfig::Set(k, v[k]);
  if (v.count("encryptKey")) Core::Pref::EncryptUtils::Key = v["encryptKey"];
  if (applyTelemetry) applyTelemetry(v);
  VantorAdsSdk::implementation = adsImpl;
  DesktopAdNetwork::settings = ads;
  FirebaseManager::remoteConfigUrl = v.count("remoteConfigUrl") ? v["remoteConfigUrl"] : "";
  if (deviceMemory > 0) engine::Application::systemMemoryOverrideMB = deviceMemory;
  values_ = std::move(v);
  return true;
}

}  // namespace Vantor
