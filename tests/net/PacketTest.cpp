/*
 * Exercises the text codec for Engine.IO and Socket.IO frames with no network involved. Decoding
 * goes in layers: DecodeEngine splits off the packet type, DecodeOpen reads the opening
 * parameters, and DecodeSocket takes apart type, namespace, ack id and JSON payload. The frame
 * decoders report bad input through an empty result and an error text, whereas the argument
 * encoder's Decode throws. The last tests cover encoding and the limits put on timings that a
 * server sends.
 */
#include "engine/net/ArgsEncoder.h"
#include "engine/net/SocketIoPacket.h"

#include <gtest/gtest.h>

using namespace engine::net;
using namespace engine::net::sio;

TEST(Packet, DecodesTheServersFrames) {
  std::string err;
  // The leading 0 is the engine type for open; what follows becomes the data for DecodeOpen.
  auto open = DecodeEngine(R"(0{"sid":"Yj0","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":1000})", &err);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->type, EngineType::Open);
  auto info = DecodeOpen(open->data, &err);
  ASSERT_TRUE(info) << err;
  EXPECT_EQ(info->sid, "Yj0");
  EXPECT_EQ(info->pingInterval, 300);
  EXPECT_EQ(info->pingTimeout, 200);
  EXPECT_EQ(info->maxPayload, 1000);

  // DecodeSocket expects the engine digit to be gone already, so the event sent as 42[...] starts
  // here with 2.
  auto ev = DecodeSocket(R"(2["init_session",{"a":1}])", &err);
  ASSERT_TRUE(ev) << err;
  EXPECT_EQ(ev->type, SocketType::Event);
  EXPECT_EQ(ev->nsp, "/");
  EXPECT_FALSE(ev->ackId);
  EXPECT_EQ(ev->payload, R"(["init_session",{"a":1}])");

  // Read digit by digit: type 3 is an ack and the 1 after it is the ack id, not part of the type.
  auto ack = DecodeSocket(R"(31[{"total":1}])", &err);
  ASSERT_TRUE(ack) << err;
  EXPECT_EQ(ack->type, SocketType::Ack);
  EXPECT_EQ(ack->ackId, 1u);

  // A namespace runs from the slash to the comma. Without one the packet belongs to "/", as in the
  // event above.
  auto nsp = DecodeSocket(R"(4/admin,{"message":"Invalid namespace"})", &err);
  ASSERT_TRUE(nsp) << err;
  EXPECT_EQ(nsp->type, SocketType::ConnectError);
  EXPECT_EQ(nsp->nsp, "/admin");

  // All optional parts at once: type 2, namespace /x, ack id 12, then the argument array.
  auto withAck = DecodeSocket(R"(2/x,12["e"])", &err);
  ASSERT_TRUE(withAck) << err;
  EXPECT_EQ(withAck->nsp, "/x");
  EXPECT_EQ(withAck->ackId, 12u);
}

TEST(Packet, RejectsMalformedFrames) {
  // Engine level.
  for (const char* bad : {"", "9", "hello", "x2"}) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
    std::string err;
    EXPECT_FALSE(DecodeEngine(bad, &err)) << bad;
    EXPECT_FALSE(err.empty());
  }
  // Open packet payloads.
  for (const char* bad : {"", "{", "[]", "{}", R"({"sid":""})", R"({"sid":1})", R"({"sid":"a","pingInterval":-1})",
                          R"({"sid":"a","pingTimeout":"x"})", R"({"sid":"a","maxPayload":0})"}) {
    std::string err;
    EXPECT_FALSE(DecodeOpen(bad, &err)) << bad;
  }
  // Socket.IO level: what the official server also refuses.
  for (const char* bad : {"", "x", "7", "2", "2{\"a\":1}", "3[]", "31", "1x", "0[1]", "5[\"e\"]", "5x-[]",
                          "2/nsp", "299999999999999999999[\"e\"]"}) {
    // The last sample has an ack id of twenty nines, about 10^20, which is more than 64 bits can
    // hold.
    std::string err;
    EXPECT_FALSE(DecodeSocket(bad, &err)) << bad;
    EXPECT_FALSE(err.empty());
  }
}

TEST(Packet, JsonNestingIsBounded) {
  // Nothing closes these brackets, so the text is invalid anyway; the exact message below shows
  // that the depth limit stopped it first.
  std::string deep(100000, '[');
  std::string err;
  EXPECT_FALSE(ParseJsonLimited(deep, &err));
  EXPECT_EQ(err, "JSON nested too deeply");
  // Brackets inside strings do not count.
  EXPECT_TRUE(ParseJsonLimited(R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"["])", &err));
  EXPECT_FALSE(ParseJsonLimited("[\"\xff\"]", &err)) << "invalid UTF-8 is refused";
}

TEST(Packet, DefaultEncoderRoundTripsInOrder) {
  DefaultArgsEncoder enc;
  // This JSON type keeps insertion order. A sorting one would put "a" before "z" and change the
  // text.
  nlohmann::ordered_json obj;
  obj["z"] = 1;
  obj["a"] = nullptr;
  std::string text = enc.Encode({"log", obj});
  EXPECT_EQ(text, R"(["log",{"z":1,"a":null}])");
  // The prefix is two digits, 4 for an engine message and 2 for an event.
  EXPECT_EQ(EventFrame(text), R"(42["log",{"z":1,"a":null}])");
  auto back = enc.Decode(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].begin().key(), "z");
  EXPECT_THROW(enc.Decode("{}"), std::exception);
  EXPECT_THROW(enc.Decode("[1,"), std::exception);
  // A bad byte in a value must not make the send throw.
  EXPECT_NO_THROW(enc.Encode({std::string("bad \xff byte")}));
}

TEST(Packet, EventsEncodedInPlaceMatchTheEncodedArray) {
  // Every emit takes the in-place path; its text must be what Encode gives for the same list.
  using Json = nlohmann::ordered_json;
  Json nested;
  nested["z"] = Json::array({1, 2.5, nullptr, true});
  nested["a"] = Json::object({{"deep", "v"}});
  struct Case {
    std::string event;
    std::vector<Json> args;
  };
  // Covers an empty argument list, characters that need escaping, and invalid bytes in both the
  // event name and a value, next to valid multi-byte text.
  const Case cases[] = {
      {"log_stats", {}},
      {"log", {Json::object({{"a", "1"}, {"event", "bench"}})}},
      {"with \"quotes\" \\ and \n", {nested, "two", 3}},
      {"bad \xff byte", {std::string("also \xfe here"), "\xc3\xa9t\xc3\xa9"}},
  };
  DefaultArgsEncoder enc;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    std::vector<Json> all{c.event};
    all.insert(all.end(), c.args.begin(), c.args.end());
    // EncodeEvent appends to what the string already holds, so the frame prefix goes in first and
    // must survive.
    std::string frame = "42";
    enc.EncodeEvent(c.event, c.args, frame);
    EXPECT_EQ(frame, EventFrame(enc.Encode(all)));
  }
}

TEST(Packet, ServerChosenTimingsAreClampedIntoASaneRange) {
  // The numbers are kept as text and pasted into the JSON, so the decoder meets the largest 64-bit
  // value exactly as written. Tiny values rise to the minimum, huge ones drop to the maximum, and
  // 25000 and 20000 pass unchanged.
  struct Case {
    const char* interval;
    const char* timeout;
    int64_t wantInterval, wantTimeout;
  } cases[] = {
      {"9223372036854775807", "9223372036854775807", kMaxTimingMs, kMaxTimingMs},  // their sum overflowed
      {"1", "2", kMinTimingMs, kMinTimingMs},
      {"25000", "20000", 25000, 20000},
  };
  for (const auto& c : cases) {
    std::string err;
    std::string open = std::string(R"({"sid":"s","pingInterval":)") + c.interval + R"(,"pingTimeout":)" + c.timeout +
                       R"(,"maxPayload":1099511627776})";
    auto info = DecodeOpen(open, &err);
    ASSERT_TRUE(info) << err;
    EXPECT_EQ(info->pingInterval, c.wantInterval) << open;
    EXPECT_EQ(info->pingTimeout, c.wantTimeout) << open;
  }
}
