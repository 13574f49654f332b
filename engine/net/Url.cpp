/*
 * Splits a server address into scheme, host, port, path and query and builds request parts back
 * from them. ParseUrl rejects bad input with an error text and fills in a default port and path,
 * so HostHeader and Target need no checks of their own. IsLoopbackHost lets the caller decide
 * whether plain ws is acceptable, and AppendQuery adds percent-encoded parameters.
 */
#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>

namespace engine::net {
namespace {
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

// ParseUrl stores an IPv6 host without brackets, so they are put back here. The port is left out
// when it is the scheme's default: wss with 443 gives just the host, wss with 8443 gives
// host:8443.
std::string Url::HostHeader() const {
  std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  bool defaultPort = (Secure() && port == "443") || (!Secure() && port == "80");
  return defaultPort ? h : h + ":" + port;
}

std::string Url::Target() const { return query.empty() ? path : path + "?" + query; }

std::optional<Url> ParseUrl(std::string_view text, std::string* error) {
  // A carriage return or line feed would otherwise pass into the host, path and query that
  // HostHeader and Target return.
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7f) {
      Fail(error, "URL contains spaces or control characters");
      return std::nullopt;
    }
  }
  auto sep = text.find("://");
  if (sep == std::string_view::npos) {
    Fail(error, "URL has no scheme");
    return std::nullopt;
  }
  Url url;
  url.scheme = Lower(text.substr(0, sep));
  if (url.scheme != "ws" && url.scheme != "wss" && url.scheme != "http" && url.scheme != "https") {
    Fail(error, "URL scheme must be ws, wss, http or https");
    return std::nullopt;
  }
  std::string_view rest = text.substr(sep + 3);
  if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  auto authEnd = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, authEnd);
  // substr(npos) would throw, so an address without path or query gets an empty tail.
  std::string_view tail = authEnd == std::string_view::npos ? std::string_view{} : rest.substr(authEnd);
  if (authority.find('@') != std::string_view::npos) {
    Fail(error, "URL must not carry user credentials");
    return std::nullopt;
  }
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) {
      Fail(error, "URL has an unclosed IPv6 address");
      return std::nullopt;
    }
    url.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        Fail(error, "URL has garbage after the IPv6 address");
        return std::nullopt;
      }
      portText = after.substr(1);
      if (portText.empty()) {
        Fail(error, "URL has an empty port");
        return std::nullopt;
      }
    }
  } else {
    auto colon = authority.rfind(':');
    url.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) {
        Fail(error, "URL has an empty port");
        return std::nullopt;
      }
    }
  }
  if (url.host.empty()) {
    Fail(error, "URL has no host");
    return std::nullopt;
  }
  if (!portText.empty()) {
    // The digit and length tests come first, so stoi sees at most 99999 and cannot throw.
    if (!AllDigits(portText) || portText.size() > 5 || std::stoi(std::string(portText)) < 1 ||
        std::stoi(std::string(portText)) > 65535) {
      Fail(error, "URL port must be a number from 1 to 65535");
      return std::nullopt;
    }
    url.port = std::string(portText);
  } else {
    url.port = url.Secure() ? "443" : "80";
  }
  auto q = tail.find('?');
  url.path = std::string(tail.substr(0, q));
  if (url.path.empty()) url.path = "/";
  if (q != std::string_view::npos) url.query = std::string(tail.substr(q + 1));
  return url;
}

bool IsLoopbackHost(std::string_view host) {
  std::string h = Lower(host);
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  if (h == "localhost" || h == "::1" || h == "0:0:0:0:0:0:0:1") return true;
  // 127.0.0.0/8 in dotted-quad form only; names that merely start with "127." are not.
  if (h.rfind("127.", 0) != 0) return false;
  int parts = 0;
  std::size_t start = 0;
  while (start <= h.size()) {
    auto dot = h.find('.', start);
    std::string_view part = std::string_view(h).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!AllDigits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
    ++parts;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

std::string UrlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // unsigned char keeps c >> 4 between 0 and 15 for bytes above 0x7f. A space, 0x20, becomes %20.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Existing query text is kept as it is; only the added pairs are encoded, in key order. q=1 with a
// set to "x y" gives q=1&a=x%20y.
std::string AppendQuery(std::string query, const std::map<std::string, std::string>& params) {
  for (const auto& [k, v] : params) {
    if (!query.empty()) query += '&';
    query += UrlEncode(k) + "=" + UrlEncode(v);
  }
  return query;
}

}  // namespace engine::net
