#include "engine/net/ArgsEncoder.h"

#include "engine/net/SocketIoPacket.h"

#include <stdexcept>

namespace engine::net {

std::string DefaultArgsEncoder::Encode(const std::vector<nlohmann::ordered_json>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += values[i].dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  out += ']';
  return out;
}

std::vector<nlohmann::ordered_json> DefaultArgsEncoder::Decode(std::string_view json) {
  std::string error;
  auto j = sio::ParseJsonLimited(json, &error);
  if (!j) throw std::runtime_error(error);
  if (!j->is_array()) throw std::runtime_error("arguments are not a JSON array");
  return std::vector<nlohmann::ordered_json>(j->begin(), j->end());
}

}  // namespace engine::net
