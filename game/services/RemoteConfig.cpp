/*
 * Converts a fetched JSON body into a typed RemoteConfig in two steps: ValuesFromText flattens the
 * object to key and text pairs, then FromRemoteValues walks Fields with a reader that parses each
 * named text by its member's type. Both work on local objects and throw on bad input, so CONFIG
 * changes only when a caller assigns the result.
 */
#include "game/services/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <type_traits>

#include "engine/io/Text.h"

RemoteConfig RemoteConfig::CONFIG;

namespace {

using engine::Trim;

[[noreturn]] void Bad(const std::string& key, const std::string& text, const char* what) {
  throw std::invalid_argument("remote value \"" + text + "\" of " + key + " is not " + what);
}

template <class Int>
Int ParseInt(const std::string& key, const std::string& text) {
  auto v = engine::ParseInteger<Int>(Trim(text));
  if (!v) Bad(key, text, "an integer in range");
  return *v;
}

float ParseFloat(const std::string& key, const std::string& text) {
  auto v = engine::ParseNumber<float>(Trim(text));
  if (!v) Bad(key, text, "a number");
  return *v;
}

bool ParseBool(const std::string& key, const std::string& text) {
  std::string t = Trim(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  if (t == "true") return true;
  if (t == "false") return false;
  Bad(key, text, "true or false");
}

}  // namespace

namespace {
// Visits the fields and converts the remote text of each one the values name.
struct RemoteValuesReader {
  const std::map<std::string, std::string>& values;
  template <class T>
  void operator()(const std::string& key, T& out) {
    auto it = values.find(key);
    // A key absent from the remote values leaves the member at its default.
    if (it == values.end()) return;
    if constexpr (std::is_same_v<T, bool>) out = ParseBool(key, it->second);
    else if constexpr (std::is_same_v<T, float>) out = ParseFloat(key, it->second);
    else out = ParseInt<T>(key, it->second);
  }
};
}  // namespace

RemoteConfig RemoteConfig::FromRemoteValues(const std::map<std::string, std::string>& values) {
  RemoteConfig c;
  RemoteValuesReader reader{values};
  Fields(c, reader);
  return c;
}

std::map<std::string, std::string> RemoteConfig::ValuesFromText(const std::string& body) {
  auto j = engine::Json::parse(body);
  if (!j.is_object()) throw std::runtime_error("not a JSON object");
  std::map<std::string, std::string> values;
  // Dumping a string would keep its quotes and the parsers would reject it; a JSON 30 or true
  // dumps to text they accept.
  for (auto& [k, v] : j.items()) values[k] = v.is_string() ? v.get<std::string>() : v.dump();
  return values;
}
