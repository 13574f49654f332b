// libFuzzer target: the bytes a hostile server sends after the WebSocket handshake, read the
// way the telemetry client reads them (Boost.Beast client stream, frames capped at the
// client's limit, text frames through the Engine.IO decoder). Frame headers claiming huge
// lengths, bad opcodes, fragments and control frames must end in an error code, never in a
// crash, a sanitizer report or an attempt to allocate what the header claims.
#include <boost/asio/io_context.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/_experimental/test/stream.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketIoPacket.h"

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static net::io_context ioc;  // reused: only the streams are made per input
  ioc.restart();
  beast::test::stream client(ioc), server(ioc);
  client.connect(server);
  websocket::stream<beast::test::stream&> wc(client);
  websocket::stream<beast::test::stream&> ws(server);
  beast::error_code hc, ac;
  wc.async_handshake("127.0.0.1", "/socket.io/?EIO=4&transport=websocket", [&](beast::error_code e) { hc = e; });
  ws.async_accept([&](beast::error_code e) { ac = e; });
  ioc.run();
  if (hc || ac) return 0;
  // The server side now writes the hostile bytes raw, under the frame layer.
  beast::error_code ec;
  net::write(server, net::buffer(data, size), ec);
  server.close();
  wc.read_message_max(engine::net::SocketIoOptions{}.maxMessageSizeCap);
  for (int frames = 0; frames < 64; ++frames) {
    beast::flat_buffer buf;
    wc.read(buf, ec);
    if (ec) break;
    std::string msg = beast::buffers_to_string(buf.data());
    std::string error;
    if (auto ep = engine::net::sio::DecodeEngine(msg, &error); ep && ep->type == engine::net::sio::EngineType::Open)
      (void)engine::net::sio::DecodeOpen(ep->data, &error);
  }
  return 0;
}
