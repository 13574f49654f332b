#pragma once
// A WebSocket client connection on Boost.Beast: ws over TCP, wss over TLS with the peer's
// certificate and host name verified. Lives on the network thread: create it, call its
// methods and receive its callbacks there only (engine/net's Socket.IO client does).
#include "engine/net/Url.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

struct WebSocketOptions {
  std::chrono::milliseconds connectTimeout{10000};  // resolve + TCP + TLS + upgrade
  std::size_t maxMessageSize = 1000000;              // larger frames close the connection
  std::string caFile;  // extra trusted certificates (PEM); the system store is always used
  std::string userAgent = "Turnstrike";
};

struct WebSocketHandlers {
  std::function<void()> onOpen;
  std::function<void(std::string&& message, bool binary)> onMessage;
  // Called exactly once per connection, after a failed attempt or when an open link ends.
  std::function<void(const std::string& reason)> onClose;
};

class WebSocketConnection {
 public:
  virtual ~WebSocketConnection() = default;
  // Starts resolving, connecting and upgrading; url.scheme must be ws or wss (http/https are
  // taken as their WebSocket equivalents).
  virtual void Start(const Url& url) = 0;
  // Queues a text frame; frames go out in order. Ignored once closing.
  virtual void Send(std::string text) = 0;
  // Sends a close frame (or drops the attempt); onClose follows.
  virtual void Close() = 0;
  virtual void SetMaxMessageSize(std::size_t bytes) = 0;
  virtual std::size_t QueuedBytes() const = 0;
};

// A connection for url's scheme: TLS when secure.
std::shared_ptr<WebSocketConnection> MakeWebSocket(boost::asio::io_context& io, bool secure,
                                                   WebSocketOptions options, WebSocketHandlers handlers);

}  // namespace engine::net
