#include "game/telemetry/JsonFields.h"

#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace com::vantor::sdk::message::fields {
namespace {
[[noreturn]] void Bad(const char* key, const char* want) {
  throw MessageFormatError(std::string("member ") + key + " is not " + want);
}
const Json* Find(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
// Text of a scalar the way the server's JSON reader would take it into a property map, whose
// values are texts by design (numbers are read back from them).
std::string ScalarText(const Json& v, const char* key) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  if (v.is_number()) return v.dump();
  Bad(key, "a string");
}
}  // namespace

Json Put(const OptString& v) { return v ? Json(*v) : Json(nullptr); }

Json Put(const std::optional<StringMap>& v) {
  return v ? v->ToJson() : Json(nullptr);
}

Json Put(const OptArray<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
Json Put(const OptArray<int32_t>& v) { return v ? Json(*v) : Json(nullptr); }

Json PutFloat(float v) { return std::strtod(fmt::format("{}", v).c_str(), nullptr); }

void RequireObject(const Json& j, const char* what) {
  if (!j.is_object()) throw MessageFormatError(std::string(what) + " must be a JSON object, got " + j.type_name());
}

void Read(const Json& j, const char* key, int64_t& out) {
  const Json* v = Find(j, key);
  if (!v) return;
  // Unsigned first: is_number_integer() holds for both, and 2^63 and above must not wrap.
  if (v->is_number_unsigned()) {
    if (v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Bad(key, "a 64-bit integer");
    out = v->get<int64_t>();
  } else if (v->is_number_integer()) {
    out = v->get<int64_t>();
  } else {
    Bad(key, "an integer");
  }
}

void Read(const Json& j, const char* key, int32_t& out) {
  if (!Find(j, key)) return;
  int64_t wide = 0;
  Read(j, key, wide);
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
    Bad(key, "a 32-bit integer");
  out = static_cast<int32_t>(wide);
}

void Read(const Json& j, const char* key, double& out) {
  const Json* v = Find(j, key);
  if (!v) return;
  if (!v->is_number()) Bad(key, "a number");
  out = v->get<double>();
}

void Read(const Json& j, const char* key, float& out) {
  if (!Find(j, key)) return;
  double d = out;
  Read(j, key, d);
  out = static_cast<float>(d);
}

void Read(const Json& j, const char* key, bool& out) {
  const Json* v = Find(j, key);
  if (!v) return;
  if (!v->is_boolean()) Bad(key, "true or false");
  out = v->get<bool>();
}

// A text member must be text: a number or a flag there is a malformed answer, not a value to
// convert (a token of 7 would otherwise be stored and sent back as "7").
void Read(const Json& j, const char* key, OptString& out) {
  const Json* v = engine::MemberToRead(j, key, out);
  if (!v) return;
  if (!v->is_string()) Bad(key, "a string");
  out = v->get<std::string>();
}

void Read(const Json& j, const char* key, std::optional<StringMap>& out) {
  const Json* v = engine::MemberToRead(j, key, out);
  if (!v) return;
  if (!v->is_object()) Bad(key, "an object");
  StringMap m;
  for (auto it = v->begin(); it != v->end(); ++it) {
    if (it->is_null()) continue;  // a null property reads as a missing one
    m[it.key()] = ScalarText(*it, key);
  }
  out = std::move(m);
}

void Read(const Json& j, const char* key, OptArray<std::string>& out) {
  const Json* v = engine::MemberToRead(j, key, out);
  if (!v) return;
  if (!v->is_array()) Bad(key, "an array");
  std::vector<std::string> a;
  for (const auto& e : *v) {
    if (!e.is_string()) Bad(key, "an array of strings");
    a.push_back(e.get<std::string>());
  }
  out = std::move(a);
}

void Read(const Json& j, const char* key, OptArray<int32_t>& out) {
  const Json* v = engine::MemberToRead(j, key, out);
  if (!v) return;
  if (!v->is_array()) Bad(key, "an array");
  std::vector<int32_t> a;
  for (const auto& e : *v) {
    Json holder = {{"item", e}};
    int32_t x = 0;
    Read(holder, "item", x);
    a.push_back(x);
  }
  out = std::move(a);
}

}  // namespace com::vantor::sdk::message::fields
