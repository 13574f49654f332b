/*
 * Runs one Socket.IO connection across two threads. Front keeps the owner's handlers and the last
 * delivered state on the main thread; Session drives the WebSocket, its timers and the handshake
 * on the network thread. Emit encodes a frame and puts it in a mutex-guarded outbox, from which
 * Drain sends or buffers it on the network thread. Incoming frames go through OnFrame and
 * OnSocketPacket, and the Deliver functions post the results to the main thread. The encoder is
 * shared under its own lock. Each connection attempt gets its own generation number, so callbacks
 * of an earlier one are ignored.
 */
#include "engine/net/SocketIoClient.h"

#include "engine/net/IoThread.h"
#include "engine/net/MainThread.h"
#include "engine/net/SocketIoPacket.h"
#include "engine/net/Url.h"
#include "engine/net/WebSocket.h"

#include <spdlog/spdlog.h>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <random>

namespace engine::net {

namespace asio = boost::asio;
using Json = nlohmann::ordered_json;

namespace {
// Room for a typical telemetry event's frame, so encoding it seldom grows the string.
constexpr std::size_t kFrameReserve = 96;
}  // namespace

// Main-thread side: subscriptions and the state last delivered. Deliveries hold it weakly, so
// once the client is gone nothing reaches its handlers.
struct SocketIoClient::Front {
  struct Named {
    int id;
    std::string event;
    std::shared_ptr<EventHandler> fn;
  };
  struct Conn {
    int id;
    SocketIoEvent kind;
    std::shared_ptr<ConnectionHandler> fn;
  };
  std::vector<Named> named;
  std::vector<Conn> conn;
  // One counter serves both lists, so an id is unique across them and Off can search both with it.
  int nextId = 1;
  bool connected = false;
  std::string id;

  // Copies the matching handlers first and runs them afterwards, because a handler may call On or
  // Off and so change the vector being walked. A handler removed during the dispatch still runs
  // for this event.
  void DispatchEvent(const std::string& event, const Args& args) {
    std::vector<std::shared_ptr<EventHandler>> fns;
    for (auto& n : named)
      if (n.event == event) fns.push_back(n.fn);
    for (auto& fn : fns) Guard("event " + event, [&] { (*fn)(args); });
  }
  void DispatchConn(SocketIoEvent kind, const std::string& reason) {
    std::vector<std::shared_ptr<ConnectionHandler>> fns;
    for (auto& c : conn)
      if (c.kind == kind) fns.push_back(c.fn);
    for (auto& fn : fns) Guard("connection handler", [&] { (*fn)(reason); });
  }
  // Keeps a throwing handler from stopping the handlers after it or unwinding into the main-thread
  // pump; the failure is only logged.
  template <class F>
  static void Guard(const std::string& what, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      spdlog::error("Socket.IO {} failed: {}", what, e.what());
    } catch (...) {
      spdlog::error("Socket.IO {} failed", what);
    }
  }
};

// Network-thread side: the protocol state machine of one client.
class SocketIoClient::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(std::string url, SocketIoOptions options, std::weak_ptr<Front> front)
      : url_(std::move(url)),
        options_(std::move(options)),
        front_(std::move(front)),
        connectTimer_(IoContext()),
        pingTimer_(IoContext()),
        retryTimer_(IoContext()),
        rng_(std::random_device{}()) {}

  // --- called from the main thread ---
  void SetEncoder(std::shared_ptr<ArgsEncoder> e) {
    std::lock_guard lock(encoderMutex_);
    encoder_ = std::move(e);
  }
  // Returns a copy of the pointer, so the caller can use the encoder outside the lock and keeps it
  // alive if SetEncoder replaces it meanwhile.
  std::shared_ptr<ArgsEncoder> GetEncoder() {
    std::lock_guard lock(encoderMutex_);
    return encoder_;
  }
  // The task holds a strong reference, so the session lives until fn has run. That is how the
  // Close posted by the client's destructor still finds a live object.
  void Post(void (Session::*fn)()) {
    asio::post(IoContext(), [self = shared_from_this(), fn] { (self.get()->*fn)(); });
  }
  // Posts a drain only when none is pending: three emits before the network thread wakes add three
  // frames but one task. Flag and outbox change under the same lock, so no frame is left without a
  // drain.
  void Enqueue(std::string frame) {
    bool post = false;
    {
      std::lock_guard lock(outboxMutex_);
      outbox_.push_back(std::move(frame));
      post = !drainPosted_;
      drainPosted_ = true;
    }
    if (post) Post(&Session::Drain);
  }

  // --- network thread ---
  void Open() {
    userClosed_ = false;
    // A running attempt, a live link or a pending retry is left alone; only Idle and Closed start
    // afresh.
    if (state_ != State::Idle && state_ != State::Closed) return;
    attempts_ = 0;
    StartAttempt();
  }

  // The disconnect packet is sent while ws_ still exists, since EndTransport resets it. Closing an
  // attempt that has not connected reports nothing. Buffered frames are discarded, but frames
  // drained after this are buffered again and go out if Open later connects.
  void Close() {
    userClosed_ = true;
    bool wasConnected = state_ == State::Connected;
    if (wasConnected) ws_->Send(std::string(sio::kDisconnect));
    EndTransport();
    buffer_.clear();
    state_ = State::Closed;
    if (wasConnected) DeliverDisconnect("io client disconnect");
  }

 private:
  // A successful attempt passes Connecting (transport starting), AwaitOpen (Engine.IO open packet
  // due), AwaitConnect (namespace connect sent) and Connected. Waiting is the pause before a
  // retry; Closed lasts until Open is called.
  enum class State { Idle, Connecting, AwaitOpen, AwaitConnect, Connected, Waiting, Closed };

  void StartAttempt() {
    std::string error;
    auto url = ParseUrl(url_, &error);
    if (!url) return GiveUp("bad server address: " + error);
    if (url->scheme == "http") url->scheme = "ws";
    if (url->scheme == "https") url->scheme = "wss";
    if (!url->Secure() && !options_.allowInsecureRemote && !IsLoopbackHost(url->host)) {
      spdlog::warn("Socket.IO: refusing plain ws:// to {}; use wss:// (or allow it in the settings)", url->host);
      return GiveUp("refusing plain ws:// to a non-loopback host; use wss://");
    }
    if (url->path == "/") url->path = "/socket.io/";
    std::map<std::string, std::string> extra;
    if (options_.query) extra = options_.query->Snapshot();
    // The protocol's own two parameters are taken out of the owner's map and appended last, so the
    // map cannot change them. With x=1 in the map and no query in the address the result is
    // x=1&EIO=4&transport=websocket.
    extra.erase("EIO");
    extra.erase("transport");
    url->query = AppendQuery(url->query, extra);
    url->query = AppendQuery(url->query, {{"EIO", "4"}, {"transport", "websocket"}});

    state_ = State::Connecting;
    // Callbacks capture this number and a weak pointer: they neither keep the session alive nor
    // act for it once the number has moved on.
    int gen = ++generation_;
    std::weak_ptr<Session> weak = weak_from_this();
    WebSocketOptions wsOptions;
    wsOptions.connectTimeout = options_.connectTimeout;
    wsOptions.maxMessageSize = options_.maxMessageSize;
    wsOptions.caFile = options_.caFile;
    WebSocketHandlers h;
    h.onOpen = [weak, gen] {
      if (auto s = weak.lock(); s && s->generation_ == gen) s->state_ = State::AwaitOpen;
    };
    h.onMessage = [weak, gen](std::string&& msg, bool binary) {
      if (auto s = weak.lock(); s && s->generation_ == gen) s->OnFrame(msg, binary);
    };
    h.onClose = [weak, gen](const std::string& reason) {
      if (auto s = weak.lock(); s && s->generation_ == gen) s->Drop(reason);
    };
    ws_ = MakeWebSocket(IoContext(), url->Secure(), wsOptions, std::move(h));
    connectTimer_.expires_after(options_.connectTimeout);
    connectTimer_.async_wait([weak, gen](boost::system::error_code ec) {
      auto s = weak.lock();
      // The state is checked too, because an expiry already queued when OnConnected cancels the
      // timer still arrives without an error code.
      if (!ec && s && s->generation_ == gen && s->state_ != State::Connected) s->Drop("connect timed out");
    });
    ws_->Start(*url);
  }

  void OnFrame(const std::string& msg, bool binary) {
    if (binary) return ProtocolError("binary frames are not supported");
    std::string error;
    auto ep = sio::DecodeEngine(msg, &error);
    if (!ep) return ProtocolError(error);
    switch (ep->type) {
      case sio::EngineType::Open: {
        if (state_ != State::AwaitOpen) return ProtocolError("unexpected open packet");
        auto info = sio::DecodeOpen(ep->data, &error);
        if (!info) return Drop("bad open packet: " + error);
        // The longest silence allowed: an interval of 25000 ms and a timeout of 20000 ms give
        // 45000 ms. DecodeOpen limits each part to 600000 ms, so the sum cannot overflow.
        pingDeadline_ = std::chrono::milliseconds(info->pingInterval + info->pingTimeout);
        // The announced size replaces the initial limit but cannot pass the owner's cap: 100000000
        // bytes announced against the default cap gives 16777216.
        ws_->SetMaxMessageSize(std::min(static_cast<std::size_t>(info->maxPayload), options_.maxMessageSizeCap));
        state_ = State::AwaitConnect;
        ws_->Send(std::string(sio::kConnect));
        ArmPingWatchdog();
        return;
      }
      case sio::EngineType::Close:
        return Drop("transport closed by server");
      case sio::EngineType::Ping:
        if (state_ != State::AwaitConnect && state_ != State::Connected) return ProtocolError("ping before open");
        ws_->Send(std::string(sio::kPong));
        ArmPingWatchdog();
        return;
      case sio::EngineType::Message:
        return OnSocketPacket(ep->data);
      default:
        return;  // pong, upgrade and noop mean nothing on a WebSocket-only link
    }
  }

  void OnSocketPacket(std::string_view data) {
    std::string error;
    auto p = sio::DecodeSocket(data, &error);
    if (!p) return ProtocolError(error);
    if (p->nsp != "/") return;  // other namespaces are not ours
    switch (p->type) {
      case sio::SocketType::Connect: {
        if (state_ != State::AwaitConnect) return ProtocolError("unexpected namespace connect");
        auto j = sio::ParseJsonLimited(p->payload, &error, 4);
        if (!j || !j->is_object() || !j->contains("sid") || !(*j)["sid"].is_string())
          return Drop("bad connect packet");
        OnConnected((*j)["sid"].get<std::string>());
        return;
      }
      case sio::SocketType::ConnectError: {
        if (state_ != State::AwaitConnect) return ProtocolError("unexpected connect error");
        std::string message = "connect refused";
        if (auto j = sio::ParseJsonLimited(p->payload, &error, 8); j && j->is_object() && j->contains("message") &&
                                                                   (*j)["message"].is_string())
          message += ": " + (*j)["message"].get<std::string>();
        return Drop(message);
      }
      case sio::SocketType::Disconnect:
        return Drop("io server disconnect");
      case sio::SocketType::Event: {
        if (state_ != State::Connected) return ProtocolError("event before connect");
        auto encoder = GetEncoder();
        Args args;
        try {
          // Decoding may throw on what the peer sent; caught here, it costs one event and not the
          // network thread.
          args = encoder->Decode(p->payload);
        } catch (const std::exception& e) {
          return ProtocolError(std::string("bad event arguments: ") + e.what());
        }
        if (args.empty() || !args.front().is_string()) return ProtocolError("event without a name");
        std::string name = args.front().get<std::string>();
        // The client's own signals cannot be forged by the peer.
        if (name == "connect" || name == "disconnect" || name == "connect_error" || name == "reconnect")
          return ProtocolError("reserved event name from server: " + name);
        args.erase(args.begin());
        return DeliverEvent(std::move(name), std::move(args));
      }
      case sio::SocketType::Ack:
        return;  // this client asks for no acknowledgements
      default:
        return ProtocolError("binary packets are not supported");
    }
  }

  // The count is saved before the reset because the main-thread task needs it: 0 for a first
  // connection, 2 when the second retry succeeded. Buffered frames go out here, before a later
  // Drain can send newer ones, which keeps emit order.
  void OnConnected(std::string sid) {
    state_ = State::Connected;
    connectTimer_.cancel();
    int attemptsTaken = attempts_;
    attempts_ = 0;
    while (!buffer_.empty()) {
      ws_->Send(std::move(buffer_.front()));
      buffer_.pop_front();
    }
    auto front = front_;
    PostToMainThread([front, sid, attemptsTaken] {
      auto f = front.lock();
      if (!f) return;
      // Set before the handlers run, so they already see Connected() true and the new Id().
      f->connected = true;
      f->id = sid;
      f->DispatchConn(SocketIoEvent::Connect, "");
      if (attemptsTaken > 0) f->DispatchEvent("reconnect", Args{Json(attemptsTaken)});
    });
  }

  // Moves the outbox to the link, or to buffer_ while not connected. The limits drop different
  // ends: a stalled link loses the newest frames, a full buffer the oldest. With a limit of 10000,
  // frame 10001 pushes out frame 1.
  void Drain() {
    // The two vectors trade places and keep their capacity: no allocation per burst.
    auto& batch = drainBatch_;
    {
      // Only the swap is done under the lock, so Emit does not wait for the sends. Clearing the
      // flag in the same step makes a frame added later post a new drain.
      std::lock_guard lock(outboxMutex_);
      batch.swap(outbox_);
      drainPosted_ = false;
    }
    for (auto& frame : batch) {
      if (state_ == State::Connected) {
        // A server that stops reading must not make us hold every later event in memory.
        if (ws_->QueuedBytes() + frame.size() > options_.maxQueuedBytes) {
          if (!overflowWarned_) spdlog::warn("Socket.IO: link not draining; dropping events");
          overflowWarned_ = true;
          continue;
        }
        ws_->Send(std::move(frame));
        continue;
      }
      if (buffer_.size() >= options_.maxBufferedPackets) {
        buffer_.pop_front();
        if (!overflowWarned_) spdlog::warn("Socket.IO: send buffer full while disconnected; dropping oldest");
        overflowWarned_ = true;
      }
      buffer_.push_back(std::move(frame));
    }
    batch.clear();
    if (state_ == State::Connected && ws_->QueuedBytes() == 0) overflowWarned_ = false;
  }

  // Called after the open packet and after each ping. expires_after cancels the pending wait,
  // which then completes with an error code and is ignored; silence for the whole deadline drops
  // the link.
  void ArmPingWatchdog() {
    pingTimer_.expires_after(pingDeadline_);
    std::weak_ptr<Session> weak = weak_from_this();
    int gen = generation_;
    pingTimer_.async_wait([weak, gen](boost::system::error_code ec) {
      auto s = weak.lock();
      if (!ec && s && s->generation_ == gen) s->Drop("ping timeout");
    });
  }

  // The link (or the attempt) is over: report it and retry unless closed by the owner.
  void Drop(const std::string& reason) {
    // Read before the state is overwritten: a lost connection is reported as a disconnect, a
    // failed attempt as an error.
    bool wasConnected = state_ == State::Connected;
    EndTransport();
    if (wasConnected) DeliverDisconnect(reason);
    else DeliverError(reason);
    if (userClosed_ || !options_.reconnection) {
      state_ = State::Closed;
      return;
    }
    ScheduleRetry();
  }

  // Used where another attempt with the same address and options would fail the same way, so no
  // retry is scheduled. Open can still start again from Closed.
  void GiveUp(const std::string& reason) {
    EndTransport();
    state_ = State::Closed;
    DeliverError(reason);
  }

  // The number goes up before ws_->Close(), so a close callback triggered by that call cannot come
  // back into Drop.
  void EndTransport() {
    ++generation_;  // late callbacks of the old connection are ignored from now on
    connectTimer_.cancel();
    pingTimer_.cancel();
    retryTimer_.cancel();
    if (ws_) ws_->Close();
    ws_.reset();
  }

  // The delay doubles per attempt, is spread by the random factor and then capped. With the
  // defaults (1000 ms, factor 0.5, cap 5000 ms) the first retry waits 500 to 1500 ms, the second
  // 1000 to 3000 ms, the third 2000 to 5000 ms, and from the fifth on 5000 ms.
  void ScheduleRetry() {
    state_ = State::Waiting;
    ++attempts_;
    double base = static_cast<double>(options_.reconnectionDelay.count()) *
                  std::pow(2.0, std::min(attempts_ - 1, 30));
    double jitter = std::uniform_real_distribution<double>(-1.0, 1.0)(rng_) * options_.randomizationFactor;
    double delay = std::min(base * (1.0 + jitter), static_cast<double>(options_.reconnectionDelayMax.count()));
    // A randomization factor above 1 can make the delay negative; it then becomes 0.
    retryTimer_.expires_after(std::chrono::milliseconds(static_cast<int64_t>(std::max(0.0, delay))));
    std::weak_ptr<Session> weak = weak_from_this();
    int gen = generation_;
    retryTimer_.async_wait([weak, gen](boost::system::error_code ec) {
      auto s = weak.lock();
      if (!ec && s && s->generation_ == gen && s->state_ == State::Waiting && !s->userClosed_) s->StartAttempt();
    });
  }

  // Reports only: state, timers and link stay as they are, so one bad frame does not cost the
  // connection.
  void ProtocolError(const std::string& what) { DeliverError("protocol error: " + what); }

  void DeliverDisconnect(const std::string& reason) {
    auto front = front_;
    PostToMainThread([front, reason] {
      if (auto f = front.lock()) {
        f->connected = false;
        f->DispatchConn(SocketIoEvent::Disconnect, reason);
      }
    });
  }
  void DeliverError(const std::string& reason) {
    auto front = front_;
    PostToMainThread([front, reason] {
      if (auto f = front.lock()) f->DispatchConn(SocketIoEvent::Error, reason);
    });
  }
  void DeliverEvent(std::string name, Args args) {
    auto front = front_;
    PostToMainThread([front, name = std::move(name), args = std::move(args)] {
      if (auto f = front.lock()) f->DispatchEvent(name, args);
    });
  }

  std::string url_;
  SocketIoOptions options_;
  std::weak_ptr<Front> front_;
  std::mutex encoderMutex_;
  std::shared_ptr<ArgsEncoder> encoder_ = std::make_shared<DefaultArgsEncoder>();
  std::mutex outboxMutex_;
  std::vector<std::string> outbox_;
  bool drainPosted_ = false;
  std::vector<std::string> drainBatch_;  // network thread only

  State state_ = State::Idle;
  bool userClosed_ = false;
  int generation_ = 0;
  int attempts_ = 0;
  bool overflowWarned_ = false;
  std::shared_ptr<WebSocketConnection> ws_;
  std::deque<std::string> buffer_;
  std::chrono::milliseconds pingDeadline_{45000};
  asio::steady_timer connectTimer_, pingTimer_, retryTimer_;
  std::mt19937 rng_;
};

SocketIoClient::SocketIoClient(std::string url, SocketIoOptions options)
    : url_(std::move(url)), options_(std::move(options)), front_(std::make_shared<Front>()) {
  // Reads the members because the parameters have been moved from. The session must be owned by a
  // shared_ptr, since it calls shared_from_this.
  session_ = std::make_shared<Session>(url_, options_, front_);
}

// Front goes first, so tasks already posted to the main thread find their weak pointer expired,
// and the disconnect from the posted Close reaches no handler.
SocketIoClient::~SocketIoClient() {
  front_.reset();
  session_->Post(&Session::Close);
}

void SocketIoClient::SetEncoder(std::shared_ptr<ArgsEncoder> encoder) {
  // The session uses its encoder without a null check, both in Emit and when an event arrives.
  if (!encoder) encoder = std::make_shared<DefaultArgsEncoder>();
  session_->SetEncoder(std::move(encoder));
}

std::shared_ptr<ArgsEncoder> SocketIoClient::Encoder() const { return session_->GetEncoder(); }

void SocketIoClient::Open() { session_->Post(&Session::Open); }
void SocketIoClient::Close() { session_->Post(&Session::Close); }

bool SocketIoClient::Connected() const { return front_->connected; }
const std::string& SocketIoClient::Id() const { return front_->id; }

int SocketIoClient::On(const std::string& event, EventHandler handler) {
  int id = front_->nextId++;
  front_->named.push_back({id, event, std::make_shared<EventHandler>(std::move(handler))});
  return id;
}

int SocketIoClient::On(SocketIoEvent kind, ConnectionHandler handler) {
  int id = front_->nextId++;
  front_->conn.push_back({id, kind, std::make_shared<ConnectionHandler>(std::move(handler))});
  return id;
}

void SocketIoClient::Off(int subscription) {
  std::erase_if(front_->named, [&](const auto& n) { return n.id == subscription; });
  std::erase_if(front_->conn, [&](const auto& c) { return c.id == subscription; });
}

// Encoding happens on the calling thread, so an event that cannot be encoded is logged and dropped
// before anything is queued. The caller gets no result either way.
void SocketIoClient::Emit(const std::string& event, Args args) {
  // The frame is "42" and the argument array, encoded straight into it.
  std::string frame;
  frame.reserve(kFrameReserve);
  frame += sio::kEventPrefix;
  try {
    session_->GetEncoder()->EncodeEvent(event, args, frame);
  } catch (const std::exception& e) {
    spdlog::error("Socket.IO: cannot encode event {}: {}", event, e.what());
    return;
  }
  session_->Enqueue(std::move(frame));
}

}  // namespace engine::net
