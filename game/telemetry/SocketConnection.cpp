/*
 * Ties a Socket.IO client to the life of a component and routes its events to registered objects.
 * Awake creates the client, adds the component's own subscriptions and registers the component,
 * then opens the link if autoConnect is set. Register turns handler entries into client
 * subscriptions and keeps their ids in callbacks, from which UnRegister and OnDestroy cut them.
 * The client has to exist first, since Register returns without binding anything when it does not.
 * On destruction the client is closed if the application is quitting, otherwise it moves to a
 * process-wide list.
 */
#include "game/telemetry/SocketConnection.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>

#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/telemetry/JsonEncoder.h"

namespace Vantor {

using engine::net::SocketIoEvent;

namespace {
// Connections whose component went away without the application quitting stay open until the
// process ends (nobody listens to them any more).
std::vector<std::unique_ptr<engine::net::SocketIoClient>>& Orphans() {
  // Built on first use, so it does not depend on the order in which other statics are initialized.
  static std::vector<std::unique_ptr<engine::net::SocketIoClient>> orphans;
  return orphans;
}

// An exception from a receiver's handler ends here as a log line and does not travel up into the
// client that delivers the event.
template <class F>
void Guarded(const std::string& what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::log::Error(what + ": " + e.what());
  } catch (...) {
    engine::log::Error(what + ": unknown exception");
  }
}
}  // namespace

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence the free after the copy into out. On
  // failure the mangled name is used, and freeing a null pointer does nothing.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

SocketConnection::SocketConnection()
    : headers(std::make_shared<engine::net::QueryParams>()), serverAddress(defaultServerAddress) {}

SocketConnection::~SocketConnection() = default;

void SocketConnection::ReadFields(const engine::Fields& fields) {
  serverAddress = fields.String("serverAddress", serverAddress);
  autoConnect = fields.Bool("autoConnect", autoConnect);
}

void SocketConnection::Awake() {
  engine::GameObject::DontDestroyOnLoad(gameObject());
  // The client must exist before Connect: that call sets its flag even without one, and later
  // calls would then return at once.
  InitConnection();
  if (autoConnect) Connect();
}

void SocketConnection::OnApplicationQuit() { quitting = true; }

void SocketConnection::OnDestroy() {
  if (!socketManager_) return;
  // Handlers point at this object: cut them before it goes, whatever happens to the link.
  for (int id : ownSubscriptions_) socketManager_->Off(id);
  ownSubscriptions_.clear();
  // Handlers made by OnMessage, OnEvent and OnConnection hold raw pointers to their receivers, and
  // a client kept open may outlive those objects.
  for (auto& [obj, infos] : callbacks)
    for (auto& info : infos) socketManager_->Off(info.Callback);
  callbacks.clear();
  // The engine's quit request counts as quitting too (not every platform calls the hook).
  if (quitting || engine::Application::quitRequested) {
    socketManager_->Close();
    socketManager_.reset();
  } else {
    // The move leaves socketManager_ null, so a later Send, Register or Disconnect on this
    // component does nothing.
    Orphans().push_back(std::move(socketManager_));
  }
}

void SocketConnection::CloseOrphanedConnections() { Orphans().clear(); }

void SocketConnection::InitConnection() {
  // Its deliveries arrive through the network pump the boot puts in the frame loop.
  engine::net::SocketIoOptions options = connectionOptions;
  options.query = headers;
  socketManager_ = std::make_unique<engine::net::SocketIoClient>(serverAddress, options);
  socketManager_->SetEncoder(std::make_shared<JsonEncoder>());
  ownSubscriptions_.push_back(
      socketManager_->On(SocketIoEvent::Connect, [this](const std::string&) { OnServerConnect(); }));
  ownSubscriptions_.push_back(
      socketManager_->On(SocketIoEvent::Disconnect, [this](const std::string& r) { OnServerDisconnect(r); }));
  ownSubscriptions_.push_back(socketManager_->On(SocketIoEvent::Error, [this](const std::string& e) { OnError(e); }));
  ownSubscriptions_.push_back(
      socketManager_->On("reconnect", [this](const engine::net::SocketIoClient::Args&) { OnReconnect(); }));
  // The base EventHandlers is empty, so this just enters the component in callbacks. A derived
  // class that overrides it gets its handlers bound here.
  Register(this);
}

void SocketConnection::Connect() {
  if (connect) return;
  connect = true;
  if (socketManager_) socketManager_->Open();
}

void SocketConnection::Disconnect() {
  if (socketManager_) socketManager_->Close();
}

void SocketConnection::OnServerConnect() {
  // The id of an earlier connection goes first, so the query ends up with the current one.
  headers->Remove("session");
  headers->Set("session", socketManager_->Id());
  isConnected = true;
}

void SocketConnection::OnReconnect() { isConnected = true; }

// isConnected follows the client's events; Disconnect() itself does not change it.
void SocketConnection::OnServerDisconnect(const std::string&) { isConnected = false; }

void SocketConnection::OnError(const std::string&) {}

void SocketConnection::Register(IEventReceiver* obj) {
  // A second registration is ignored, as it would deliver each event twice to the same object.
  if (!obj || !socketManager_ || callbacks.count(obj)) return;
  callbacks[obj];  // registered, even with no handlers
  for (auto& entry : obj->EventHandlers()) {
    if (entry.onEvent) {
      // Copies, because entry belongs to the temporary vector from EventHandlers, which is gone
      // after the loop while the lambda lives on in the client.
      std::string event = entry.event;
      auto fn = entry.onEvent;
      int id = socketManager_->On(event, [event, fn](const engine::net::SocketIoClient::Args& args) {
        Guarded("Socket event " + event, [&] { fn(args); });
      });
      AddCallback(obj, event, id);
    } else if (entry.onConnection) {
      auto fn = entry.onConnection;
      // One connection handler becomes three subscriptions, each passing its own value. An object
      // with one OnMessage entry and one OnConnection entry therefore has 1 + 3 = 4 ids in
      // callbacks.
      const std::pair<SocketIoEvent, ConnectionEvents> kinds[] = {
          {SocketIoEvent::Connect, ConnectionEvents::Connected},
          {SocketIoEvent::Disconnect, ConnectionEvents::Disconnected},
          {SocketIoEvent::Error, ConnectionEvents::Error}};
      for (const auto& k : kinds) {
        // Named copies, not a structured binding: clang before 16 (the Android NDK's) cannot
        // capture a binding in a lambda.
        const SocketIoEvent kind = k.first;
        const ConnectionEvents value = k.second;
        int id = socketManager_->On(kind, [fn, value](const std::string&) {
          Guarded("Socket connection handler", [&] { fn(value); });
        });
        AddCallback(obj, kind, id);
      }
    }
  }
}

// Call this before the receiver is destroyed, since its handlers point at it. An object that was
// not registered is ignored.
void SocketConnection::UnRegister(IEventReceiver* obj) {
  auto it = callbacks.find(obj);
  if (it == callbacks.end() || !socketManager_) return;
  for (auto& info : it->second) socketManager_->Off(info.Callback);
  callbacks.erase(it);
}

void SocketConnection::AddCallback(const void* obj, const std::string& eventName, int callback) {
  callbacks[obj].emplace_back(eventName, callback);
}

void SocketConnection::AddCallback(const void* obj, SocketIoEvent eventType, int callback) {
  callbacks[obj].emplace_back(eventType, callback);
}

}  // namespace Vantor
