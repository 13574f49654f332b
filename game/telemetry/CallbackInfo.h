#pragma once
// One subscription made by SocketConnection::Register, kept so UnRegister can undo it.
#include <optional>
#include <string>

#include "engine/net/SocketIoClient.h"

namespace Vantor {

struct CallbackInfo {
  std::optional<std::string> Event;         // the event name; none for a connection event
  engine::net::SocketIoEvent EventType{};   // connect, disconnect or error (connection events)
  int Callback = 0;                         // the client's subscription id

  CallbackInfo(std::string eventName, int callback) : Event(std::move(eventName)), Callback(callback) {}
  CallbackInfo(engine::net::SocketIoEvent eventType, int callback) : EventType(eventType), Callback(callback) {}
};

}  // namespace Vantor
