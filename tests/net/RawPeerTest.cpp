// The client against a scripted WebSocket peer sending malformed and hostile frames.
#include "engine/net/SocketIoClient.h"
#include "tests/net/RawPeer.h"
#include "tests/net/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace engine::net;
using testing_net::PumpFor;
using testing_net::RawPeer;
using testing_net::RawWs;
using testing_net::WaitUntil;
namespace rp_asio = testing_net::rp_asio;

namespace {

// Short retry delays, so that tests needing several connections finish within their waiting time.
SocketIoOptions FastRetry() {
  SocketIoOptions o;
  o.reconnectionDelay = std::chrono::milliseconds(30);
  o.reconnectionDelayMax = std::chrono::milliseconds(100);
  o.connectTimeout = std::chrono::milliseconds(2000);
  return o;
}

// Collects what the client reports. Its callbacks capture this, so it has to be declared before
// the client and outlive it. reasons mixes disconnect and error texts in order of arrival, and
// others counts events that must not be delivered.
struct Recorder {
  int connects = 0, disconnects = 0, errors = 0;
  std::vector<std::string> reasons;
  std::vector<SocketIoClient::Args> ok;
  int others = 0;
  void Attach(SocketIoClient& c) {
    c.On(SocketIoEvent::Connect, [this](const std::string&) { ++connects; });
    c.On(SocketIoEvent::Disconnect, [this](const std::string& r) { ++disconnects; reasons.push_back(r); });
    c.On(SocketIoEvent::Error, [this](const std::string& r) { ++errors; reasons.push_back(r); });
    c.On("ok", [this](const SocketIoClient::Args& a) { ok.push_back(a); });
    // "ev" and "x" appear in the bad frames; the other three are names reserved for the client's
    // own events.
    for (const char* e : {"ev", "x", "reconnect", "connect", "disconnect"})
      c.On(e, [this](const SocketIoClient::Args&) { ++others; });
  }
};

}  // namespace

TEST(RawPeer, MalformedFramesAreDroppedAndTheLinkStaysUsable) {
  std::atomic<bool> gotPong{false};
  RawPeer peer({[&](RawPeer& p, RawWs& ws) {
    if (!p.Handshake(ws, "S1")) return;
    // Samples for every layer: unknown engine digits, a second open packet, broken socket packets
    // and JSON, then readable packets the client must not pass on, such as one for another
    // namespace. None of them may end the link.
    const std::string junk[] = {
        "", "9", "hello", "0{\"sid\":\"again\"}", "4", "4x", "42", "42[", "42[]", "42{\"a\":1}", "42[1,\"x\"]",
        "42[\"ev\",", "42" + std::string(50000, '['), "43", "431", "45-[\"ev\"]",
        "451-[\"ev\",{\"_placeholder\":true,\"num\":0}]", "44", "41x", "42/other,[\"ev\",1]", "40{\"sid\":\"dup\"}",
        "42[\"reconnect\"]", "42[\"connect\"]", "42[\"disconnect\"]", "42[\"x\",{\"a\":" + std::string(300, '[') + "}]",
        "5", "6", "3"};
    for (const auto& f : junk) RawPeer::SendText(ws, f);
    // The explicit length is needed because the data contains a zero byte, where a plain literal
    // would be cut off.
    RawPeer::SendBinary(ws, std::string("\x04\x00\xff", 3));
    // A good event and a ping after all the junk show that both message delivery and the heartbeat
    // still work.
    RawPeer::SendText(ws, "42[\"ok\",{\"n\":1},\"two\"]");
    RawPeer::SendText(ws, "2");
    gotPong = p.ReadUntil(ws, "3");
    p.ReadUntil(ws, "never");  // hold the link until the client goes
  }});
  Recorder rec;
  SocketIoClient client(peer.Url(), FastRetry());
  rec.Attach(client);
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return rec.ok.size() == 1 && gotPong; })) << ::testing::PrintToString(rec.reasons);
  // Gives a late delivery or disconnect time to show up before the counts are checked.
  PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(rec.connects, 1);
  EXPECT_EQ(rec.disconnects, 0) << (rec.reasons.empty() ? "" : rec.reasons.back());
  EXPECT_EQ(rec.others, 0) << "malformed, foreign-namespace and reserved events are not delivered";
  // A lower bound, so the test does not fix which of the frames are reported as errors.
  EXPECT_GE(rec.errors, 15);
  ASSERT_EQ(rec.ok[0].size(), 2u);
  EXPECT_EQ(rec.ok[0][0]["n"], 1);
  EXPECT_EQ(rec.ok[0][1], "two");
  // Still the id from the handshake; neither the repeated open packet nor the repeated connect
  // ("dup") replaced it.
  EXPECT_EQ(client.Id(), "S1");
  // The upgrade request carries the protocol parameters.
  ASSERT_FALSE(peer.Targets().empty());
  EXPECT_EQ(peer.Targets()[0], "/socket.io/?EIO=4&transport=websocket");
}

TEST(RawPeer, LinkLevelViolationsEndTheLinkAndTheClientReconnects) {
  // Three connections: the first breaks the announced size limit (about 5000 bytes against 1000),
  // the second sends invalid text, the third behaves. Each handshake succeeds, hence three
  // connects and two disconnects.
  RawPeer peer({[](RawPeer& p, RawWs& ws) {
                  if (!p.Handshake(ws, "S1", 25000, 20000, /*maxPayload=*/1000)) return;
                  RawPeer::SendText(ws, "42[\"ok\",\"" + std::string(5000, 'a') + "\"]");
                  p.ReadUntil(ws, "never");
                },
                [](RawPeer& p, RawWs& ws) {
                  if (!p.Handshake(ws, "S2")) return;
                  RawPeer::SendText(ws, "42[\"ok\",\"\xff\xfe\"]");  // a text frame must be UTF-8
                  p.ReadUntil(ws, "never");
                },
                [](RawPeer& p, RawWs& ws) {
                  if (!p.Handshake(ws, "S3")) return;
                  RawPeer::SendText(ws, "42[\"ok\",\"small\"]");
                  p.ReadUntil(ws, "never");
                }});
  Recorder rec;
  SocketIoClient client(peer.Url(), FastRetry());
  rec.Attach(client);
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return rec.ok.size() == 1; }));
  EXPECT_EQ(rec.ok[0][0], "small");
  EXPECT_EQ(rec.connects, 3);
  ASSERT_EQ(rec.disconnects, 2) << ::testing::PrintToString(rec.reasons);
  EXPECT_EQ(rec.reasons[0], "frame too large");
  EXPECT_NE(rec.reasons[1].find("utf8"), std::string::npos) << rec.reasons[1];
  EXPECT_EQ(client.Id(), "S3");
}

TEST(RawPeer, AHostileServersNumbersAreClampedAndItsHugeFrameEndsOnlyItsLink) {
  RawPeer peer({[](RawPeer& p, RawWs& ws) {
                  // Timings near 2^63 and a 1 TB payload allowance, then a frame header that
                  // claims 2^40 bytes: the client must neither overflow nor try to allocate it.
                  RawPeer::SendText(ws, "0{\"sid\":\"eS1\",\"upgrades\":[],\"pingInterval\":9223372036854775807,"
                                        "\"pingTimeout\":9223372036854775807,\"maxPayload\":1099511627776}");
                  if (!p.ReadUntil(ws, "40")) return;
                  RawPeer::SendText(ws, "40{\"sid\":\"S1\"}");
                  const unsigned char header[] = {0x81, 0x7f, 0, 0, 0x01, 0, 0, 0, 0, 0};
                  boost::system::error_code ec;
                  // Goes straight to the TCP socket, because ws.write would fill in the true
                  // length. No body follows the header.
                  rp_asio::write(ws.next_layer(), rp_asio::buffer(header, sizeof header), ec);
                  p.ReadUntil(ws, "never");
                },
                [](RawPeer& p, RawWs& ws) {
                  if (!p.Handshake(ws, "S2")) return;
                  RawPeer::SendText(ws, "42[\"ok\",\"after\"]");
                  p.ReadUntil(ws, "never");
                }});
  Recorder rec;
  SocketIoClient client(peer.Url(), FastRetry());
  rec.Attach(client);
  client.Open();
  // The time limit shows that the link ended on the announced length, not after waiting for a body
  // that never comes.
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitUntil([&] { return rec.ok.size() == 1; })) << ::testing::PrintToString(rec.reasons);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the link stalled";
  ASSERT_GE(rec.disconnects, 1);
  EXPECT_EQ(rec.reasons[0], "frame too large");
  EXPECT_EQ(rec.ok[0][0], "after");
}

TEST(RawPeer, BrokenHandshakesAreRetried) {
  // Each script breaks the handshake a different way; the last one is a good server.
  auto good = [](RawPeer& p, RawWs& ws) {
    if (!p.Handshake(ws, "GOOD")) return;
    p.ReadUntil(ws, "never");
  };
  RawPeer peer({
      [](RawPeer&, RawWs& ws) { RawPeer::SendText(ws, "0{bad json"); },
      [](RawPeer&, RawWs& ws) { RawPeer::SendText(ws, "0{\"sid\":\"\"}"); },
      [](RawPeer& p, RawWs& ws) {
        // An open packet with nothing but an id is enough to get past this stage, so the refusal
        // in the next step is what fails the attempt.
        RawPeer::SendText(ws, "0{\"sid\":\"e\"}");
        p.ReadUntil(ws, "40");
        RawPeer::SendText(ws, "44{\"message\":\"not allowed\"}");
      },
      [](RawPeer& p, RawWs& ws) {
        RawPeer::SendText(ws, "0{\"sid\":\"e\"}");
        p.ReadUntil(ws, "40");
        // The connect reply is valid JSON but an array, so it carries no session id.
        RawPeer::SendText(ws, "40[\"no sid\"]");
      },
      [](RawPeer&, RawWs&) {},  // closes at once
      good,
  });
  Recorder rec;
  SocketIoClient client(peer.Url(), FastRetry());
  rec.Attach(client);
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return rec.connects == 1; }));
  EXPECT_EQ(client.Id(), "GOOD");
  // Five failed attempts plus the good one.
  EXPECT_EQ(peer.Connections(), 6);
  EXPECT_EQ(rec.disconnects, 0) << "failed attempts are errors, not disconnects";
  bool sawRefusal = false;
  for (auto& r : rec.reasons) sawRefusal |= r == "connect refused: not allowed";
  EXPECT_TRUE(sawRefusal);
}

TEST(RawPeer, MissingPingsEndTheLink) {
  RawPeer peer({[](RawPeer& p, RawWs& ws) {
    // If the timings are taken as sent, the client accepts about 200 ms of silence. Without the
    // pings the link would end about 200 ms after connecting; three of them 100 ms apart move that
    // to about 500 ms, and the 400 ms check below separates the two.
    if (!p.Handshake(ws, "S1", /*pingInterval=*/100, /*pingTimeout=*/100)) return;
    // Answered pings keep the link; then the server falls silent.
    for (int i = 0; i < 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      RawPeer::SendText(ws, "2");
      if (!p.ReadUntil(ws, "3")) return;
    }
    p.ReadUntil(ws, "never");
  }});
  Recorder rec;
  SocketIoOptions o = FastRetry();
  // Without retries the ping timeout stays the last recorded reason.
  o.reconnection = false;
  SocketIoClient client(peer.Url(), o);
  rec.Attach(client);
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return rec.connects == 1; }));
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitUntil([&] { return rec.disconnects == 1; }, std::chrono::seconds(5)));
  auto elapsed = std::chrono::steady_clock::now() - t0;
  EXPECT_EQ(rec.reasons.back(), "ping timeout");
  EXPECT_GE(elapsed, std::chrono::milliseconds(400)) << "three answered pings held the link";
}

TEST(RawPeer, AStalledLinkDropsEventsInsteadOfGrowingWithoutBound) {
  std::atomic<bool> resume{false};
  std::atomic<int> events{0};
  std::atomic<bool> sawLast{false};
  RawPeer peer({[&](RawPeer& p, RawWs& ws) {
    if (!p.Handshake(ws, "S1")) return;
    while (!resume) std::this_thread::sleep_for(std::chrono::milliseconds(5));  // not reading
    for (;;) {
      auto f = p.Read(ws);
      if (!f) return;
      // rfind with position 0 tests only the start of the string, so this asks whether the frame
      // begins with the event's prefix.
      if (f->rfind("42[\"e\"", 0) == 0) ++events;
      if (f->rfind("42[\"last\"", 0) == 0) {
        sawLast = true;
        p.ReadUntil(ws, "never");
        return;
      }
    }
  }});
  SocketIoOptions o = FastRetry();
  // 64 KiB of queue against 10000 events of 1 KiB each, roughly 10 MB, while the peer is not
  // reading.
  o.maxQueuedBytes = 64 * 1024;
  SocketIoClient client(peer.Url(), o);
  bool up = false;
  client.On(SocketIoEvent::Connect, [&](const std::string&) { up = true; });
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return up; }));
  const int sent = 10000;
  std::string payload(1024, 'x');
  for (int i = 0; i < sent; ++i) client.Emit("e", {payload});
  // The peer is still asleep here, so the backlog cannot drain.
  PumpFor(std::chrono::milliseconds(300));
  resume = true;
  // Once the peer reads again the link drains and carries new events.
  PumpFor(std::chrono::milliseconds(300));
  // Sent after the drain: its arrival shows that a link which dropped events accepts new ones
  // again.
  client.Emit("last");
  ASSERT_TRUE(WaitUntil([&] { return sawLast.load(); }));
  // Some events must get through and some must be missing. The exact number depends on how much
  // the system's socket buffers take.
  EXPECT_GT(events, 0);
  EXPECT_LT(events, sent) << "what did not fit was dropped, not queued";
}

TEST(RawPeer, ControlFramesAnsweredDuringABurstLeaveEveryEventWholeAndInOrder) {
  // Events are written synchronously while the WebSocket answers pings on its own: a pong
  // that landed inside an event's bytes would break the peer's framing.
  const int sent = 4000;
  std::atomic<int> pings{0}, pongs{0}, inOrder{0};
  std::atomic<bool> done{false};
  RawPeer peer({[&](RawPeer& p, RawWs& ws) {
    // Beast calls this only while the peer is reading, so the final ReadUntil is also what
    // collects the last pongs.
    ws.control_callback([&](testing_net::rp_ws::frame_type kind, boost::beast::string_view) {
      if (kind == testing_net::rp_ws::frame_type::pong) ++pongs;
    });
    if (!p.Handshake(ws, "S1")) return;
    // want is the next number expected. It moves only on a matching event, so the loop header has
    // no increment.
    for (int want = 0; want < sent;) {
      auto f = p.Read(ws);
      if (!f) return;
      if (f->rfind("42[\"e\"", 0) != 0) continue;
      // Comparing the whole frame catches a gap, a swap and damaged bytes alike. Returning early
      // leaves done false, and the test then prints how far it got.
      if (*f != "42[\"e\"," + std::to_string(want) + "]") return;  // out of order or torn
      inOrder = ++want;
      // Pings go out after events 50, 100 and so on up to 4000, which makes 80, the count checked
      // at the end.
      if (want % 50 == 0) {
        boost::system::error_code ec;
        ws.ping({}, ec);
        if (!ec) ++pings;
      }
    }
    done = true;
    p.ReadUntil(ws, "never");
  }});
  SocketIoClient client(peer.Url(), FastRetry());
  bool up = false;
  client.On(SocketIoEvent::Connect, [&](const std::string&) { up = true; });
  client.Open();
  ASSERT_TRUE(WaitUntil([&] { return up; }));
  for (int i = 0; i < sent; ++i) {
    client.Emit("e", {i});
    // Pauses after every 200 events so that pings can arrive between bursts of writes.
    if (i % 200 == 0) PumpFor(std::chrono::milliseconds(2));  // bursts, with pings between them
  }
  ASSERT_TRUE(WaitUntil([&] { return done.load(); })) << "events in order: " << inOrder;
  client.Emit("x");  // the pongs of the last pings have left by the time this arrives
  ASSERT_TRUE(WaitUntil([&] { return pongs.load() == pings.load(); }));
  EXPECT_EQ(pings, sent / 50);
}
