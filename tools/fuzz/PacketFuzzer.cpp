// libFuzzer target: one WebSocket text frame from a hostile server, through every decoder the
// client runs on it (Engine.IO, Socket.IO, the argument JSON, and the telemetry messages the
// game would build from it). Any crash, sanitizer report or unexpected exception is a bug;
// the decoders' own error results are the expected outcome for bad input.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/net/ArgsEncoder.h"
#include "engine/net/SocketIoPacket.h"
#include "game/telemetry/ServerMessages.h"

namespace msg = com::vantor::sdk::message;

namespace {
template <class T>
void TryMessage(const nlohmann::ordered_json& j) {
  try {
    T m;
    m.FromJson(j);
    (void)m.ToJson().dump();
  } catch (const msg::MessageFormatError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::net;
  std::string_view frame(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto ep = sio::DecodeEngine(frame, &error);
  if (!ep) return 0;
  if (ep->type == sio::EngineType::Open) {
    (void)sio::DecodeOpen(ep->data, &error);
    return 0;
  }
  if (ep->type != sio::EngineType::Message) return 0;
  auto p = sio::DecodeSocket(ep->data, &error);
  if (!p) return 0;
  if (p->type == sio::SocketType::Connect) {
    (void)sio::ParseJsonLimited(p->payload, &error, 4);
    return 0;
  }
  if (p->type != sio::SocketType::Event) return 0;
  DefaultArgsEncoder encoder;
  std::vector<nlohmann::ordered_json> args;
  try {
    args = encoder.Decode(p->payload);
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (args.size() < 2) return 0;
  const auto& a = args[1];
  TryMessage<msg::SCInitSession>(a);
  TryMessage<msg::SCGameSession>(a);
  TryMessage<msg::SCLeaderBoard>(a);
  TryMessage<msg::SCMyRank>(a);
  TryMessage<msg::SCRangeBoard>(a);
  TryMessage<msg::SCRankNotify>(a);
  TryMessage<msg::SCUpdateRank>(a);
  TryMessage<msg::SCUserInfo>(a);
  try {
    msg::SCInitSession s;
    s.FromJson(a);
    if (s.userInfo) {
      (void)s.userInfo->GetIntProperty("level", 0);
      (void)s.userInfo->GetFloatProperty("level", 0.f);
      (void)s.userInfo->GetDoubleProperty("level", 0.0);
      (void)s.userInfo->GetBooleanProperty("level", false);
    }
  } catch (const msg::MessageFormatError&) {
  }
  return 0;
}
