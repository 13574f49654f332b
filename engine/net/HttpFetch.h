#pragma once
// One HTTP(S) GET on the network thread, result delivered on the main thread.
// https verifies the server's certificate and host name; plain http is for loopback hosts
// only unless allowed; the whole exchange has one time-out; bodies beyond a limit fail.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace engine::net {

struct HttpResponse {
  int status = 0;        // 0 when no response arrived
  std::string body;
  std::string error;     // empty on success (any status the server answered)
  bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpOptions {
  std::chrono::milliseconds timeout{10000};
  std::size_t maxBodySize = 8 * 1024 * 1024;
  std::string caFile;  // extra trusted CA certificates (PEM)
  bool allowInsecureRemote = false;
  std::map<std::string, std::string> headers;
};

// Starts the request; `done` runs on the main thread (PumpMainThread) exactly once.
void HttpGet(const std::string& url, std::function<void(const HttpResponse&)> done, HttpOptions options = {});

}  // namespace engine::net
