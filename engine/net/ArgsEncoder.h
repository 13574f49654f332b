#pragma once
// The pluggable encoder of Socket.IO event arguments: the client hands it the argument list
// (event name first) and sends the text it returns; received argument arrays go back through
// Decode. Decode runs on the network thread, so an encoder must not keep mutable state.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

class ArgsEncoder {
 public:
  virtual ~ArgsEncoder() = default;
  // JSON array text of the values.
  virtual std::string Encode(const std::vector<nlohmann::ordered_json>& values) = 0;
  // The values of a JSON array text; throws on anything else.
  virtual std::vector<nlohmann::ordered_json> Decode(std::string_view json) = 0;
  // Appends to `out` what Encode gives for [event, args...]. The client calls this once per
  // emitted event; this version builds that list and calls Encode, encoders whose Encode is
  // plain JSON write the text in place instead (no copy of the arguments).
  virtual void EncodeEvent(const std::string& event, const std::vector<nlohmann::ordered_json>& args,
                           std::string& out);
};

// Appends the compact JSON array [event, args...] to `out`: members in insertion order,
// invalid UTF-8 replaced rather than failing the send.
void AppendJsonArray(const std::string& event, const std::vector<nlohmann::ordered_json>& args, std::string& out);

// The standard encoder: compact JSON, members in insertion order, invalid UTF-8 replaced
// rather than failing the send.
class DefaultArgsEncoder : public ArgsEncoder {
 public:
  std::string Encode(const std::vector<nlohmann::ordered_json>& values) override;
  std::vector<nlohmann::ordered_json> Decode(std::string_view json) override;
  // Writes in place unless a subclass changed Encode: then Encode decides.
  void EncodeEvent(const std::string& event, const std::vector<nlohmann::ordered_json>& args,
                   std::string& out) override;
};

}  // namespace engine::net
