/*
 * Pins down how addresses are split, which ones are refused, what counts as loopback and how query
 * parameters are written.
 */
#include "engine/net/Url.h"

#include <gtest/gtest.h>

using namespace engine::net;

TEST(Url, ParsesWhatTheSettingsGive) {
  // The scheme is lower-cased but the host is not, ws and http default to port 80 and wss to 443,
  // and a fragment is dropped. The Host header leaves out a default port and puts IPv6 brackets
  // back.
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    const char* port;
    const char* target;
    const char* hostHeader;
  } cases[] = {
      {"ws://127.0.0.1:8888/socket.io/", "ws", "127.0.0.1", "8888", "/socket.io/", "127.0.0.1:8888"},
      {"WSS://Example.com/socket.io/?a=1", "wss", "Example.com", "443", "/socket.io/?a=1", "Example.com"},
      {"http://localhost", "http", "localhost", "80", "/", "localhost"},
      {"https://[::1]:9443/x?y#frag", "https", "::1", "9443", "/x?y", "[::1]:9443"},
      {"ws://host?q=1", "ws", "host", "80", "/?q=1", "host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto u = ParseUrl(c.text);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme, c.scheme);
    EXPECT_EQ(u->host, c.host);
    EXPECT_EQ(u->port, c.port);
    EXPECT_EQ(u->Target(), c.target);
    EXPECT_EQ(u->HostHeader(), c.hostHeader);
  }
}

TEST(Url, RejectsMalformedAddresses) {
  // Ports run from 1 to 65535, so 0 and 65536 sit just outside.
  for (const char* bad : {"", "127.0.0.1:8888", "ftp://x/", "ws://", "ws://:80/", "ws://h:0/", "ws://h:65536/",
                          "ws://h:8x/", "ws://h:/", "ws://[::1/", "ws://[::1]x/", "ws://user:pw@h/",
                          "ws://h/a b", "ws://h/\r\nX: y"}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(ParseUrl(bad, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(Url, LoopbackHosts) {
  for (const char* h : {"localhost", "LOCALHOST", "127.0.0.1", "127.1.2.3", "::1", "[::1]"})
    EXPECT_TRUE(IsLoopbackHost(h)) << h;
  // The whole host must match, so a name that merely starts like a loopback address does not
  // count.
  for (const char* h : {"127.0.0.1.evil.com", "127.0.0", "128.0.0.1", "10.0.0.1", "example.com", "127.0.0.256",
                        "localhost.example.com", ""})
    EXPECT_FALSE(IsLoopbackHost(h)) << h;
}

TEST(Url, QueryValuesAreEncoded) {
  EXPECT_EQ(AppendQuery("EIO=4", {{"session", "a b&c=d/é"}}), "EIO=4&session=a%20b%26c%3Dd%2F%C3%A9");
  // Keys come out sorted, and an empty base adds no leading ampersand.
  EXPECT_EQ(AppendQuery("", {{"k", "v"}, {"a", ""}}), "a=&k=v");
}
