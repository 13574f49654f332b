#pragma once
// Socket.IO 5 client over Engine.IO 4, WebSocket transport only, default namespace only.
//
// The protocol runs on the network thread; everything the owner sees (connect, disconnect,
// error, named events) is delivered on the main thread by PumpMainThread(). Methods are
// called from the main thread.
//
// Behaviour the telemetry client relies on:
// - Open() connects; a dropped link is retried with exponential back-off until Close().
// - The extra query parameters are read from the live QueryParams at every attempt.
// - After a connection that came from a retry, the named event "reconnect" follows the connect
//   (argument: the number of attempts it took).
// - Events emitted while no connection is up are buffered (bounded) and sent after the next
//   connect, in order.
// - Plain ws:// is refused for hosts other than loopback unless explicitly allowed.
// - Malformed frames from the peer are reported as errors and dropped; they never crash.
#include "engine/net/ArgsEncoder.h"
#include "engine/net/QueryParams.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

struct SocketIoOptions {
  bool reconnection = true;
  std::chrono::milliseconds reconnectionDelay{1000};
  std::chrono::milliseconds reconnectionDelayMax{5000};
  double randomizationFactor = 0.5;
  std::chrono::milliseconds connectTimeout{20000};  // until the namespace connect is answered
  std::shared_ptr<QueryParams> query;                // may be null
  std::string caFile;                                // extra trusted CA certificates for wss
  bool allowInsecureRemote = false;                  // plain ws to a non-loopback host
  std::size_t maxBufferedPackets = 10000;            // emits kept while disconnected
  std::size_t maxQueuedBytes = 16 * 1024 * 1024;      // unsent bytes on a link that stalls
  std::size_t maxMessageSize = 1000000;              // until the server announces its own
  std::size_t maxMessageSizeCap = 16 * 1024 * 1024;  // the most a server may announce
};

enum class SocketIoEvent { Connect, Disconnect, Error };

class SocketIoClient {
 public:
  using Args = std::vector<nlohmann::ordered_json>;
  using EventHandler = std::function<void(const Args& args)>;
  // Connect handlers get an empty text; disconnect and error handlers the reason.
  using ConnectionHandler = std::function<void(const std::string& reason)>;

  explicit SocketIoClient(std::string url, SocketIoOptions options = {});
  ~SocketIoClient();  // closes the connection; nothing is delivered afterwards
  SocketIoClient(const SocketIoClient&) = delete;
  SocketIoClient& operator=(const SocketIoClient&) = delete;

  void SetEncoder(std::shared_ptr<ArgsEncoder> encoder);
  std::shared_ptr<ArgsEncoder> Encoder() const;

  void Open();
  void Close();

  // As of the last delivered connect/disconnect.
  bool Connected() const;
  // Socket id of the current (or last) connection; empty before the first.
  const std::string& Id() const;
  const std::string& Url() const { return url_; }
  const std::shared_ptr<QueryParams>& Query() const { return options_.query; }

  // Subscriptions; the returned id unsubscribes with Off.
  int On(const std::string& event, EventHandler handler);
  int On(SocketIoEvent kind, ConnectionHandler handler);
  void Off(int subscription);

  // Sends the event with its arguments (each one JSON value).
  void Emit(const std::string& event, Args args = {});

  struct Front;
  class Session;

 private:
  std::string url_;
  SocketIoOptions options_;
  std::shared_ptr<Front> front_;
  std::shared_ptr<Session> session_;
};

}  // namespace engine::net
