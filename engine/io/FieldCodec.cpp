/*
 * Checks JSON values against C++ types and reports mismatches under their member path. A Value
 * overload stores its result and returns true once the whole value has passed; otherwise it goes
 * through Bad, which counts the problem, calls the handler and returns false. Find notes the keys
 * looked up in read_, and ReportUnknown compares that list with the object's members, so it
 * belongs after the last lookup.
 */
#include "engine/io/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/io/Text.h"

namespace engine {
namespace {
// A whole JSON number within [lo, hi]; numbers with a fraction, flags and texts are not.
std::optional<int64_t> Whole(const Json& v, WholeRange range) {
  if (!v.is_number_integer()) return std::nullopt;
  // Unsigned first: is_number_integer() holds for both, and 2^63 and above must not wrap.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    // A negative hi is ruled out before the cast, which would turn -1 into 2^64-1 and let every
    // number through. Past this line u fits int64_t, so the casts below are exact.
    if (range.hi < 0 || u > static_cast<uint64_t>(range.hi)) return std::nullopt;
    if (static_cast<int64_t>(u) < range.lo) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  int64_t i = v.get<int64_t>();
  if (i < range.lo || i > range.hi) return std::nullopt;
  return i;
}
}  // namespace

// Puts ": " only between parts that have text: "Score", "best" and "is missing" give "Score: best:
// is missing", and without a file the text starts at the field.
std::string FieldProblem::ToString() const {
  std::string s = file;
  if (!field.empty()) s += (s.empty() ? "" : ": ") + field;
  return s + (s.empty() ? "" : ": ") + why;
}

// Only a reference to `object` is kept, so the JSON must outlive the reader. The body uses path_
// because `path` has been moved from by then.
FieldReader::FieldReader(const Json& object, std::string file, OnProblem onProblem, std::string path)
    : j_(object), file_(std::move(file)), onProblem_(std::move(onProblem)), path_(std::move(path)) {
  if (!j_.is_object()) {
    isObject_ = false;
    Bad(path_, std::string("must be a JSON object, not ") + j_.type_name());
  }
}

const Json* FieldReader::Find(const std::string& key) {
  if (!isObject_) return nullptr;
  // Noted before the lookup, so a null member treated as missing is not reported as unknown later.
  // Keys read before TrackUnknown is switched on are not noted.
  if (trackUnknown_) read_.push_back(key);
  auto it = j_.find(key);
  if (it == j_.end() || (nullIsMissing_ && it->is_null())) return nullptr;
  return &*it;
}

// An index key joins without a dot: "skills" and "[2]" give "skills[2]", while "baseStats" and
// "attack" give "baseStats.attack". An empty key gives the object's own path.
std::string FieldReader::PathOf(const std::string& key) const {
  if (path_.empty()) return key;
  return path_ + (key.empty() || key[0] == '[' ? "" : ".") + key;
}

void FieldReader::Problem(const std::string& path, const std::string& why) {
  // Counted before the handler runs, since the handler may throw. ObjectValue relies on this count
  // to decide whether a nested record is kept.
  ++problems_;
  if (onProblem_) onProblem_({file_, path, why});
}

bool FieldReader::Bad(const std::string& path, const std::string& why) {
  Problem(path, why);
  return false;
}

bool FieldReader::Bad(const std::string& path, const std::string& why, const Json& value) {
  std::string shown = value.dump();
  // Text over 60 bytes is cut to 57 plus the dots, so the quoted part never exceeds 60.
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  return Bad(path, why + ", not " + shown);
}

// Fills either `name` or `number` and leaves the other alone; EnumValue then picks its lookup by
// testing again whether the value is a string.
bool FieldReader::EnumKey(const Json& v, const std::string& path, std::string& name, long long& number) {
  if (v.is_string()) {
    name = v.get<std::string>();
    return true;
  }
  if (v.is_number_integer()) {
    number = v.get<long long>();
    return true;
  }
  return Bad(path, "must be an enumeration member name or its number", v);
}

bool FieldReader::NotEnumMember(const std::string& path, const Json& value) {
  if (value.is_string()) return Bad(path, "\"" + value.get<std::string>() + "\" is not a member of the enumeration");
  return Bad(path, value.dump() + " is not a value of the enumeration");
}

void FieldReader::ReportUnknown() {
  if (!trackUnknown_ || unknownReported_ || !isObject_) return;
  // Set before the loop, so a second call reports nothing even if the handler threw halfway.
  // ObjectValue makes this call for nested readers; an outermost reader's user has to make it.
  unknownReported_ = true;
  for (auto it = j_.begin(); it != j_.end(); ++it) {
    const std::string& k = it.key();
    if (!k.empty() && k[0] == '_') continue;  // designer comment
    if (std::find(read_.begin(), read_.end(), k) == read_.end())
      Problem(PathOf(k), "unknown member (misspelt field name?)");
  }
}

bool FieldReader::Value(const Json& v, const std::string& path, bool& out) {
  if (!v.is_boolean()) return Bad(path, "must be true or false", v);
  out = v.get<bool>();
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, int64_t& out, WholeRange range) {
  if (auto n = Whole(v, range)) {
    out = *n;
    return true;
  }
  // Whole does not say why it refused, so the causes are tested from broad to narrow: "5" is not a
  // number, 1.5 is not whole, and what remains is out of range.
  if (!v.is_number()) return Bad(path, "must be a number", v);
  if (!v.is_number_integer()) return Bad(path, "must be a whole number", v);
  return Bad(path, "must be a whole number from " + std::to_string(range.lo) + " to " + std::to_string(range.hi), v);
}

bool FieldReader::Value(const Json& v, const std::string& path, int& out, WholeRange range) {
  // Narrowing the range first makes the cast to int lossless, and the message then shows the
  // limits really applied: 0 to 2^40 becomes 0 to 2147483647.
  range.lo = std::max<int64_t>(range.lo, INT32_MIN);
  range.hi = std::min<int64_t>(range.hi, INT32_MAX);
  int64_t n = 0;
  if (!Value(v, path, n, range)) return false;
  out = static_cast<int>(n);
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, double& out) {
  if (!v.is_number()) return Bad(path, "must be a number", v);
  out = v.get<double>();
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, double& out, NumberRange range) {
  double d = v.is_number() ? v.get<double>() : 0.0;
  // The finite test is needed because NaN compares false with both limits and would pass them. The
  // 0.0 used for a non-number never reaches `out`.
  if (!v.is_number() || !std::isfinite(d) || d < range.lo || d > range.hi)
    return Bad(path, "must be a number from " + fmt::format("{}", range.lo) + " to " + fmt::format("{}", range.hi), v);
  out = d;
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, float& out) {
  if (!v.is_number()) return Bad(path, "must be a number", v);
  out = v.get<float>();
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, std::string& out) {
  // A text member must be text: a number or a flag there is malformed, not a value to convert
  // (a token of 7 would otherwise be stored and sent back as "7").
  if (!v.is_string()) return Bad(path, "must be a text", v);
  out = v.get<std::string>();
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, glm::vec2& out) {
  // The order matters: elements are indexed only once the value is known to be an array of exactly
  // two.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    return Bad(path, "must be an [x, y] pair of numbers", v);
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, glm::vec3& out) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    return Bad(path, "must be an [x, y, z] triple of numbers", v);
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, DateTime& out) {
  // Stays empty for a non-text value as well as for text that does not parse, so both get the same
  // message.
  std::optional<DateTime> d;
  if (v.is_string()) d = DateTime::ParseIso(v.get<std::string>());
  if (!d) return Bad(path, "must be an ISO 8601 date", v);
  out = *d;
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, StringMap& out) {
  // The values are texts by design; other scalars read as the text the server's reader would
  // give them (numbers read back from it), and a null one as a missing one.
  if (!v.is_object()) return Bad(path, "must be an object of texts", v);
  // Filled aside so that a nested array or object, which ends the read at once, leaves `out`
  // untouched. {"a":null,"b":true,"c":5} gives b="True" and c="5", with no entry for a.
  StringMap m;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->is_null()) continue;
    if (it->is_string()) m[it.key()] = it->get<std::string>();
    else if (it->is_boolean()) m[it.key()] = it->get<bool>() ? "True" : "False";
    else if (it->is_number()) m[it.key()] = it->dump();
    else return Bad(path + "." + it.key(), "must be a text", *it);
  }
  out = std::move(m);
  return true;
}

bool FieldReader::Value(const Json& v, const std::string& path, std::map<int, int>& out, IdsBelow ids) {
  if (v.is_null()) return out.clear(), true;
  const std::string want = "must be a map of ids 0.." + std::to_string(ids.count - 1) + " to counts";
  if (!v.is_object()) return Bad(path, want, v);
  std::map<int, int> m;
  for (auto& [k, n] : v.items()) {
    // JSON keys are texts, so the id is parsed from the key. One bad id or count refuses the whole
    // map, and the problem names the map's path rather than the entry's.
    auto id = ParseInteger<int>(k);
    auto count = Whole(n, {0, INT32_MAX});
    if (!id || *id < 0 || *id >= ids.count || !count) return Bad(path, want, v);
    m[*id] = static_cast<int>(*count);
  }
  out = std::move(m);
  return true;
}

// A count of 8 accepts 0 to 7. With a count of 0 the range is 0 to -1, which no number meets, so
// only an empty list reads.
bool FieldReader::Value(const Json& v, const std::string& path, std::vector<int>& out, IdsBelow ids) {
  return ListValue(v, path, out, [&](const Json& e, const std::string& p, int& x) {
    return Value(e, p, x, WholeRange{0, ids.count - 1});
  });
}

// Formatting as a float finds the short text, and parsing that as a double gives the value JSON
// stores. Widening v directly would carry the float's rounding error into the output.
Json FloatToJson(float v) { return std::strtod(fmt::format("{}", v).c_str(), nullptr); }

}  // namespace engine
