/*
 * Builds the TLS kind of connection and returns it through the common interface, owned by a
 * shared_ptr.
 */
#include "engine/net/WsConnection.h"

namespace engine::net::ws_detail {

std::shared_ptr<WebSocketConnection> MakeTls(asio::io_context& io, WebSocketOptions options, WebSocketHandlers handlers) {
  return std::make_shared<WsConnection<true>>(io, std::move(options), std::move(handlers));
}

}  // namespace engine::net::ws_detail
