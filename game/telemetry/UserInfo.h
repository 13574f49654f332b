#pragma once
// The server's user record, with typed reads of its text properties.
#include "game/telemetry/JsonFields.h"

namespace com::vantor::sdk::message {

class UserInfo : public fields::Message<UserInfo> {
 public:
  OptString id;
  int32_t rank = 0;
  OptString country;
  std::optional<StringMap> properties = StringMap{};

  // Each parses the property's text; a missing key or map, or text that does not parse,
  // yields def.
  int32_t GetIntProperty(const std::string& key, int32_t def) const;
  float GetFloatProperty(const std::string& key, float def) const;
  double GetDoubleProperty(const std::string& key, double def) const;
  bool GetBooleanProperty(const std::string& key, bool def) const;  // true/false, any case
  std::string GetProperty(const std::string& key, const std::string& def) const;

  template <class Self, class V>
  static void Fields(Self& m, V& v) {
    v("id", m.id);
    v("rank", m.rank);
    v("country", m.country);
    v("properties", m.properties);
  }
};

}  // namespace com::vantor::sdk::message
