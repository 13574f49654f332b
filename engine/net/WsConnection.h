/*
 * Carries one client WebSocket from name lookup to its end as a chain of asynchronous steps. Start
 * resolves and connects, OnConnected adds the TLS handshake when Secure, Upgrade makes the
 * WebSocket handshake, and DoRead then re-arms itself after each message. Texts sent before the
 * link opens wait in queue_; later ones go straight to the coalescing layer. Failures, timeouts
 * and closes end in Finish, where closed_ lets only the first reason through. The flags have no
 * lock, so everything must run on the one network thread.
 */
#pragma once
// The WebSocket connection over Beast, plain or TLS; private to engine/net. Each kind is
// instantiated in its own unit (WebSocketPlain.cpp, WebSocketTls.cpp): Beast's templates are
// the slowest code of the build, and two units compile side by side.
#include "engine/net/WebSocket.h"
#include "engine/net/TlsContext.h"
#include "engine/net/WriteCoalescer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <type_traits>

namespace engine::net::ws_detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

inline bool IsIpAddress(const std::string& host) {
  boost::system::error_code ec;
  asio::ip::make_address(host, ec);
  return !ec;
}

// Must be owned by a shared_ptr, since Start calls shared_from_this. Pending operations capture
// that pointer, so the connection lives until their completions have run, even if its owner lets
// go earlier.
template <bool Secure>
class WsConnection final : public WebSocketConnection, public std::enable_shared_from_this<WsConnection<Secure>> {
  // Frames written during a write in flight leave together (WriteCoalescer.h).
  using Wire = WriteCoalescer<beast::tcp_stream>;
  using Next = std::conditional_t<Secure, beast::ssl_stream<Wire>, Wire>;
  using Stream = websocket::stream<Next>;

 public:
  WsConnection(asio::io_context& io, WebSocketOptions options, WebSocketHandlers handlers)
      : io_(io), options_(std::move(options)), handlers_(std::move(handlers)), resolver_(io), deadline_(io) {
    if constexpr (Secure) {
      tls_ = MakeClientTlsContext(options_.caFile);
      ws_ = std::make_unique<Stream>(io_, *tls_);
    } else {
      ws_ = std::make_unique<Stream>(io_);
    }
  }

  void Start(const Url& url) override {
    host_ = url.host;
    hostHeader_ = url.HostHeader();
    target_ = url.Target();
    auto self = this->shared_from_this();
    deadline_.expires_after(options_.connectTimeout);
    deadline_.async_wait([self](beast::error_code ec) {
      // An expired timer whose handler is already queued cannot be cancelled, so this may still
      // run just after the upgrade; open_ then makes it do nothing.
      if (!ec && !self->open_) self->Finish("connection timed out");
    });
    resolver_.async_resolve(url.host, url.port, [self](beast::error_code ec, tcp::resolver::results_type results) {
      if (ec) return self->Finish("cannot resolve host: " + ec.message());
      // Close may have run between the end of the lookup and this handler; connecting now would
      // open the socket again.
      if (self->closed_) return;
      beast::get_lowest_layer(*self->ws_).async_connect(
          results, [self](beast::error_code ec, const tcp::endpoint&) { self->OnConnected(ec); });
    });
  }

  void Send(std::string text) override {
    if (closing_ || closed_) return;
    if (open_) return WriteNow(text);
    queuedBytes_ += text.size();
    queue_.push_back(std::move(text));
  }

  void Close() override {
    if (closing_ || closed_) return;
    closing_ = true;
    // Before the upgrade there is no WebSocket peer to send a close frame to, so onClose runs
    // inside this call; on an open link it comes later.
    if (!open_) return Finish("closed by client");
    DoClose();
  }

  void SetMaxMessageSize(std::size_t bytes) override { ws_->read_message_max(bytes); }
  // The two parts count differently: a 100-byte text in queue_ counts 100, but written to a plain
  // link it counts 106 until the socket takes it, with its 2-byte header and 4-byte mask.
  std::size_t QueuedBytes() const override { return queuedBytes_ + wire().Waiting(); }

 private:
  void OnConnected(beast::error_code ec) {
    if (ec) return Finish("cannot connect: " + ec.message());
    if (closed_) return;
    beast::get_lowest_layer(*ws_).socket().set_option(tcp::no_delay(true));
    if constexpr (Secure) {
      auto& tls = ws_->next_layer();
      // The server name must be set before the handshake starts, and the TLS extension carries DNS
      // names only, so an IP address skips it.
      if (!IsIpAddress(host_) && !SSL_set_tlsext_host_name(tls.native_handle(), host_.c_str()))
        return Finish("cannot set TLS server name");
      tls.set_verify_callback(asio::ssl::host_name_verification(host_));
      auto self = this->shared_from_this();
      tls.async_handshake(asio::ssl::stream_base::client, [self](beast::error_code ec) {
        if (ec) return self->Finish("TLS handshake failed: " + ec.message());
        self->Upgrade();
      });
    } else {
      Upgrade();
    }
  }

  void Upgrade() {
    if (closed_) return;
    websocket::stream_base::timeout t{};
    // This limit starts afresh here, while deadline_ has run since Start. With 10 s, if connecting
    // took 4 s, deadline_ ends the attempt after 6 s more.
    t.handshake_timeout = options_.connectTimeout;
    t.idle_timeout = websocket::stream_base::none();  // liveness is Socket.IO's ping, not ours
    t.keep_alive_pings = false;
    ws_->set_option(t);
    std::string agent = options_.userAgent;
    ws_->set_option(websocket::stream_base::decorator(
        [agent](websocket::request_type& req) { req.set(beast::http::field::user_agent, agent); }));
    ws_->read_message_max(options_.maxMessageSize);
    auto self = this->shared_from_this();
    ws_->async_handshake(hostHeader_, target_, [self](beast::error_code ec) {
      if (ec) return self->Finish("WebSocket upgrade failed: " + ec.message());
      if (self->closed_) return;
      self->open_ = true;
      self->deadline_.cancel();
      self->ws_->text(true);
      if (self->handlers_.onOpen) self->handlers_.onOpen();
      if (self->closed_) return;
      self->DoRead();
      // A failed write calls Finish, so closed_ is checked before each text.
      for (; !self->queue_.empty() && !self->closed_; self->queue_.pop_front()) self->WriteNow(self->queue_.front());
      self->queuedBytes_ = 0;
      if (self->closing_) self->DoClose();
    });
  }

  const Wire& wire() const {
    if constexpr (Secure) return ws_->next_layer().next_layer();
    else return ws_->next_layer();
  }

  void DoRead() {
    auto self = this->shared_from_this();
    ws_->async_read(buffer_, [self](beast::error_code ec, std::size_t) {
      if (ec) {
        if (ec == websocket::error::closed) return self->Finish("closed by server");
        if (ec == websocket::error::message_too_big) return self->Finish("frame too large");
        return self->Finish("read failed: " + ec.message());
      }
      std::string message = beast::buffers_to_string(self->buffer_.data());
      // async_read appends to what the buffer holds, so this message must be gone before the next
      // read starts.
      self->buffer_.consume(self->buffer_.size());
      bool binary = !self->ws_->got_text();
      // A message read just before Finish ran is dropped here, because Finish has emptied the
      // handlers.
      if (self->handlers_.onMessage) self->handlers_.onMessage(std::move(message), binary);
      if (!self->closed_) self->DoRead();
    });
  }

  // One message, written synchronously: the layer below copies it and returns at once
  // (WriteCoalescer.h), so a burst of events costs no asynchronous operation per event. The
  // WebSocket's own control frames (pong, close) stay asynchronous; the copy happens when they
  // start, so messages and control frames never interleave inside a frame.
  void WriteNow(const std::string& text) {
    beast::error_code ec;
    ws_->write(asio::buffer(text), ec);
    // A socket error surfaces at a later write, from the error the layer below stored. Finish then
    // calls onClose before Send returns.
    if (ec) Finish("write failed: " + ec.message());
  }

  void DoClose() {
    if (closeSent_ || closed_) return;
    closeSent_ = true;
    auto self = this->shared_from_this();
    // A peer that never answers the close frame must not keep us waiting.
    deadline_.expires_after(std::chrono::seconds(2));
    deadline_.async_wait([self](beast::error_code ec) {
      if (!ec) self->Finish("closed by client");
    });
    ws_->async_close(websocket::close_code::normal, [self](beast::error_code) { self->Finish("closed by client"); });
  }

  void Finish(const std::string& reason) {
    if (closed_) return;
    // Set first, so that the handlers of cancelled operations, and a Send or Close made from
    // onClose, return without effect.
    closed_ = true;
    deadline_.cancel();
    resolver_.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(*ws_).socket().close(ignored);
    // Handlers usually hold their owner; drop them so nothing keeps the pair alive.
    auto onClose = std::move(handlers_.onClose);
    handlers_ = {};
    if (onClose) onClose(reason);
  }

  asio::io_context& io_;
  WebSocketOptions options_;
  WebSocketHandlers handlers_;
  tcp::resolver resolver_;
  asio::steady_timer deadline_;
  // Null on a plain link. Declared before ws_ so that it is destroyed after the stream built on
  // it.
  std::shared_ptr<asio::ssl::context> tls_;
  std::unique_ptr<Stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;  // sent before the link is open
  std::size_t queuedBytes_ = 0;
  std::string host_, hostHeader_, target_;
  bool open_ = false, closing_ = false, closeSent_ = false, closed_ = false;
};

std::shared_ptr<WebSocketConnection> MakePlain(asio::io_context& io, WebSocketOptions options, WebSocketHandlers handlers);
std::shared_ptr<WebSocketConnection> MakeTls(asio::io_context& io, WebSocketOptions options, WebSocketHandlers handlers);

}  // namespace engine::net::ws_detail
