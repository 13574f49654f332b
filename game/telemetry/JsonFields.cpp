#include "game/telemetry/JsonFields.h"

namespace com::vantor::sdk::message::fields {

void ThrowBadMember(const engine::FieldProblem& p) {
  if (p.field.empty()) throw MessageFormatError(p.file + " " + p.why);
  throw MessageFormatError("member " + p.field + " " + p.why);
}

}  // namespace com::vantor::sdk::message::fields
