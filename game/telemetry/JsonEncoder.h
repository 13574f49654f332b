#pragma once
// The encoder the Socket.IO client uses for event arguments: a JSON array of the values, each
// message object already in its field-by-field form; Decode gives the generic JSON values.
#include "engine/net/ArgsEncoder.h"

namespace Vantor {

class JsonEncoder final : public engine::net::ArgsEncoder {
 public:
  std::string Encode(const std::vector<nlohmann::ordered_json>& values) override;
  std::vector<nlohmann::ordered_json> Decode(std::string_view json) override;
  // The same text as Encode, written in place (every event goes through here).
  void EncodeEvent(const std::string& event, const std::vector<nlohmann::ordered_json>& args,
                   std::string& out) override;
};

}  // namespace Vantor
