#pragma once
// Network addresses as the game's settings give them: ws, wss, http or https URLs.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

struct Url {
  std::string scheme;  // lower case: "ws", "wss", "http" or "https"
  std::string host;    // without brackets for IPv6
  std::string port;    // always set (the scheme's default when the URL has none)
  std::string path;    // starts with "/"
  std::string query;   // without the "?"; may be empty

  bool Secure() const { return scheme == "wss" || scheme == "https"; }
  // "host" or "host:port" as the Host header wants it (default ports left out).
  std::string HostHeader() const;
  // Path plus query, the request target.
  std::string Target() const;
};

// Parses an absolute URL; nullopt (and a reason in *error) for anything malformed, including
// spaces or control characters that could end up in a request line.
std::optional<Url> ParseUrl(std::string_view text, std::string* error = nullptr);

// "localhost", 127.0.0.0/8 and ::1: hosts a plain connection may reach without exposing
// traffic to the network.
bool IsLoopbackHost(std::string_view host);

// Percent-encodes everything except the unreserved characters of RFC 3986.
std::string UrlEncode(std::string_view text);

// Appends key=value pairs (encoded) to a query string.
std::string AppendQuery(std::string query, const std::map<std::string, std::string>& params);

}  // namespace engine::net
