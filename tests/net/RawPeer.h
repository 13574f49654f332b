/*
 * Serves one connection at a time on a background thread: accept, WebSocket upgrade, then the
 * script, which owns the link until it returns. Only then is the next connection taken. The test
 * thread sees the peer through copies of the recorded targets and frames, guarded by a mutex, and
 * through an atomic connection count. The destructor waits for a running script, so a test should
 * declare the peer before the client: the client then goes first and its closed link ends the
 * script's reads.
 */
#pragma once
// A scripted WebSocket server on a loopback port, for feeding the client exactly the frames a
// test wants (malformed ones included). Each accepted connection runs the next script (the
// last one repeats); reads time out after a few seconds so a script never hangs the test.
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_net {

namespace rp_asio = boost::asio;
namespace rp_ws = boost::beast::websocket;
using RawWs = rp_ws::stream<rp_asio::ip::tcp::socket>;

class RawPeer {
 public:
  using Script = std::function<void(RawPeer& peer, RawWs& ws)>;

  explicit RawPeer(std::vector<Script> scripts) : scripts_(std::move(scripts)), acceptor_(io_) {
    using tcp = rp_asio::ip::tcp;
    tcp::endpoint ep(rp_asio::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(ep.protocol());
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    acceptor_.bind(ep);
    acceptor_.listen();
    // Lets Run come back to check stop_ when no client is waiting.
    acceptor_.non_blocking(true);
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { Run(); });
  }
  ~RawPeer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  int Port() const { return port_; }
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/socket.io/"; }
  int Connections() const { return connections_; }
  std::vector<std::string> Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  std::vector<std::string> Received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

  // --- helpers for scripts ---
  static void SendText(RawWs& ws, const std::string& text) {
    // Write errors are dropped here; a script learns of a closed link from its next read.
    ws.text(true);
    boost::system::error_code ec;
    ws.write(rp_asio::buffer(text), ec);
  }
  static void SendBinary(RawWs& ws, const std::string& bytes) {
    ws.binary(true);
    boost::system::error_code ec;
    ws.write(rp_asio::buffer(bytes), ec);
    // The message type stays set on the stream, so it goes back to text for later writes.
    ws.text(true);
  }
  // Next frame from the client, or nullopt on close/time-out.
  std::optional<std::string> Read(RawWs& ws) {
    // The lock is taken only after the blocking read, so the test thread can call Received() while
    // the script waits.
    boost::beast::flat_buffer buf;
    boost::system::error_code ec;
    ws.read(buf, ec);
    if (ec) return std::nullopt;
    std::string s = boost::beast::buffers_to_string(buf.data());
    std::lock_guard lock(mutex_);
    received_.push_back(s);
    return s;
  }
  // Reads until a frame equal to `want` arrives.
  bool ReadUntil(RawWs& ws, const std::string& want) {
    // Frames that do not match are passed over but are still recorded by Read.
    for (;;) {
      auto f = Read(ws);
      if (!f) return false;
      if (*f == want) return true;
    }
  }
  // The server's side of a normal handshake: open packet, then the namespace connect.
  bool Handshake(RawWs& ws, const std::string& sid, int pingInterval = 25000, int pingTimeout = 20000,
                 int maxPayload = 1000000) {
    // The two ids differ on purpose: "S1" gives the engine id "eS1" and the namespace id "S1", so
    // a test can tell which one the client reports.
    SendText(ws, "0{\"sid\":\"e" + sid + "\",\"upgrades\":[],\"pingInterval\":" + std::to_string(pingInterval) +
                     ",\"pingTimeout\":" + std::to_string(pingTimeout) +
                     ",\"maxPayload\":" + std::to_string(maxPayload) + "}");
    // 40 is the client's request to join the default namespace; the reply must not come before it.
    if (!ReadUntil(ws, "40")) return false;
    SendText(ws, "40{\"sid\":\"" + sid + "\"}");
    return true;
  }

 private:
  void Run() {
    using tcp = rp_asio::ip::tcp;
    std::size_t next = 0;
    while (!stop_) {
      tcp::socket sock(io_);
      boost::system::error_code ec;
      acceptor_.accept(sock, ec);
      if (ec) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      // The scripts read and write in blocking style.
      sock.non_blocking(false);
      timeval tv{3, 0};
      ::setsockopt(sock.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      RawWs ws(std::move(sock));
      // Larger than Beast's default, so big client messages reach the script instead of ending the
      // link.
      ws.read_message_max(64 * 1024 * 1024);
      std::string target;
      ws.set_option(rp_ws::stream_base::decorator([](rp_ws::response_type&) {}));
      boost::beast::flat_buffer buf;
      boost::beast::http::request<boost::beast::http::string_body> req;
      // The upgrade request is read by hand so that its target can be recorded; accept(req) then
      // completes the handshake.
      boost::beast::http::read(ws.next_layer(), buf, req, ec);
      if (ec) continue;
      ws.accept(req, ec);
      // next has not moved yet, so a failed upgrade does not use up a script.
      if (ec) continue;
      {
        std::lock_guard lock(mutex_);
        targets_.push_back(std::string(req.target()));
      }
      ++connections_;
      // With two scripts, connections 0, 1, 2 and 3 get scripts 0, 1, 1 and 1. The list must hold
      // at least one script.
      const Script& s = scripts_[std::min(next, scripts_.size() - 1)];
      ++next;
      s(*this, ws);
      // Closes the TCP socket without a WebSocket close handshake, so a returning script looks
      // like a dropped link to the client.
      ws.next_layer().close(ec);
    }
  }

  std::vector<Script> scripts_;
  rp_asio::io_context io_;
  rp_asio::ip::tcp::acceptor acceptor_;
  int port_ = 0;
  // Started in the constructor's body, not in the initialiser list: the members declared below it
  // are used by Run and must exist by then.
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  std::vector<std::string> received_;
};

}  // namespace testing_net
