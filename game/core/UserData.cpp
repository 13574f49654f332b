#include "game/core/UserData.h"

#include <stdexcept>

using engine::Json;

namespace {
// Strict (no `problems`): the first bad member throws. Lenient: a bad member keeps its default
// and is named in `problems`, so one odd value costs that value, not the whole record.
UserData Read(const Json& j, std::vector<std::string>* problems) {
  if (!j.is_object()) throw std::runtime_error("the stored record is not a JSON object");
  UserData u;
  engine::ReadFields(j, u, "user record", [problems](const engine::FieldProblem& p) {
    std::string text = "member \"" + p.field + "\" " + p.why;
    if (!problems) throw std::runtime_error(text);
    problems->push_back(text);
  });
  return u;
}
}  // namespace

UserData UserData::FromJson(const Json& j) { return Read(j, nullptr); }

UserData UserData::FromJsonKeepingWhatReads(const Json& j, std::vector<std::string>& problems) {
  return Read(j, &problems);
}

Json UserData::ParseText(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("not JSON: ") + e.what());
  }
}

UserData UserData::FromJsonText(const std::string& text) { return FromJson(ParseText(text)); }
