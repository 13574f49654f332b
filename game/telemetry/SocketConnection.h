#pragma once
// The maker's small layer over the Socket.IO client: one connection to the telemetry server,
// kept across scene changes; sends message objects as named events and binds received events
// to handler methods.
//
// C++ has no reflection, so a registered object lists its handlers in EventHandlers(): each
// entry comes from OnMessage (event name from the parameter type's EventIO), OnEvent (an
// explicit name) or OnConnection (a ConnectionEvents handler). Register binds them; a received
// argument that does not convert, or a handler that throws, is logged and dropped.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/io/FieldCodec.h"
#include "engine/io/Json.h"
#include "engine/io/Log.h"
#include "engine/net/QueryParams.h"
#include "engine/net/SocketIoClient.h"
#include "engine/scene/Component.h"
#include "game/telemetry/CallbackInfo.h"
#include "game/telemetry/ConnectionEvents.h"
#include "game/telemetry/EventIO.h"

namespace Vantor {

// One handler of a registered object.
struct EventHandlerEntry {
  std::string event;  // empty for a connection handler
  std::function<void(const engine::net::SocketIoClient::Args&)> onEvent;
  std::function<void(ConnectionEvents)> onConnection;
};

// An object whose handlers Register can bind.
class IEventReceiver {
 public:
  virtual ~IEventReceiver() = default;
  virtual std::vector<EventHandlerEntry> EventHandlers() = 0;
};

std::string DemangledTypeName(const std::type_info& type);

// Handler taking a message type that carries EventIO; argument 0 converts to it.
template <class Msg, class Obj>
EventHandlerEntry OnMessage(Obj* obj, void (Obj::*method)(const Msg&)) {
  static_assert(HasEventIO<Msg>, "the parameter type names the event with EventIO");
  return {Msg::eventIO.Name,
          [obj, method](const engine::net::SocketIoClient::Args& args) {
            if (args.empty()) throw std::runtime_error("event has no argument");
            Msg msg;
            msg.FromJson(args[0]);
            (obj->*method)(msg);
          },
          nullptr};
}
// Handler bound to an explicit event name (EventIO on the method), given the raw arguments.
template <class Obj>
EventHandlerEntry OnEvent(const std::string& name, Obj* obj,
                          void (Obj::*method)(const engine::net::SocketIoClient::Args&)) {
  return {name, [obj, method](const engine::net::SocketIoClient::Args& args) { (obj->*method)(args); }, nullptr};
}
template <class Obj>
EventHandlerEntry OnConnection(Obj* obj, void (Obj::*method)(ConnectionEvents)) {
  return {"", nullptr, [obj, method](ConnectionEvents e) { (obj->*method)(e); }};
}

class SocketConnection : public engine::Component, public IEventReceiver {
 public:
  // Deployment defaults for new connections; the game's settings ("serverAddress") replace
  // them at start. Plain ws:// is accepted for loopback hosts only.
  static inline std::string defaultServerAddress = "ws://127.0.0.1:8888/socket.io/";

  SocketConnection();
  ~SocketConnection() override;

  std::shared_ptr<engine::net::QueryParams> headers;
  std::string serverAddress;
  bool autoConnect = true;
  bool connect = false;
  std::map<const void*, std::vector<CallbackInfo>> callbacks;
  bool quitting = false;
  bool isConnected = false;
  // Reconnection pacing of the client (short in tests).
  engine::net::SocketIoOptions connectionOptions;

  // Platform hooks.
  virtual void OnApplicationQuit();
  void OnDestroy() override;
  void Awake() override;
  void ReadFields(const engine::Fields& fields) override;

  virtual void OnServerConnect();
  virtual void OnError(const std::string& error);
  virtual void OnServerDisconnect(const std::string& reason);
  virtual void OnReconnect();

  // Closes the connections whose component was destroyed without quitting (process end, tests).
  static void CloseOrphanedConnections();

  void InitConnection();
  void Connect();
  void Disconnect();
  engine::net::SocketIoClient* SocketManager() const { return socketManager_.get(); }
  void Register(IEventReceiver* obj);
  void UnRegister(IEventReceiver* obj);
  void AddCallback(const void* obj, const std::string& eventName, int callback);
  void AddCallback(const void* obj, engine::net::SocketIoEvent eventType, int callback);
  bool IsConnected() const { return isConnected; }

  // Emits `obj` (anything with ToJson(), or a JSON value) as `eventName`.
  template <class T>
  void Send(const std::string& eventName, const T* obj) {
    if (!obj || !socketManager_) return;
    socketManager_->Emit(eventName, {ToJsonValue(*obj)});
  }
  // Emits `obj` on the event its class names with EventIO.
  template <class T>
  void Send(const T* obj) {
    if (!obj || !socketManager_) return;
    if constexpr (HasEventIO<T>) {
      socketManager_->Emit(T::eventIO.Name, {ToJsonValue(*obj)});
    } else {
      engine::log::Debug("Emit unknown event: " + DemangledTypeName(typeid(T)));
    }
  }

  // The base class binds no handlers of its own.
  std::vector<EventHandlerEntry> EventHandlers() override { return {}; }

 protected:
  template <class T>
  static engine::Json ToJsonValue(const T& obj) {
    if constexpr (requires { obj.ToJson(); }) return obj.ToJson();
    else if constexpr (std::is_same_v<T, engine::Json>) return obj;
    else return engine::FieldToJson(obj);
  }

 private:
  std::unique_ptr<engine::net::SocketIoClient> socketManager_;
  std::vector<int> ownSubscriptions_;
};

}  // namespace Vantor
