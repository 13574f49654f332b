// wss against the real server over TLS: verified when the certificate is trusted, refused
// otherwise.
#include "engine/net/SocketIoClient.h"
#include "tests/net/NodeServer.h"
#include "tests/net/TestCerts.h"
#include "tests/net/WaitUntil.h"

#include <gtest/gtest.h>

#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <thread>

using namespace engine::net;
using testing_net::NodeServer;
using testing_net::PumpFor;
using testing_net::WaitUntil;

// Connects over wss to two kinds of peer: the Node server for certificate checks and a plain
// burst, and a WebSocket server written here with Beast where the test has to control reading pace
// and pings. Each test writes its certificates to a folder of its own, hands one to the peer, and
// names the one to trust in SocketIoOptions::caFile. The Beast peer makes blocking calls on its
// own thread and reports its counts through atomics, while client events arrive on the test thread
// through the pumps.
TEST(Wss, VerifiesTheServerCertificate) {
  auto dir = testing_net::CertDir("wss-certs");
  auto served = testing_net::MakeSelfSignedCert(dir, "served");
  // Has the same names as served but its own key, so trusting it fails on the certificate itself
  // and not on the host.
  auto other = testing_net::MakeSelfSignedCert(dir, "other");
  NodeServer server(0, {"--tls-key", served.keyFile, "--tls-cert", served.certFile});

  struct Case {
    std::string caFile;
    std::string host;
    bool connects;
  } cases[] = {
      {served.certFile, "127.0.0.1", true},
      {served.certFile, "localhost", true},
      {"", "127.0.0.1", false},              // not in the system store
      {other.certFile, "127.0.0.1", false},  // some other certificate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host + " ca=" + c.caFile);
    SocketIoOptions o;
    o.caFile = c.caFile;
    o.reconnection = false;
    SocketIoClient client("wss://" + c.host + ":" + std::to_string(server.Port()) + "/socket.io/", o);
    int connects = 0;
    std::string error;
    client.On(SocketIoEvent::Connect, [&](const std::string&) { ++connects; });
    client.On(SocketIoEvent::Error, [&](const std::string& r) { error = r; });
    client.Open();
    ASSERT_TRUE(WaitUntil([&] { return connects > 0 || !error.empty(); }));
    if (c.connects) {
      EXPECT_EQ(connects, 1) << error;
    } else {
      EXPECT_EQ(connects, 0);
      // Checks the stage of the failure, as an unreachable server would also leave connects at 0.
      EXPECT_NE(error.find("TLS handshake failed"), std::string::npos) << error;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(Wss, ABurstOfEventsArrivesWholeAndInOrder) {
  // Events are written through TLS synchronously, many per record batch: each must still be
  // one whole frame the server reads, in the order emitted.
  auto dir = testing_net::CertDir("wss-burst");
  auto served = testing_net::MakeSelfSignedCert(dir, "served");
  NodeServer server(0, {"--tls-key", served.keyFile, "--tls-cert", served.certFile});
  SocketIoOptions o;
  o.caFile = served.certFile;
  SocketIoClient client("wss://127.0.0.1:" + std::to_string(server.Port()) + "/socket.io/", o);
  bool up = false;
  client.On(SocketIoEvent::Connect, [&](const std::string&) { up = true; });
  client.Open();
  // Emits made before the connection go to a bounded buffer that drops its oldest packets, so the
  // burst must wait.
  ASSERT_TRUE(WaitUntil([&] { return up; }));
  const int sent = 3000;
  const std::string pad(200, 'x');  // frames of a few hundred bytes: many TLS records per write
  for (int i = 0; i < sent; ++i) client.Emit("burst", {nlohmann::ordered_json{{"n", i}, {"pad", pad}}});
  ASSERT_TRUE(WaitUntil([&] { return server.Events("burst").size() == static_cast<size_t>(sent); },
                        std::chrono::seconds(20)))
      << server.Events("burst").size() << " of " << sent;
  const auto got = server.Events("burst");
  for (int i = 0; i < sent; ++i) ASSERT_EQ(got[static_cast<size_t>(i)][0]["n"], i) << "event " << i;
  std::filesystem::remove_all(dir);
}

TEST(Wss, PongsAnsweredDuringABurstLeaveTheTlsStreamIntact) {
  // A peer that reads slower than the client sends and pings every 20 events: the client's
  // pongs (asynchronous) go through the TLS layer between its events (written synchronously).
  // Every event must arrive whole and in order, every ping be answered, and no TLS record be
  // damaged (the peer's reads would fail).
  namespace asio = boost::asio;
  namespace beast = boost::beast;
  namespace ws = beast::websocket;
  using tcp = asio::ip::tcp;
  auto dir = testing_net::CertDir("wss-pongs");
  auto served = testing_net::MakeSelfSignedCert(dir, "served");
  const int sent = 4000;
  std::atomic<int> inOrder{0}, pings{0}, pongs{0};
  std::atomic<bool> done{false};
  std::string failure;
  asio::io_context io;
  // Port 0 lets the system choose a port, and the acceptor listens before the thread starts, so
  // the client cannot come too early.
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  const int port = acceptor.local_endpoint().port();
  std::thread peer([&] {
    asio::ssl::context tls(asio::ssl::context::tls_server);
    tls.use_certificate_chain_file(served.certFile);
    tls.use_private_key_file(served.keyFile, asio::ssl::context::pem);
    tcp::socket sock(io);
    acceptor.accept(sock);
    ws::stream<beast::ssl_stream<tcp::socket>> s(std::move(sock), tls);
    beast::error_code ec;
    s.next_layer().handshake(asio::ssl::stream_base::server, ec);
    if (!ec) s.accept(ec);
    if (ec) {
      failure = "handshake: " + ec.message();
      return;
    }
    // Beast calls this only from within a read, so pongs are counted only while the peer keeps
    // reading.
    s.control_callback([&](ws::frame_type kind, beast::string_view) {
      if (kind == ws::frame_type::pong) ++pongs;
    });
    s.text(true);
    auto read = [&]() -> std::string {
      beast::flat_buffer buf;
      s.read(buf, ec);
      return ec ? std::string() : beast::buffers_to_string(buf.data());
    };
    // This peer sends no Engine.IO pings, so the test must be over within pingInterval +
    // pingTimeout = 45 s, after which a client may drop the link.
    s.write(asio::buffer(std::string(
                R"(0{"sid":"eS1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})")),
            ec);
    while (!ec && read() != "40") {
    }
    s.write(asio::buffer(std::string(R"(40{"sid":"S1"})")), ec);
    const std::string pad(400, 'p');
    for (int want = 0; want < sent && !ec;) {
      std::string f = read();
      if (ec) {
        failure = "read " + std::to_string(want) + ": " + ec.message();
        return;
      }
      // Other packets are skipped without advancing want. An event whose start was damaged is
      // skipped too, but then the next one fails the comparison: with 7 lost, 8 arrives while want
      // is 7.
      if (f.rfind("42[\"e\"", 0) != 0) continue;
      if (f != "42[\"e\"," + std::to_string(want) + ",\"" + pad + "\"]") {
        failure = "event " + std::to_string(want) + " torn or out of order";
        return;
      }
      inOrder = ++want;
      if (want % 20 == 0) {
        s.ping({}, ec);
        if (!ec) ++pings;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // slower than the client sends
      }
    }
    done = true;
    while (!ec) read();  // until the client goes
  });
  {
    SocketIoOptions o;
    o.caFile = served.certFile;
    // The peer accepts a single connection, so a retry would have nobody to answer it.
    o.reconnection = false;
    SocketIoClient client("wss://127.0.0.1:" + std::to_string(port) + "/socket.io/", o);
    bool up = false;
    client.On(SocketIoEvent::Connect, [&](const std::string&) { up = true; });
    client.Open();
    ASSERT_TRUE(WaitUntil([&] { return up; }));
    const std::string pad(400, 'p');
    for (int i = 0; i < sent; ++i) {
      client.Emit("e", {i, pad});
      if (i % 100 == 0) PumpFor(std::chrono::milliseconds(5));  // events keep coming while pongs go out
    }
    // Has to stay an EXPECT: returning here would skip peer.join(), and destroying a joinable
    // std::thread terminates the process.
    EXPECT_TRUE(WaitUntil([&] { return done.load() || !failure.empty(); }, std::chrono::seconds(30)))
        << "events in order: " << inOrder;
    EXPECT_EQ(failure, "");
    client.Emit("x");
    // The last ping follows event 4000, so its pong can arrive after done is set.
    EXPECT_TRUE(WaitUntil([&] { return pongs.load() == pings.load(); })) << pongs << " of " << pings;
    // 4000 / 20 = 200. This also catches a peer loop cut short by a failed ping, which sets done
    // as well.
    EXPECT_EQ(pings, sent / 20);
  }
  // join returns only because the client was destroyed with its block: the closed link makes the
  // peer's last read fail.
  peer.join();
  std::filesystem::remove_all(dir);
}
