/*
 * Picks the kind of connection for a new WebSocket, TLS or plain TCP; the flag alone decides, as
 * Start never switches kind later.
 */
#include "engine/net/WebSocket.h"

#include "engine/net/WsConnection.h"

namespace engine::net {

std::shared_ptr<WebSocketConnection> MakeWebSocket(boost::asio::io_context& io, bool secure, WebSocketOptions options,
                                                   WebSocketHandlers handlers) {
  if (secure) return ws_detail::MakeTls(io, std::move(options), std::move(handlers));
  return ws_detail::MakePlain(io, std::move(options), std::move(handlers));
}

}  // namespace engine::net
