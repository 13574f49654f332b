/*
 * Turns an event name and its arguments into one JSON array text, and such a text back into
 * values. The encoders keep no state between calls; EncodeEvent appends to the caller's string and
 * leaves what it already holds.
 */
#include "engine/net/ArgsEncoder.h"

#include "engine/net/SocketIoPacket.h"

#include <stdexcept>
#include <typeinfo>

namespace engine::net {

using Json = nlohmann::ordered_json;

void ArgsEncoder::EncodeEvent(const std::string& event, const std::vector<Json>& args, std::string& out) {
  std::vector<Json> values;
  values.reserve(args.size() + 1);
  values.emplace_back(event);
  values.insert(values.end(), args.begin(), args.end());
  out += Encode(values);
}

void AppendJsonArray(const std::string& event, const std::vector<Json>& args, std::string& out) {
  // What Json::dump does, into the caller's string and without building the array.
  nlohmann::detail::serializer<Json> s(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                                       Json::error_handler_t::replace);
  out += '[';
  s.dump(Json(event), false, false, 0);
  for (const auto& a : args) {
    out += ',';
    s.dump(a, false, false, 0);
  }
  out += ']';
}

std::string DefaultArgsEncoder::Encode(const std::vector<Json>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += values[i].dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  out += ']';
  return out;
}

void DefaultArgsEncoder::EncodeEvent(const std::string& event, const std::vector<Json>& args, std::string& out) {
  // typeid compares the exact dynamic type, so any subclass, even one that left Encode alone, goes
  // through the base version and its virtual call to Encode.
  if (typeid(*this) != typeid(DefaultArgsEncoder)) return ArgsEncoder::EncodeEvent(event, args, out);
  AppendJsonArray(event, args, out);
}

std::vector<Json> DefaultArgsEncoder::Decode(std::string_view json) {
  std::string error;
  // Text that fails to parse and JSON that is no array, such as {"a":1}, both throw; an empty
  // array gives an empty list.
  auto j = sio::ParseJsonLimited(json, &error);
  if (!j) throw std::runtime_error(error);
  if (!j->is_array()) throw std::runtime_error("arguments are not a JSON array");
  return std::vector<Json>(j->begin(), j->end());
}

}  // namespace engine::net
