#include "game/telemetry/JsonEncoder.h"

#include <stdexcept>

#include "engine/net/SocketIoPacket.h"

namespace Vantor {

std::string JsonEncoder::Encode(const std::vector<nlohmann::ordered_json>& values) {
  nlohmann::ordered_json array(values);
  if (!array.is_array()) array = nlohmann::ordered_json::array();
  return array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonEncoder::EncodeEvent(const std::string& event, const std::vector<nlohmann::ordered_json>& args,
                              std::string& out) {
  engine::net::AppendJsonArray(event, args, out);
}

std::vector<nlohmann::ordered_json> JsonEncoder::Decode(std::string_view json) {
  std::string error;
  auto parsed = engine::net::sio::ParseJsonLimited(json, &error);
  if (!parsed) throw std::runtime_error(error);
  if (!parsed->is_array()) throw std::runtime_error("expected a JSON array of arguments");
  return std::vector<nlohmann::ordered_json>(parsed->begin(), parsed->end());
}

}  // namespace Vantor
