#pragma once
// One item of an analytics parameter list: keys and values alternate (key, value, key, ...);
// keys are texts, values integers, floats or texts, and an item may be none.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Vantor {

class LogValue {
 public:
  using Value = std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool>;

  LogValue() = default;
  LogValue(std::nullptr_t) {}
  LogValue(const char* s) { if (s) v_ = std::string(s); }
  LogValue(std::string s) : v_(std::move(s)) {}
  LogValue(int32_t v) : v_(v) {}
  LogValue(int64_t v) : v_(v) {}
  LogValue(long long v) : v_(static_cast<int64_t>(v)) {}
  LogValue(float v) : v_(v) {}
  LogValue(double v) : v_(v) {}
  LogValue(bool v) : v_(v) {}

  bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsInteger() const { return std::holds_alternative<int32_t>(v_) || std::holds_alternative<int64_t>(v_); }
  bool IsFloat() const { return std::holds_alternative<float>(v_) || std::holds_alternative<double>(v_); }
  const Value& value() const { return v_; }
  // The item as text (numbers in their shortest form, booleans "True"/"False"); none for none.
  std::optional<std::string> Text() const;
  // JSON form (null for none), for log lines.
  std::string ToJsonText() const;

 private:
  Value v_;
};

using LogParams = std::vector<LogValue>;

}  // namespace Vantor
