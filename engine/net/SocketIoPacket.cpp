/*
 * Turns WebSocket text frames into typed packets, in two layers. DecodeEngine strips the Engine.IO
 * type digit; for a message, DecodeSocket then reads the Socket.IO header from what is left.
 * DecodeOpen and ParseJsonLimited handle the JSON parts. Failures fill the optional error text and
 * return nullopt. Decoded packets hold views into the input, so the input must outlive them.
 */
#include "engine/net/SocketIoPacket.h"

#include <algorithm>

#include <cctype>

namespace engine::net::sio {
namespace {
template <class T>
std::optional<T> Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

// Deepest bracket nesting outside strings; stops counting once over the limit.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  // Brackets inside strings do not count, and an escaped quote does not end a string: ["[["] has
  // depth 1.
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      // One level over the limit is enough for the caller to refuse, so a long run of brackets is
      // not read to the end.
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// A missing key gives the default; a non-integer or a value below 1 clears *ok, which is otherwise
// left as it was so that one flag can cover several calls. An unsigned value from 2^63 up turns
// negative in the conversion and is rejected too.
int64_t PositiveNumber(const nlohmann::ordered_json& j, const char* key, int64_t def, bool* ok) {
  auto it = j.find(key);
  if (it == j.end()) return def;
  if (!it->is_number_integer() && !it->is_number_unsigned()) {
    *ok = false;
    return def;
  }
  int64_t v = it->get<int64_t>();
  if (v <= 0) *ok = false;
  return v;
}
}  // namespace

std::optional<EnginePacket> DecodeEngine(std::string_view frame, std::string* error) {
  if (frame.empty()) return Fail<EnginePacket>(error, "empty frame");
  char t = frame.front();
  if (t < '0' || t > '6') return Fail<EnginePacket>(error, "unknown Engine.IO packet type");
  // The frame 42["a"] becomes type Message with data 2["a"].
  return EnginePacket{static_cast<EngineType>(t - '0'), frame.substr(1)};
}

std::optional<OpenInfo> DecodeOpen(std::string_view data, std::string* error) {
  auto j = ParseJsonLimited(data, error, 4);
  if (!j) return std::nullopt;
  if (!j->is_object()) return Fail<OpenInfo>(error, "open packet is not an object");
  auto sid = j->find("sid");
  if (sid == j->end() || !sid->is_string() || sid->get_ref<const std::string&>().empty())
    return Fail<OpenInfo>(error, "open packet has no sid");
  OpenInfo info;
  info.sid = sid->get<std::string>();
  bool ok = true;
  info.pingInterval = PositiveNumber(*j, "pingInterval", info.pingInterval, &ok);
  info.pingTimeout = PositiveNumber(*j, "pingTimeout", info.pingTimeout, &ok);
  info.maxPayload = PositiveNumber(*j, "maxPayload", info.maxPayload, &ok);
  if (!ok) return Fail<OpenInfo>(error, "open packet has a bad timing or size field");
  // The server chooses these; a hostile one must not overflow a deadline or size a buffer.
  info.pingInterval = std::clamp<int64_t>(info.pingInterval, kMinTimingMs, kMaxTimingMs);
  // Timings move to the nearest bound, so 5 ms becomes 100. maxPayload is only checked to be
  // positive here; the session applies the owner's cap to it.
  info.pingTimeout = std::clamp<int64_t>(info.pingTimeout, kMinTimingMs, kMaxTimingMs);
  return info;
}

// Reads the header left to right: type digit, attachment count for binary types, namespace, ack
// id, then the payload. For 2/admin,12["a"] that gives an Event, namespace /admin, ack id 12 and
// payload ["a"].
std::optional<SocketPacket> DecodeSocket(std::string_view data, std::string* error) {
  if (data.empty()) return Fail<SocketPacket>(error, "empty Socket.IO packet");
  char t = data.front();
  if (t < '0' || t > '6') return Fail<SocketPacket>(error, "unknown Socket.IO packet type");
  SocketPacket p;
  p.type = static_cast<SocketType>(t - '0');
  std::size_t i = 1;
  if (p.type == SocketType::BinaryEvent || p.type == SocketType::BinaryAck) {
    // Attachment count "<n>-": binary attachments are not supported, but the header is read
    // so the caller can report the packet properly.
    std::size_t start = i;
    while (i < data.size() && std::isdigit(static_cast<unsigned char>(data[i]))) ++i;
    if (i == start || i >= data.size() || data[i] != '-')
      return Fail<SocketPacket>(error, "binary packet without attachment count");
    ++i;
  }
  if (i < data.size() && data[i] == '/') {
    auto comma = data.find(',', i);
    if (comma == std::string_view::npos) {
      // "41/admin" may end without a comma when nothing follows.
      p.nsp = std::string(data.substr(i));
      i = data.size();
    } else {
      p.nsp = std::string(data.substr(i, comma - i));
      i = comma + 1;
    }
  }
  std::size_t start = i;
  while (i < data.size() && std::isdigit(static_cast<unsigned char>(data[i]))) ++i;
  if (i > start) {
    // Eighteen digits stay below 10^18 and so fit in 64 bits, which means stoull cannot throw for
    // range.
    if (i - start > 18) return Fail<SocketPacket>(error, "ack id too long");
    p.ackId = std::stoull(std::string(data.substr(start, i - start)));
  }
  p.payload = data.substr(i);
  switch (p.type) {
    case SocketType::Event:
    case SocketType::BinaryEvent:
      if (p.payload.empty() || p.payload.front() != '[')
        return Fail<SocketPacket>(error, "event packet without an argument array");
      break;
    case SocketType::Ack:
    case SocketType::BinaryAck:
      if (!p.ackId) return Fail<SocketPacket>(error, "ack packet without an id");
      if (p.payload.empty() || p.payload.front() != '[')
        return Fail<SocketPacket>(error, "ack packet without an argument array");
      break;
    case SocketType::Connect:
    case SocketType::ConnectError:
      if (!p.payload.empty() && p.payload.front() != '{')
        return Fail<SocketPacket>(error, "connect packet payload is not an object");
      break;
    case SocketType::Disconnect:
      if (!p.payload.empty()) return Fail<SocketPacket>(error, "disconnect packet with a payload");
      break;
  }
  return p;
}

std::optional<nlohmann::ordered_json> ParseJsonLimited(std::string_view text, std::string* error,
                                                       int maxDepth) {
  // Depth is measured on the raw text first, so the parser does not start on text that is too
  // deep.
  if (NestingDepth(text, maxDepth) > maxDepth)
    return Fail<nlohmann::ordered_json>(error, "JSON nested too deeply");
  // With exceptions off, bad input comes back as a discarded value, which the next step turns into
  // nullopt. Empty text counts as bad input.
  auto j = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return Fail<nlohmann::ordered_json>(error, "invalid JSON");
  return j;
}

std::string EventFrame(std::string_view encodedArray) {
  std::string frame;
  // The 2 is the length of kEventPrefix, so one reservation covers the whole frame.
  frame.reserve(encodedArray.size() + 2);
  frame += kEventPrefix;
  frame += encodedArray;
  return frame;
}

}  // namespace engine::net::sio
