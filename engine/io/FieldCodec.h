#pragma once
// The one way fields go to and from JSON: stored records, wire messages, designer data and
// prefab components all read through FieldReader, and records that are also written declare
// their fields once, in a static template visited by both directions:
//
//   struct Score {
//     int best = 0;
//     std::optional<std::string> name;
//     template <class Self, class V> static void Fields(Self& s, V& v) {
//       v("best", s.best, engine::WholeRange{0, 999});
//       v("name", s.name);
//     }
//   };
//   Json j = engine::WriteFields(score);          // {"best":..,"name":null}
//   engine::ReadFields(j, score, "Score", onProblem);
//
// Reading rules, the same everywhere: a missing member keeps the field's value; null empties
// an optional, a map or a list of records (and, for readers set to NullIsMissing, reads as a
// missing member); any other value of the wrong type or out of its range is a problem naming
// the file and the member path ("skills[1].buffData[0].type"). A field with a problem keeps
// its value: a list or a record takes the new value only when all of it reads. The problem
// goes to the reader's OnProblem, which throws to stop the read or returns to go on.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
#include <glm/glm.hpp>

#include "engine/io/DateTime.h"
#include "engine/io/Json.h"
#include "engine/io/StringMap.h"

namespace engine {

// One bad member: which file or record, which member path in it (empty for the whole
// object), and why.
struct FieldProblem {
  std::string file;
  std::string field;
  std::string why;
  std::string ToString() const;
};

// Rules a field can carry beside its name; writing ignores them.
struct WholeRange {  // a whole number from lo to hi
  int64_t lo, hi;
};
struct NumberRange {  // a finite number from lo to hi
  double lo, hi;
};
struct IdsBelow {  // ids 0..count-1: a list of them, or a map of them to counts of 0 and more
  int count;
};
struct Required {};  // a missing member is a problem too

class FieldReader;
// A record with declared fields: `template <class Self, class V> static void Fields(Self&, V&)`.
template <class T>
concept FieldRecord = requires(T& t, FieldReader& r) { T::Fields(t, r); };

class FieldReader {
 public:
  using OnProblem = std::function<void(const FieldProblem&)>;

  // Reads the members of `object`; `file` names it in problems and `path` is its member path
  // inside that file. An object that is not a JSON object is a problem at once.
  FieldReader(const Json& object, std::string file, OnProblem onProblem, std::string path = "");

  // A null member reads as a missing one (designer data, where null means "not set").
  FieldReader& NullIsMissing() {
    nullIsMissing_ = true;
    return *this;
  }
  // Members never looked up are problems ("_" members are comments); nested readers inherit it.
  FieldReader& TrackUnknown() {
    trackUnknown_ = true;
    return *this;
  }
  // Reports every member not looked up so far, once (with TrackUnknown).
  void ReportUnknown();

  bool IsObject() const { return isObject_; }
  int problems() const { return problems_; }
  const std::string& file() const { return file_; }
  // The object read and its member path, for a reader handed to a fill function whose entries
  // are read later (a prefab's child objects).
  const Json& json() const { return j_; }
  const std::string& path() const { return path_; }

  // The member, or null when it is missing (or null, with NullIsMissing); marks it as read.
  const Json* Find(const std::string& key);
  // The member path of `key` in the file ("baseStats.attack", "skills[2]").
  std::string PathOf(const std::string& key) const;
  // Reports a problem at a member path (as PathOf gives it).
  void Problem(const std::string& path, const std::string& why);

  // Reads member `key` into `out` by its type and rules; true when `out` took a new value.
  template <class T, class... Rule>
  bool operator()(const std::string& key, T& out, const Rule&... rule) {
    const Json* v = Find(key);
    if (!v) {
      if constexpr ((std::is_same_v<Rule, Required> || ...))
        if (isObject_) Problem(PathOf(key), "is missing");
      return false;
    }
    // The value's own rules, without Required.
    return std::apply([&](const auto&... kept) { return Value(*v, PathOf(key), out, kept...); },
                      std::tuple_cat(ValueRule(rule)...));
  }
  // An enumeration written by member name or number.
  template <class E>
  bool Enum(const std::string& key, E& out, std::optional<E> (*byName)(const std::string&),
            std::optional<E> (*byNumber)(long long)) {
    const Json* v = Find(key);
    return v && EnumValue(*v, PathOf(key), out, byName, byNumber);
  }
  // A nested object read by `fill(reader, value)`, or a list of them.
  template <class T, class Fill>
  bool Object(const std::string& key, T& out, Fill fill) {
    const Json* v = Find(key);
    return v && ObjectValue(*v, PathOf(key), out, fill);
  }
  template <class T, class Fill>
  bool Objects(const std::string& key, std::vector<T>& out, Fill fill) {
    const Json* v = Find(key);
    if (!v) return false;
    if (v->is_null()) return out.clear(), true;
    return ListValue(*v, PathOf(key), out,
                     [&](const Json& e, const std::string& p, T& x) { return ObjectValue(e, p, x, fill); });
  }

  // Single values at a member path; each reports its own problem and leaves `out` alone then.
  bool Value(const Json& v, const std::string& path, bool& out);
  bool Value(const Json& v, const std::string& path, int& out, WholeRange range = {INT32_MIN, INT32_MAX});
  bool Value(const Json& v, const std::string& path, int64_t& out,
             WholeRange range = {INT64_MIN, INT64_MAX});
  bool Value(const Json& v, const std::string& path, float& out);
  bool Value(const Json& v, const std::string& path, double& out);
  bool Value(const Json& v, const std::string& path, double& out, NumberRange range);
  bool Value(const Json& v, const std::string& path, std::string& out);
  bool Value(const Json& v, const std::string& path, glm::vec2& out);  // [x, y]
  bool Value(const Json& v, const std::string& path, glm::vec3& out);  // [x, y, z]
  bool Value(const Json& v, const std::string& path, DateTime& out);   // ISO 8601 text
  bool Value(const Json& v, const std::string& path, StringMap& out);  // scalars as their text
  bool Value(const Json& v, const std::string& path, std::map<int, int>& out, IdsBelow ids);
  bool Value(const Json& v, const std::string& path, std::vector<int>& out, IdsBelow ids);

  // An enumeration without names, as its number.
  template <class E>
    requires std::is_enum_v<E>
  bool Value(const Json& v, const std::string& path, E& out) {
    int n = 0;
    if (!Value(v, path, n)) return false;
    out = static_cast<E>(n);
    return true;
  }
  // A pair as [first, second].
  template <class A, class B>
  bool Value(const Json& v, const std::string& path, std::pair<A, B>& out) {
    if (!v.is_array() || v.size() != 2) return Bad(path, "must be a [first, second] pair", v);
    std::pair<A, B> x{};
    bool ok = Value(v[0], path + "[0]", x.first);
    ok = Value(v[1], path + "[1]", x.second) && ok;
    if (ok) out = std::move(x);
    return ok;
  }
  // Named entries: an object whose every member is read as T ("clips.flash.length").
  template <class T, class... Rule>
  bool Value(const Json& v, const std::string& path, std::map<std::string, T>& out, const Rule&... rule) {
    if (v.is_null()) return out.clear(), true;
    if (!v.is_object()) return Bad(path, "must be an object of named entries", v);
    std::map<std::string, T> named;
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it)
      ok = Value(it.value(), path + "." + it.key(), named[it.key()], rule...) && ok;
    if (ok) out = std::move(named);
    return ok;
  }
  // A record held by shared pointer: a new one each read.
  template <class T, class... Rule>
  bool Value(const Json& v, const std::string& path, std::shared_ptr<T>& out, const Rule&... rule) {
    auto p = std::make_shared<T>();
    if (!Value(v, path, *p, rule...)) return false;
    out = std::move(p);
    return true;
  }
  template <class T, class... Rule>
  bool Value(const Json& v, const std::string& path, std::optional<T>& out, const Rule&... rule) {
    if (v.is_null()) return out.reset(), true;
    T x{};
    if (!Value(v, path, x, rule...)) return false;
    out = std::move(x);
    return true;
  }
  template <class T, class... Rule>
  bool Value(const Json& v, const std::string& path, std::vector<T>& out, const Rule&... rule) {
    if constexpr (FieldRecord<T>)
      if (v.is_null()) return out.clear(), true;
    return ListValue(v, path, out, [&](const Json& e, const std::string& p, T& x) { return Value(e, p, x, rule...); });
  }
  template <FieldRecord T>
  bool Value(const Json& v, const std::string& path, T& out) {
    return ObjectValue(v, path, out, [](FieldReader& r, T& x) { T::Fields(x, r); });
  }

 private:
  template <class R>
  static auto ValueRule(const R& r) {
    if constexpr (std::is_same_v<R, Required>) return std::tuple<>{};
    else return std::tuple<const R&>{r};
  }
  template <class T, class ReadOne>
  bool ListValue(const Json& v, const std::string& path, std::vector<T>& out, ReadOne readOne) {
    if (!v.is_array()) return Bad(path, "must be an array", v);
    std::vector<T> list(v.size());
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) ok = readOne(v[i], path + "[" + std::to_string(i) + "]", list[i]) && ok;
    if (ok) out = std::move(list);
    return ok;
  }
  template <class T, class Fill>
  bool ObjectValue(const Json& v, const std::string& path, T& out, Fill fill) {
    FieldReader inner(v, file_, onProblem_, path);
    inner.nullIsMissing_ = nullIsMissing_;
    inner.trackUnknown_ = trackUnknown_;
    T x{};
    if (inner.isObject_) {
      fill(inner, x);
      inner.ReportUnknown();
    }
    problems_ += inner.problems_;
    if (inner.problems_ > 0) return false;
    out = std::move(x);
    return true;
  }
  template <class E>
  bool EnumValue(const Json& v, const std::string& path, E& out, std::optional<E> (*byName)(const std::string&),
                 std::optional<E> (*byNumber)(long long)) {
    std::string name;
    long long number = 0;
    if (!EnumKey(v, path, name, number)) return false;
    std::optional<E> e = v.is_string() ? byName(name) : byNumber(number);
    if (!e) return NotEnumMember(path, v);
    out = *e;
    return true;
  }
  // Out of line, so that a unit reading an enumeration does not instantiate JSON's conversions
  // and its writer: the member's name (a text) or number, or false after reporting the problem.
  bool EnumKey(const Json& v, const std::string& path, std::string& name, long long& number);
  bool NotEnumMember(const std::string& path, const Json& value);
  // Reports and returns false (for `return Bad(...)`); `value`, when given, is quoted.
  bool Bad(const std::string& path, const std::string& why, const Json& value);
  bool Bad(const std::string& path, const std::string& why);

  const Json& j_;
  std::string file_;
  OnProblem onProblem_;
  std::string path_;
  std::vector<std::string> read_;
  bool isObject_ = true;
  bool nullIsMissing_ = false;
  bool trackUnknown_ = false;
  bool unknownReported_ = false;
  int problems_ = 0;
};

// --- writing -------------------------------------------------------------------------------

// A float as the shortest decimal that reads back to it (1.1f goes out as 1.1, not 1.100000024).
Json FloatToJson(float v);

class FieldWriter;
template <class T>
Json FieldToJson(const T& v);
// A map from names to values, written as an object.
template <class T>
concept NamedEntries = requires { typename T::mapped_type; } && std::is_same_v<typename T::key_type, std::string>;

// Puts each visited field under its name, in visiting order.
class FieldWriter {
 public:
  template <class T, class... Rule>
  void operator()(const std::string& key, const T& value, const Rule&...) {
    json_[key] = FieldToJson(value);
  }
  Json Take() { return std::move(json_); }

 private:
  Json json_ = Json::object();
};

template <FieldRecord T>
Json WriteFields(const T& record) {
  FieldWriter w;
  T::Fields(record, w);
  return w.Take();
}

// The JSON form of one value: numbers and flags as they are (floats shortest), texts, dates as
// ISO 8601, an empty optional as null, lists as arrays, maps as objects with decimal keys,
// records by their fields.
template <class T>
Json FieldToJson(const T& v) {
  if constexpr (std::is_same_v<T, Json>) {
    return v;
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToJson(v);
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return Json::array({FloatToJson(v.x), FloatToJson(v.y)});
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)});
  } else if constexpr (requires { v.first; v.second; }) {
    return Json::array({FieldToJson(v.first), FieldToJson(v.second)});
  } else if constexpr (NamedEntries<T>) {
    Json o = Json::object();
    for (const auto& [k, x] : v) o[k] = FieldToJson(x);
    return o;
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return v.ToIso();
  } else if constexpr (std::is_same_v<T, StringMap>) {
    Json o = Json::object();
    for (const auto& [k, s] : v) o[k] = s;
    return o;
  } else if constexpr (std::is_same_v<T, std::map<int, int>>) {
    Json o = Json::object();
    for (const auto& [k, n] : v) o[std::to_string(k)] = n;
    return o;
  } else if constexpr (FieldRecord<T>) {
    return WriteFields(v);
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (requires { v.get(); *v; }) {
    return v ? FieldToJson(*v) : Json(nullptr);
  } else if constexpr (requires { v.has_value(); *v; }) {
    return v ? FieldToJson(*v) : Json(nullptr);
  } else if constexpr (requires { v.begin(); v.size(); } && !std::is_same_v<T, std::string>) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(FieldToJson(x));
    return a;
  } else {
    return Json(v);
  }
}

// Reads the declared fields of `record` from `j` (see the reading rules above).
template <FieldRecord T>
void ReadFields(const Json& j, T& record, const std::string& file, FieldReader::OnProblem onProblem) {
  FieldReader r(j, file, std::move(onProblem));
  if (r.IsObject()) T::Fields(record, r);
}

}  // namespace engine
