/*
 * Runs one HTTP or HTTPS GET as a chain of asynchronous steps and hands the outcome to the main
 * thread. HttpGet checks the address on the caller's thread, then posts the creation of a Fetch to
 * the network thread. There each completion handler starts the next step: resolve, connect, TLS
 * handshake if needed, write, read until done. Errors, the deadline and success all meet in
 * Finish, which closes the socket and queues the callback.
 */
#include "engine/net/HttpFetch.h"

#include "engine/net/IoThread.h"
#include "engine/net/MainThread.h"
#include "engine/net/TlsContext.h"
#include "engine/net/Url.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <memory>
#include <optional>
#include <type_traits>

namespace engine::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// A shared_ptr has to own the object before Start, since each pending handler captures one to keep
// it alive. The steps run only on the network thread, so the members need no lock.
template <bool Secure>
class Fetch : public std::enable_shared_from_this<Fetch<Secure>> {
  using Stream = std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

 public:
  Fetch(Url url, HttpOptions options, std::function<void(const HttpResponse&)> done)
      : url_(std::move(url)), options_(std::move(options)), done_(std::move(done)),
        resolver_(IoContext()), deadline_(IoContext()) {
    if constexpr (Secure) {
      tls_ = MakeClientTlsContext(options_.caFile);
      stream_.emplace(IoContext(), *tls_);
    } else {
      stream_.emplace(IoContext());
    }
  }

  void Start() {
    auto self = this->shared_from_this();
    // One timer covers the whole exchange and is not restarted between steps. Cancelling it
    // completes the wait with an error code, and the handler then does nothing.
    deadline_.expires_after(options_.timeout);
    deadline_.async_wait([self](beast::error_code ec) {
      if (!ec) self->Finish("timed out");
    });
    resolver_.async_resolve(url_.host, url_.port, [self](beast::error_code ec, tcp::resolver::results_type r) {
      if (ec) return self->Finish("cannot resolve host: " + ec.message());
      // The deadline may have ended the fetch while this completion was already queued; connecting
      // now would open a socket again after Finish closed it.
      if (self->finished_) return;
      beast::get_lowest_layer(*self->stream_).async_connect(r, [self](beast::error_code ec, const tcp::endpoint&) {
        if (ec) return self->Finish("cannot connect: " + ec.message());
        self->OnConnected();
      });
    });
  }

 private:
  void OnConnected() {
    if (finished_) return;
    if constexpr (Secure) {
      boost::system::error_code ec;
      asio::ip::make_address(url_.host, ec);
      if (ec && !SSL_set_tlsext_host_name(stream_->native_handle(), url_.host.c_str()))
        return Finish("cannot set TLS server name");
      stream_->set_verify_callback(asio::ssl::host_name_verification(url_.host));
      auto self = this->shared_from_this();
      stream_->async_handshake(asio::ssl::stream_base::client, [self](beast::error_code ec) {
        if (ec) return self->Finish("TLS handshake failed: " + ec.message());
        self->Send();
      });
    } else {
      Send();
    }
  }

  void Send() {
    if (finished_) return;
    req_ = {http::verb::get, url_.Target(), 11};
    req_.set(http::field::host, url_.HostHeader());
    req_.set(http::field::user_agent, "Turnstrike");
    for (const auto& [k, v] : options_.headers) {
      // Header names and values from settings must not smuggle extra lines into the request.
      if (k.find_first_of("\r\n:") != std::string::npos || v.find_first_of("\r\n") != std::string::npos)
        return Finish("bad request header " + k);
      // set replaces a field of the same name, so a User-Agent given in the options wins over the
      // default above.
      req_.set(k, v);
    }
    auto self = this->shared_from_this();
    http::async_write(*stream_, req_, [self](beast::error_code ec, std::size_t) {
      if (ec) return self->Finish("write failed: " + ec.message());
      self->ReadSome();
    });
  }

  // Reads piece by piece and checks the size as it grows: Beast 1.74's own body limit does not
  // trigger reliably, and a hostile server must not fill our memory.
  void ReadSome() {
    auto self = this->shared_from_this();
    http::async_read_some(*stream_, buffer_, parser_, [self](beast::error_code ec, std::size_t) {
      if (self->finished_) return;
      if (ec) return self->Finish("read failed: " + ec.message());
      auto length = self->parser_.content_length();
      // A declared length over the limit fails as soon as the header is parsed; the second test
      // catches bodies without one, such as chunked replies, while they grow.
      if ((length && *length > self->options_.maxBodySize) ||
          self->parser_.get().body().size() > self->options_.maxBodySize)
        return self->Finish("response body too large");
      if (!self->parser_.is_done()) return self->ReadSome();
      auto& res = self->parser_.get();
      self->response_.status = static_cast<int>(res.result_int());
      self->response_.body = std::move(res.body());
      self->Finish("");
    });
  }

  // Only the first call counts. finished_ is set before the cancels because the handlers they
  // abort come back later with an error and call Finish again.
  void Finish(const std::string& error) {
    if (finished_) return;
    finished_ = true;
    deadline_.cancel();
    resolver_.cancel();
    beast::error_code ignored;
    // Closing makes a pending handshake, read or write complete with an error, so its handler runs
    // and lets go of this object.
    beast::get_lowest_layer(*stream_).socket().close(ignored);
    HttpResponse r = std::move(response_);
    if (!error.empty()) {
      r.error = error;
    }
    auto done = std::move(done_);
    PostToMainThread([done = std::move(done), r = std::move(r)] { done(r); });
  }

  Url url_;
  HttpOptions options_;
  std::function<void(const HttpResponse&)> done_;
  tcp::resolver resolver_;
  asio::steady_timer deadline_;
  std::shared_ptr<asio::ssl::context> tls_;
  std::optional<Stream> stream_;
  beast::flat_buffer buffer_;
  http::request<http::empty_body> req_;
  http::response_parser<http::string_body> parser_;
  HttpResponse response_;
  bool finished_ = false;
};

// Queues the failure like any other result, so HttpGet never runs the callback itself before
// returning; status stays 0.
void FailNow(std::function<void(const HttpResponse&)> done, std::string error) {
  HttpResponse r;
  r.error = std::move(error);
  PostToMainThread([done = std::move(done), r = std::move(r)] { done(r); });
}

}  // namespace

void HttpGet(const std::string& text, std::function<void(const HttpResponse&)> done, HttpOptions options) {
  // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
  if (!done) done = [](const HttpResponse&) {};
  std::string error;
  auto url = ParseUrl(text, &error);
  if (!url || url->scheme == "ws" || url->scheme == "wss")
    return FailNow(std::move(done), url ? "not an http(s) address" : "bad address: " + error);
  if (!url->Secure() && !options.allowInsecureRemote && !IsLoopbackHost(url->host))
    return FailNow(std::move(done), "refusing plain http:// to a non-loopback host; use https://");
  asio::post(IoContext(), [url = *url, options = std::move(options), done = std::move(done)]() mutable {
    if (url.Secure())
      std::make_shared<Fetch<true>>(std::move(url), std::move(options), std::move(done))->Start();
    else
      std::make_shared<Fetch<false>>(std::move(url), std::move(options), std::move(done))->Start();
  });
}

}  // namespace engine::net
