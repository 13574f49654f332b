#pragma once
// Field-by-field JSON for the telemetry messages: written under their own names in declaration
// order, unset strings and arrays as null; read with defaults for missing members. A member of
// the wrong type throws MessageFormatError naming the field.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/JsonRead.h"

namespace com::vantor::sdk::message {

using engine::Json;
using OptString = std::optional<std::string>;
template <class T>
using OptArray = std::optional<std::vector<T>>;
// Text-to-text map that goes out in the order it was filled.
class StringMap {
 public:
  using value_type = std::pair<std::string, std::string>;
  using const_iterator = std::vector<value_type>::const_iterator;
  StringMap() = default;
  StringMap(std::initializer_list<value_type> init) {
    for (const auto& [k, v] : init) (*this)[k] = v;
  }
  std::string& operator[](const std::string& key) {
    for (auto& item : items_)
      if (item.first == key) return item.second;
    return items_.emplace_back(key, std::string()).second;
  }
  const_iterator find(const std::string& key) const {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->first == key) return it;
    return items_.end();
  }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  Json ToJson() const {
    Json o = Json::object();
    for (const auto& [k, v] : items_) o[k] = v;
    return o;
  }

 private:
  std::vector<value_type> items_;
};

struct MessageFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace fields {

Json Put(const OptString& v);
Json Put(const std::optional<StringMap>& v);
Json Put(const OptArray<std::string>& v);
Json Put(const OptArray<int32_t>& v);
// A float as the shortest decimal that reads back to it (1.1f goes out as 1.1).
Json PutFloat(float v);
template <class T>
Json PutObjects(const OptArray<T>& v) {
  if (!v) return nullptr;
  Json a = Json::array();
  for (const auto& x : *v) a.push_back(x.ToJson());
  return a;
}
template <class T>
Json PutObject(const std::optional<T>& v) {
  return v ? v->ToJson() : Json(nullptr);
}

// The object itself must be a JSON object (`what` names the message for the error).
void RequireObject(const Json& j, const char* what);

// Each leaves `out` unchanged when the member is missing.
void Read(const Json& j, const char* key, int32_t& out);
void Read(const Json& j, const char* key, int64_t& out);
void Read(const Json& j, const char* key, float& out);
void Read(const Json& j, const char* key, double& out);
void Read(const Json& j, const char* key, bool& out);
void Read(const Json& j, const char* key, OptString& out);
void Read(const Json& j, const char* key, std::optional<StringMap>& out);
void Read(const Json& j, const char* key, OptArray<std::string>& out);
void Read(const Json& j, const char* key, OptArray<int32_t>& out);

template <class T>
void ReadObject(const Json& j, const char* key, std::optional<T>& out) {
  const Json* it = engine::MemberToRead(j, key, out);
  if (!it) return;
  T v;
  v.FromJson(*it);
  out = std::move(v);
}
template <class T>
void ReadObjects(const Json& j, const char* key, OptArray<T>& out) {
  const Json* it = engine::MemberToRead(j, key, out);
  if (!it) return;
  if (!it->is_array()) throw MessageFormatError(std::string("member ") + key + " is not an array");
  std::vector<T> v;
  for (const auto& e : *it) {
    T x;
    x.FromJson(e);
    v.push_back(std::move(x));
  }
  out = std::move(v);
}

}  // namespace fields
}  // namespace com::vantor::sdk::message
