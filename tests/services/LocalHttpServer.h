/*
 * Serves the fetch tests from a background thread that takes one connection at a time until the
 * destructor stops it. The answer flag picks between a complete JSON response and silence, which
 * lets a test reach the client's time-out.
 */
#include <utility>
#pragma once
// A one-thread HTTP server on a loopback port for the fetch tests: answers every GET with a
// fixed body, or holds the connection open without answering.
#include <atomic>
#include <boost/asio.hpp>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  explicit LocalHttpServer(std::string body, bool answer = true) : body_(std::move(body)), answer_(answer) {
    acceptor_.open(boost::asio::ip::tcp::v4());
    acceptor_.set_option(boost::asio::socket_base::reuse_address(true));
    // Port 0 lets the system choose a free port, so the real number is read back after the bind.
    acceptor_.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { Run(); });
  }
  ~LocalHttpServer() {
    // Set before the wake-up connection, so Run sees it after accept returns and leaves without
    // counting a request.
    stop_ = true;
    boost::system::error_code ec;
    {  // a blocked accept() only wakes for a connection
      boost::asio::io_context io;
      boost::asio::ip::tcp::socket wake(io);
      wake.connect({boost::asio::ip::make_address("127.0.0.1"), port_}, ec);
    }
    if (thread_.joinable()) thread_.join();
    acceptor_.close(ec);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
  int requests() const { return requests_; }

 private:
  void Run() {
    while (!stop_) {
      boost::asio::ip::tcp::socket s(io_);
      boost::system::error_code ec;
      acceptor_.accept(s, ec);
      if (ec || stop_) return;
      ++requests_;
      char buf[4096];
      s.read_some(boost::asio::buffer(buf), ec);
      if (!answer_) {
        // Keeping the socket holds the connection open; destroying it here would close it and end
        // the client's wait early.
        held_.push_back(std::move(s));  // never answered
        continue;
      }
      std::string resp = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
      boost::asio::write(s, boost::asio::buffer(resp), ec);
      s.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
    }
  }
  // Declared first so it is destroyed last, after the acceptor and the held sockets that use it.
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_{io_};
  std::string body_;
  bool answer_;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::vector<boost::asio::ip::tcp::socket> held_;
  std::thread thread_;
};
