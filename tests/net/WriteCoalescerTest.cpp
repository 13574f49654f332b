// The WebSocket's write layer: a burst of frames leaves in a few socket writes, whole and in
// order; a lone frame leaves at once; a close after a burst still delivers the burst first.
#include "engine/net/WriteCoalescer.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// The socket, counting the writes it is asked for.
class CountingStream : public beast::tcp_stream {
 public:
  using beast::tcp_stream::tcp_stream;
  template <class Buffers, class Handler>
  auto async_write_some(const Buffers& b, Handler&& h) {
    ++writes;
    return beast::tcp_stream::async_write_some(b, std::forward<Handler>(h));
  }
  int writes = 0;
};

template <class Handler>
void async_teardown(beast::role_type role, CountingStream& s, Handler&& h) {
  using websocket::async_teardown;
  async_teardown(role, static_cast<beast::tcp_stream&>(s), std::forward<Handler>(h));
}

using Client = websocket::stream<engine::net::ws_detail::WriteCoalescer<CountingStream>>;

// A peer on a loopback port that records every text frame until the client closes.
struct Peer {
  Peer() : acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    thread = std::thread([this] {
      tcp::socket sock(io);
      acceptor.accept(sock);
      websocket::stream<tcp::socket> ws(std::move(sock));
      ws.accept();
      beast::flat_buffer buf;
      beast::error_code ec;
      for (;;) {
        ws.read(buf, ec);
        if (ec) break;
        frames.push_back(beast::buffers_to_string(buf.data()));
        arrived.push_back(std::chrono::steady_clock::now());
        ++received;
        buf.consume(buf.size());
      }
      closedCleanly = ec == websocket::error::closed;
    });
  }
  ~Peer() {
    if (thread.joinable()) thread.join();
  }
  int port() const { return acceptor.local_endpoint().port(); }
  asio::io_context io;
  tcp::acceptor acceptor;
  std::thread thread;
  std::vector<std::string> frames;
  std::vector<std::chrono::steady_clock::time_point> arrived;
  std::atomic<int> received{0};
  bool closedCleanly = false;
};

// Writes each frame as soon as the previous write completed (as the connection does), then
// closes when asked; runs the client's event loop until the peer is done.
struct Writer {
  explicit Writer(int port) : ws(io) {
    auto& sock = beast::get_lowest_layer(ws);
    sock.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    bool shook = false;
    ws.async_handshake("127.0.0.1", "/", [&](beast::error_code ec) {
      EXPECT_FALSE(ec) << ec.message();
      shook = true;
    });
    io.run();
    io.restart();
    EXPECT_TRUE(shook);
    ws.text(true);
    ws.next_layer().next_layer().writes = 0;  // count the frames' writes only
  }
  void Send(std::deque<std::string> frames, bool closeAfter) {
    queue = std::move(frames);
    close = closeAfter;
    Next();
  }
  void Next() {
    if (queue.empty()) {
      if (close) ws.async_close(websocket::close_code::normal, [](beast::error_code) {});
      return;
    }
    ws.async_write(asio::buffer(queue.front()), [this](beast::error_code ec, std::size_t) {
      ASSERT_FALSE(ec) << ec.message();
      queue.pop_front();
      Next();
    });
  }
  int socketWrites() { return ws.next_layer().next_layer().writes; }
  asio::io_context io;
  Client ws;
  std::deque<std::string> queue;
  bool close = false;
};

std::deque<std::string> Numbered(int n) {
  std::deque<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("42[\"log\",{\"a\":\"" + std::to_string(i) + "\",\"event\":\"bench\"}]");
  return out;
}

TEST(WriteCoalescer, ABurstLeavesInFewWritesWholeAndInOrderAndACloseAfterItWaitsForIt) {
  // Frames of a few dozen bytes, and frames larger than what one write gathers.
  struct Case {
    int frames;
    size_t pad;
    int maxWrites;
  };
  for (Case c : {Case{5000, 0, 100}, Case{300, 3000, 100}}) {
    SCOPED_TRACE(c.frames);
    Peer peer;
    Writer w(peer.port());
    auto frames = Numbered(c.frames);
    for (auto& f : frames) f += std::string(c.pad, ' ');
    const auto sent = frames;
    w.Send(std::move(frames), true);
    w.io.run();
    peer.thread.join();
    EXPECT_TRUE(peer.closedCleanly);
    ASSERT_EQ(peer.frames.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) ASSERT_EQ(peer.frames[i], sent[i]) << "frame " << i;
    // One write per frame was the fault: each frame was a system call and a TCP segment.
    EXPECT_LE(w.socketWrites(), c.maxWrites) << "socket writes for " << c.frames << " frames";
  }
}

TEST(WriteCoalescer, ALoneFrameLeavesAtOnce) {
  Peer peer;
  Writer w(peer.port());
  const auto t0 = std::chrono::steady_clock::now();
  w.Send({"2"}, false);
  // Run the loop only until the frame has reached the peer, then close.
  while (peer.received == 0 && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5)) {
    w.io.run_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(peer.received, 1);
  EXPECT_LT(peer.arrived[0] - t0, std::chrono::milliseconds(100));
  EXPECT_EQ(w.socketWrites(), 1);
  w.Send({}, true);
  w.io.restart();
  w.io.run();
}

}  // namespace
