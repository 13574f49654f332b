// wss against the real server over TLS: verified when the certificate is trusted, refused
// otherwise.
#include "engine/net/SocketIoClient.h"
#include "tests/net/NodeServer.h"
#include "tests/net/TestCerts.h"
#include "tests/net/WaitUntil.h"

#include <gtest/gtest.h>

using namespace engine::net;
using testing_net::NodeServer;
using testing_net::WaitUntil;

TEST(Wss, VerifiesTheServerCertificate) {
  auto dir = testing_net::CertDir("wss-certs");
  auto served = testing_net::MakeSelfSignedCert(dir, "served");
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
