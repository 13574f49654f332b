#pragma once
// The wire form of the telemetry messages, over the engine's field codec: each message declares
// its fields once (`Fields`), written under their own names in that order (unset texts, maps
// and arrays as null) and read with the code defaults for missing members. A member of the
// wrong type throws MessageFormatError naming the member.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/FieldCodec.h"
#include "engine/io/Json.h"
#include "engine/io/StringMap.h"

namespace com::vantor::sdk::message {

using engine::Json;
using engine::StringMap;
using OptString = std::optional<std::string>;
template <class T>
using OptArray = std::optional<std::vector<T>>;

struct MessageFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace fields {

// Throws MessageFormatError for the first bad member.
void ThrowBadMember(const engine::FieldProblem& p);

template <engine::FieldRecord T>
Json Write(const T& message) {
  return engine::WriteFields(message);
}
template <engine::FieldRecord T>
void Read(const Json& j, T& message) {
  engine::ReadFields(j, message, "the message", ThrowBadMember);
}

// ToJson and FromJson of a message T from its one field list.
template <class T>
class Message {
 public:
  Json ToJson() const { return Write(static_cast<const T&>(*this)); }
  void FromJson(const Json& j) { Read(j, static_cast<T&>(*this)); }
};

}  // namespace fields
}  // namespace com::vantor::sdk::message
