// HTTP(S) GET against a local server: answers, status codes, time-out, size limit, TLS trust.
#include "engine/net/HttpFetch.h"
#include "tests/net/TestCerts.h"
#include "tests/net/WaitUntil.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace engine::net;
using testing_net::WaitUntil;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Answers each request by path: /ok, /missing (404), /slow (never answers), /big (2 MB).
class LocalHttpServer {
 public:
  // With a certificate the server speaks TLS, without one plain HTTP. Port 0 lets the system
  // choose a free port. The thread starts last, when the port is known and the socket already
  // listens, so a client may connect as soon as the constructor returns.
  explicit LocalHttpServer(const testing_net::TestCert* tls = nullptr) : acceptor_(io_), ssl_(asio::ssl::context::tls_server) {
    if (tls) {
      ssl_.use_certificate_chain_file(tls->certFile);
      ssl_.use_private_key_file(tls->keyFile, asio::ssl::context::pem);
    }
    secure_ = tls != nullptr;
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
    acceptor_.open(ep.protocol());
    acceptor_.bind(ep);
    acceptor_.listen();
    // A blocking accept would never look at stop_ again, and the destructor's join would hang when
    // no further client comes.
    acceptor_.non_blocking(true);
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { Run(); });
  }
  ~LocalHttpServer() {
    stop_ = true;
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return std::string(secure_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Set by the server thread before it replies; the test reads it after the reply has arrived.
  std::string lastUserAgent;

 private:
  // Answers one request and returns, which ends the connection. Being a template, it serves the
  // plain socket and the TLS stream with the same code.
  template <class Stream>
  void Serve(Stream& s) {
    beast::flat_buffer buf;
    http::request<http::string_body> req;
    beast::error_code ec;
    http::read(s, buf, req, ec);
    if (ec) return;
    lastUserAgent = std::string(req[http::field::user_agent]);
    http::response<http::string_body> res{http::status::ok, 11};
    std::string target(req.target());
    if (target == "/slow") {
      // Long enough for the client's time-out; short enough to serve the next request.
      for (int i = 0; i < 200 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Leaves without writing, so the client gets no answer. The loop lasts about one second (200
      // x 5 ms), well past the client's 300 ms limit, and ends early when the server is being
      // destroyed.
      return;
    }
    if (target == "/ok") res.body() = "{\"answer\":42}";
    else if (target == "/big") res.body() = std::string(2 * 1024 * 1024, 'x');
    else res.result(http::status::not_found);
    // Derives the Content-Length from the body, so it must come after the body and status are set.
    res.prepare_payload();
    http::write(s, res, ec);
  }
  void Run() {
    while (!stop_) {
      tcp::socket sock(io_);
      beast::error_code ec;
      acceptor_.accept(sock, ec);
      if (ec) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      // Serve relies on blocking reads and writes.
      sock.non_blocking(false);
      if (secure_) {
        beast::ssl_stream<tcp::socket> s(std::move(sock), ssl_);
        s.handshake(asio::ssl::stream_base::server, ec);
        // A client that rejects the certificate makes the handshake fail. That connection is
        // dropped and the loop goes on to the next one.
        if (!ec) Serve(s);
      } else {
        Serve(sock);
      }
    }
  }
  // Declared before acceptor_, which is built on it and must be destroyed first.
  asio::io_context io_;
  tcp::acceptor acceptor_;
  asio::ssl::context ssl_;
  bool secure_ = false;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Turns the callback into a return value. A failed request still yields a response with its error
// set; nullopt means no callback came within the waiting time.
std::optional<HttpResponse> Get(const std::string& url, HttpOptions o = {}) {
  std::optional<HttpResponse> out;
  HttpGet(url, [&](const HttpResponse& r) { out = r; }, o);
  if (!WaitUntil([&] { return out.has_value(); })) return std::nullopt;
  return out;
}

}  // namespace

TEST(HttpFetch, GetsFromALocalServer) {
  LocalHttpServer server;
  auto ok = Get(server.Url("/ok"));
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->Ok()) << ok->error;
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, "{\"answer\":42}");
  EXPECT_EQ(server.lastUserAgent, "Turnstrike");

  auto missing = Get(server.Url("/missing"));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  // A 404 is a complete answer: the error stays empty and only the status makes Ok() false.
  EXPECT_TRUE(missing->error.empty());
  EXPECT_FALSE(missing->Ok());

  HttpOptions quick;
  // Shorter than the second for which the server keeps silent, so the client's own limit must end
  // the request.
  quick.timeout = std::chrono::milliseconds(300);
  auto t0 = std::chrono::steady_clock::now();
  auto slow = Get(server.Url("/slow"), quick);
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->error, "timed out");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));

  HttpOptions small;
  // Half of the 2 MB that /big sends.
  small.maxBodySize = 1024 * 1024;
  auto big = Get(server.Url("/big"), small);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->error, "response body too large");
  EXPECT_FALSE(big->Ok());

  HttpOptions injected;
  // The line break inside the value would end the X-A line and begin a second header, so the
  // request has to fail.
  injected.headers["X-A"] = "1\r\nX-B: 2";
  auto bad = Get(server.Url("/ok"), injected);
  ASSERT_TRUE(bad);
  EXPECT_FALSE(bad->Ok());
}

TEST(HttpFetch, RefusesUnsafeAndMalformedAddresses) {
  // Plain HTTP to a host other than loopback, text that is no address, and a scheme that is not
  // HTTP. Each must still reach the callback, with an error.
  for (const char* url : {"http://example.com/config", "not a url", "ws://127.0.0.1/"}) {
    SCOPED_TRACE(url);
    auto r = Get(url);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok());
    EXPECT_FALSE(r->error.empty());
  }
  auto closed = Get("http://127.0.0.1:1/");
  ASSERT_TRUE(closed);
  EXPECT_NE(closed->error.find("cannot connect"), std::string::npos) << closed->error;
}

TEST(HttpFetch, HttpsVerifiesTheCertificate) {
  auto dir = testing_net::CertDir("http-certs");
  auto cert = testing_net::MakeSelfSignedCert(dir, "http");
  LocalHttpServer server(&cert);
  HttpOptions trusted;
  // A self-signed certificate is its own issuer, so the server's certificate file doubles as the
  // CA file.
  trusted.caFile = cert.certFile;
  auto ok = Get(server.Url("/ok"), trusted);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->Ok()) << ok->error;
  EXPECT_EQ(ok->body, "{\"answer\":42}");

  // Same server and path, only without the CA file, so trust is the one thing that differs.
  auto untrusted = Get(server.Url("/ok"));
  ASSERT_TRUE(untrusted);
  EXPECT_NE(untrusted->error.find("TLS handshake failed"), std::string::npos) << untrusted->error;
  std::filesystem::remove_all(dir);
}
