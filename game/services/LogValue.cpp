/*
 * Turns one analytics item into plain text or JSON text; ToJsonText handles none, strings and
 * booleans itself and leaves numbers to Text.
 */
#include "game/services/LogValue.h"

#include <fmt/format.h>

#include "engine/io/Json.h"

namespace Vantor {

namespace {
struct TextOf {
  std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
  std::optional<std::string> operator()(const std::string& s) const { return s; }
  std::optional<std::string> operator()(bool b) const { return std::string(b ? "True" : "False"); }
  template <class N>
  std::optional<std::string> operator()(N n) const {
    // N stays float for a float, so 0.1f gives 0.1; widened to double it would give
    // 0.10000000149011612.
    return fmt::format("{}", n);  // shortest form that reads back, like the original's ToString
  }
};
}  // namespace

std::optional<std::string> LogValue::Text() const { return std::visit(TextOf{}, v_); }

std::string LogValue::ToJsonText() const {
  if (IsNone()) return "null";
  // The replace handler substitutes invalid UTF-8 instead of throwing.
  if (auto* s = std::get_if<std::string>(&v_))
    return engine::Json(*s).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  if (auto* b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
  return *Text();
}

}  // namespace Vantor
