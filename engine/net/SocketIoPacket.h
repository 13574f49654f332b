#pragma once
// Engine.IO 4 / Socket.IO 5 packets as they travel in WebSocket text frames.
// Pure functions with no I/O, so the decoder can be fuzzed on its own. Every malformed input
// yields an error text, never an exception or a crash.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net::sio {

enum class EngineType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

struct EnginePacket {
  EngineType type = EngineType::Noop;
  std::string_view data;  // view into the frame
};

// One WebSocket text frame -> one Engine.IO packet.
std::optional<EnginePacket> DecodeEngine(std::string_view frame, std::string* error);

// The server's open packet: 0{"sid":..,"pingInterval":..,"pingTimeout":..,"maxPayload":..}
// Ping timings a server may announce are clamped into this range (milliseconds).
inline constexpr int64_t kMinTimingMs = 100;
inline constexpr int64_t kMaxTimingMs = 10 * 60 * 1000;

struct OpenInfo {
  std::string sid;
  int64_t pingInterval = 25000;  // ms
  int64_t pingTimeout = 20000;   // ms
  int64_t maxPayload = 1000000;  // bytes
};
std::optional<OpenInfo> DecodeOpen(std::string_view data, std::string* error);

enum class SocketType { Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4, BinaryEvent = 5, BinaryAck = 6 };

struct SocketPacket {
  SocketType type = SocketType::Event;
  std::string nsp = "/";
  std::optional<uint64_t> ackId;
  std::string_view payload;  // the JSON text after the header (may be empty)
};

// The Socket.IO packet inside an Engine.IO message. Checks the header only; the payload is
// parsed by the caller's encoder.
std::optional<SocketPacket> DecodeSocket(std::string_view data, std::string* error);

// Parses JSON text with a nesting limit, so hostile input cannot exhaust the stack of the
// recursive parts of the JSON library. nullopt (and *error) on any failure.
std::optional<nlohmann::ordered_json> ParseJsonLimited(std::string_view text, std::string* error,
                                                       int maxDepth = 64);

// Frames the client sends.
inline constexpr std::string_view kPong = "3";
inline constexpr std::string_view kConnect = "40";
inline constexpr std::string_view kDisconnect = "41";
inline constexpr std::string_view kEventPrefix = "42";  // an event frame: this, then the argument array
// "42" + the encoded argument array (event name first).
std::string EventFrame(std::string_view encodedArray);

}  // namespace engine::net::sio
