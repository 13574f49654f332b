/*
 * Layers deployment settings: empty built-in values, then those authored on the component, then
 * the Settings table filled through Set. Awake copies the table over the members, so ReadFields
 * has to run before it for the table to win. Set writes both the table and a live INSTANCE, and
 * Current returns INSTANCE or a fallback built from the table.
 */
#include "game/services/VantorConfig.h"

#include "engine/scene/Prefab.h"

namespace Vantor {
namespace {

// Settings given by the deployment file or the command line; a name missing here keeps the
// built-in (empty) value. Values are never logged: they are credentials of the deployment.
std::map<std::string, std::string>& Settings() {
  static std::map<std::string, std::string> s;
  return s;
}

bool IsKey(const std::string& key) {
  for (const auto& k : VantorConfig::Keys())
    if (k == key) return true;
  return false;
}

}  // namespace

const std::vector<std::string>& VantorConfig::Keys() {
  // Each name here needs a branch in Field, because Set, ReadFields and ResetToDefaults
  // dereference its result without a null check.
  static const std::vector<std::string> keys = {"ADMOB_APP_ID",
                                                "MAX_SDK_ID",
                                                "MAX_BANNER_BOTTOM_ID",
                                                "MAX_BANNER_TOP_ID",
                                                "MAX_INTERSTITIAL_ID",
                                                "MAX_REWARDED_ID",
                                                "ADJUST_APP_TOKEN",
                                                "ADJUST_EVENT_TOKEN_SHOW_INTERSTITIAL",
                                                "ADJUST_EVENT_TOKEN_SHOW_REWARDED",
                                                "ADJUST_EVENT_TOKEN_COMPLETE_REWARDED"};
  return keys;
}

bool VantorConfig::Set(const std::string& key, const std::string& value) {
  // Refusing unknown names here keeps them out of the table, which lets Current dereference Field
  // unchecked.
  if (!IsKey(key)) return false;
  Settings()[key] = value;
  // A live component holds its own copy, so the table alone would not reach its readers.
  if (INSTANCE) *INSTANCE->Field(key) = value;
  return true;
}

void VantorConfig::ResetToDefaults() {
  Settings().clear();
  // Values authored on a live component are emptied too, not restored.
  if (INSTANCE)
    for (const auto& k : Keys()) INSTANCE->Field(k)->clear();
}

const VantorConfigValues& VantorConfig::Current() {
  if (INSTANCE) return *INSTANCE;
  static VantorConfigValues fallback;
  // Starting from empty values drops settings cleared since the last call. The object is shared,
  // so a reference returned earlier sees the new values.
  fallback = VantorConfigValues();
  for (const auto& [k, v] : Settings()) *fallback.Field(k) = v;
  return fallback;
}

const std::string& VantorConfigValues::Get(const std::string& key) const {
  static const std::string empty;
  const std::string* f = const_cast<VantorConfigValues*>(this)->Field(key);
  return f ? *f : empty;
}

std::string* VantorConfigValues::Field(const std::string& key) {
  if (key == "ADMOB_APP_ID") return &ADMOB_APP_ID;
  if (key == "MAX_SDK_ID") return &MAX_SDK_ID;
  if (key == "MAX_BANNER_BOTTOM_ID") return &MAX_BANNER_BOTTOM_ID;
  if (key == "MAX_BANNER_TOP_ID") return &MAX_BANNER_TOP_ID;
  if (key == "MAX_INTERSTITIAL_ID") return &MAX_INTERSTITIAL_ID;
  if (key == "MAX_REWARDED_ID") return &MAX_REWARDED_ID;
  if (key == "ADJUST_APP_TOKEN") return &ADJUST_APP_TOKEN;
  if (key == "ADJUST_EVENT_TOKEN_SHOW_INTERSTITIAL") return &ADJUST_EVENT_TOKEN_SHOW_INTERSTITIAL;
  if (key == "ADJUST_EVENT_TOKEN_SHOW_REWARDED") return &ADJUST_EVENT_TOKEN_SHOW_REWARDED;
  if (key == "ADJUST_EVENT_TOKEN_COMPLETE_REWARDED") return &ADJUST_EVENT_TOKEN_COMPLETE_REWARDED;
  return nullptr;
}

void VantorConfig::CopyFrom(const std::map<std::string, std::string>& values) {
  // An empty text in the table still overwrites an authored value.
  for (const auto& [k, v] : values)
    if (std::string* f = Field(k)) *f = v;
}

// Values authored on the component are the lowest layer: the deployment file and the
// command line win over them.
void VantorConfig::ReadFields(const engine::Fields& f) {
  for (const auto& k : Keys())
    if (f.Has(k)) *Field(k) = f.String(k);
}

void VantorConfig::Awake() {
  CopyFrom(Settings());
  INSTANCE = this;
}

void VantorConfig::OnDestroy() {
  // If a second component has since become INSTANCE, destroying the first must not clear it.
  if (INSTANCE == this) INSTANCE = nullptr;
}

}  // namespace Vantor
