#pragma once
// Numbers out of texts that people type or servers send: one strict reading for every caller,
// so "12abc" or an out-of-range value is refused the same way everywhere.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// The text without the white space around it.
inline std::string Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

namespace detail {
// Steps over one leading '+'; false for "+-1", which is no number.
inline bool SkipPlus(const char*& b, const char* e) {
  if (b == e || *b != '+') return true;
  ++b;
  return b == e || *b != '-';
}
}  // namespace detail

// A decimal integer that fills the whole text (a leading '+' is allowed) and fits Int; none
// otherwise. Blanks are not skipped: trim first where they are allowed.
template <class Int>
std::optional<Int> ParseInteger(std::string_view s) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (!detail::SkipPlus(b, e)) return std::nullopt;
  Int v{};
  auto [p, ec] = std::from_chars(b, e, v);
  if (b == e || ec != std::errc() || p != e) return std::nullopt;
  return v;
}

// A finite decimal number ("2", "-0.5", "1e3"; a leading '+' is allowed) that fills the whole
// text and fits Float; none otherwise. "nan" and "inf" are refused: they pass every range check.
template <class Float>
std::optional<Float> ParseNumber(std::string_view s) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (!detail::SkipPlus(b, e)) return std::nullopt;
  Float v{};
  auto [p, ec] = std::from_chars(b, e, v);
  if (b == e || ec != std::errc() || p != e || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace engine
