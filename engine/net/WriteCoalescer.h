#pragma once
// A stream layer under the WebSocket that gathers the frames written while a write is on the
// wire and sends them in one write when it completes. A burst of small messages (telemetry
// events) then costs a few system calls and TCP segments instead of one per message, and the
// peer reads them in large chunks. A synchronous write (the connection's messages) copies and
// returns at once; an asynchronous one (the WebSocket's own control frames) copies when it
// starts and completes on the next turn. Copying when it starts matters: over TLS the bytes
// handed down live in the TLS layer's one output buffer, which the next message's write fills
// again. What waits is counted by Waiting() and bounded by the client above (its
// `maxQueuedBytes`). Teardown waits until everything written has gone out. Private to
// engine/net.
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include <memory>
#include <string>
#include <utility>

namespace engine::net::ws_detail {

template <class Next>
class WriteCoalescer {
 public:
  using executor_type = typename Next::executor_type;
  using next_layer_type = Next;
  static constexpr std::size_t kGather = 64 * 1024;

  template <class... Args>
  explicit WriteCoalescer(Args&&... args)
      : next_(std::forward<Args>(args)...), drained_(next_.get_executor()), s_(std::make_shared<State>()) {}
  // A write still on the wire finds the state, not this object, when it completes.
  ~WriteCoalescer() { s_->gone = true; }
  WriteCoalescer(const WriteCoalescer&) = delete;
  WriteCoalescer& operator=(const WriteCoalescer&) = delete;

  executor_type get_executor() noexcept { return next_.get_executor(); }
  Next& next_layer() noexcept { return next_; }
  const Next& next_layer() const noexcept { return next_; }
  // What a TLS layer above asks for: the socket.
  using lowest_layer_type = typename Next::socket_type;
  lowest_layer_type& lowest_layer() noexcept { return next_.socket(); }
  const lowest_layer_type& lowest_layer() const noexcept { return next_.socket(); }
  // Bytes accepted from the writer that the socket has not taken yet.
  std::size_t Waiting() const { return s_->pending.size() + s_->inFlight.size(); }

  template <class Buffers, class Handler>
  auto async_read_some(const Buffers& buffers, Handler&& handler) {
    return next_.async_read_some(buffers, std::forward<Handler>(handler));
  }

  // The connection writes its messages synchronously: the bytes are copied to go out with the
  // next gathered write, and the call never blocks (what waits is bounded above, by the
  // client's `maxQueuedBytes`, which counts Waiting()). A burst then costs no asynchronous
  // operation per message.
  template <class Buffers>
  std::size_t write_some(const Buffers& buffers, boost::beast::error_code& ec) {
    if (s_->error) {
      ec = s_->error;
      return 0;
    }
    ec = {};
    return Accept(buffers);
  }
  template <class Buffers>
  std::size_t write_some(const Buffers& buffers) {
    boost::beast::error_code ec;
    const std::size_t n = write_some(buffers, ec);
    if (ec) throw boost::system::system_error(ec);
    return n;
  }
  // Reads are asynchronous only; a synchronous one (a TLS write that wants the peer's answer
  // first: renegotiation) fails instead of blocking the network thread, and the link ends.
  template <class Buffers>
  std::size_t read_some(const Buffers&, boost::beast::error_code& ec) {
    ec = boost::asio::error::would_block;
    return 0;
  }
  template <class Buffers>
  std::size_t read_some(const Buffers& buffers) {
    boost::beast::error_code ec;
    read_some(buffers, ec);
    throw boost::system::system_error(ec);
  }

  template <class Buffers, class Handler>
  auto async_write_some(const Buffers& buffers, Handler&& handler) {
    return boost::asio::async_initiate<Handler, void(boost::beast::error_code, std::size_t)>(
        [this](auto h, const Buffers& b) {
          if (s_->error) return Complete(std::move(h), s_->error, 0);
          Complete(std::move(h), {}, Accept(b));
        },
        handler, buffers);
  }

  // Calls fn (on the stream's executor) once everything written has gone to the socket.
  template <class Fn>
  void WhenDrained(Fn fn) {
    if (!Busy()) {
      boost::asio::post(get_executor(), std::move(fn));
      return;
    }
    drained_.expires_at(boost::asio::steady_timer::time_point::max());
    drained_.async_wait([this, s = s_, fn = std::move(fn)](boost::beast::error_code) mutable {
      if (s->gone) return;
      if (Busy()) return WhenDrained(std::move(fn));
      fn();
    });
  }

 private:
  struct State {
    std::string pending, inFlight;
    std::size_t seen = 0;  // pending bytes at the last turn of Gather
    bool flushing = false, scheduled = false, gone = false;
    boost::beast::error_code error;
  };

  // Copies the bytes behind what waits and makes sure a gathered write will take them.
  template <class Buffers>
  std::size_t Accept(const Buffers& b) {
    const std::size_t n = boost::asio::buffer_size(b);
    auto& pending = s_->pending;
    const std::size_t at = pending.size();
    pending.resize(at + n);
    boost::asio::buffer_copy(boost::asio::buffer(pending.data() + at, n), b);
    if (!s_->flushing && !s_->scheduled) {
      s_->seen = 0;
      Gather();
    }
    return n;
  }

  template <class H>
  void Complete(H h, boost::beast::error_code ec, std::size_t n) {
    boost::asio::post(get_executor(), boost::beast::bind_front_handler(std::move(h), ec, n));
  }

  // Sends what waits, unless a write is on the wire (its completion gathers the rest).
  void Flush() {
    auto& s = *s_;
    if (s.flushing || s.scheduled || s.pending.empty()) return;
    s.flushing = true;
    s.inFlight.swap(s.pending);
    s.pending.clear();
    boost::asio::async_write(next_, boost::asio::buffer(s.inFlight),
                             [this, keep = s_](boost::beast::error_code ec, std::size_t) {
                               if (keep->gone) return;
                               keep->flushing = false;
                               keep->inFlight.clear();
                               if (ec) {
                                 keep->error = ec;
                                 keep->pending.clear();
                               } else if (!keep->pending.empty()) {
                                 keep->seen = 0;
                                 Gather();
                               }
                               if (!Busy()) drained_.cancel();
                             });
  }

  // The writer hands over one frame per turn of the event loop: while it keeps adding, wait
  // a turn more (up to kGather bytes), so one write carries the whole burst.
  void Gather() {
    s_->scheduled = true;
    boost::asio::post(get_executor(), [this, keep = s_] {
      if (keep->gone) return;
      auto& s = *keep;
      if (s.pending.size() > s.seen && s.pending.size() < kGather && !s.error) {
        s.seen = s.pending.size();
        return Gather();
      }
      s.scheduled = false;
      if (s.error) s.pending.clear();
      Flush();
      if (!Busy()) drained_.cancel();
    });
  }

  bool Busy() const { return s_->flushing || s_->scheduled || !s_->pending.empty(); }

  Next next_;
  boost::asio::steady_timer drained_;
  std::shared_ptr<State> s_;
};

// The WebSocket's closing handshake ends with a teardown of the layer below: first let the
// frames written before it (the close frame among them) reach the socket.
template <class Next, class Handler>
void async_teardown(boost::beast::role_type role, WriteCoalescer<Next>& s, Handler&& handler) {
  s.WhenDrained([role, &s, h = std::forward<Handler>(handler)]() mutable {
    using boost::beast::websocket::async_teardown;
    async_teardown(role, s.next_layer(), std::move(h));
  });
}

template <class Next>
void teardown(boost::beast::role_type role, WriteCoalescer<Next>& s, boost::beast::error_code& ec) {
  using boost::beast::websocket::teardown;
  teardown(role, s.next_layer(), ec);
}

}  // namespace engine::net::ws_detail
