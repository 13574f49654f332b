/*
 * Reads typed values from the text properties of a user record. The typed getters share one path:
 * Text finds and trims the value, which is then parsed or compared, and a failure at either step
 * gives the caller's default. GetProperty goes around that path and returns the stored text
 * untrimmed.
 */
#include "game/telemetry/UserInfo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/io/Text.h"

namespace com::vantor::sdk::message {
namespace {
// The property's text with surrounding blanks trimmed, if present.
std::optional<std::string> Text(const std::optional<StringMap>& props, const std::string& key) {
  if (!props) return std::nullopt;
  auto it = props->find(key);
  if (it == props->end()) return std::nullopt;
  return engine::Trim(it->second);
}
template <class T>
std::optional<T> ParseFloat(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole text has to be a number: "1.5" passes, while "1.5x" stops one character early and is
  // refused.
  if (end != s.c_str() + s.size()) return std::nullopt;
  // A finite value too large for a float, such as 1e39, is refused here, while the double version
  // accepts it.
  if (std::is_same_v<T, float> && std::isfinite(v) && std::fabs(v) > 3.4028234663852886e38) return std::nullopt;
  return static_cast<T>(v);
}
}  // namespace

int32_t UserInfo::GetIntProperty(const std::string& key, int32_t def) const {
  auto s = Text(properties, key);
  if (!s) return def;
  return engine::ParseInteger<int32_t>(*s).value_or(def);
}

float UserInfo::GetFloatProperty(const std::string& key, float def) const {
  auto s = Text(properties, key);
  if (!s) return def;
  return ParseFloat<float>(*s).value_or(def);
}

double UserInfo::GetDoubleProperty(const std::string& key, double def) const {
  auto s = Text(properties, key);
  if (!s) return def;
  return ParseFloat<double>(*s).value_or(def);
}

bool UserInfo::GetBooleanProperty(const std::string& key, bool def) const {
  auto s = Text(properties, key);
  if (!s) return def;
  std::string lower = *s;
  // tolower is undefined for negative values, which a plain char may hold, hence unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return def;
}

std::string UserInfo::GetProperty(const std::string& key, const std::string& def) const {
  if (!properties) return def;
  auto it = properties->find(key);
  return it == properties->end() ? def : it->second;
}

}  // namespace com::vantor::sdk::message
