/*
 * Builds the TLS client settings: protocol versions below TLS 1.2 are off and the peer's
 * certificate must verify.
 */
#include "engine/net/TlsContext.h"

#include <spdlog/spdlog.h>

namespace engine::net {

std::shared_ptr<boost::asio::ssl::context> MakeClientTlsContext(const std::string& caFile) {
  namespace ssl = boost::asio::ssl;
  auto ctx = std::make_shared<ssl::context>(ssl::context::tls_client);
  ctx->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                   ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
  ctx->set_verify_mode(ssl::verify_peer);
  boost::system::error_code ec;
  // A store or CA file that fails to load is only logged; verification stays on, so certificates
  // needing its roots are rejected.
  ctx->set_default_verify_paths(ec);
  if (ec) spdlog::warn("TLS: system certificate store not available: {}", ec.message());
  if (!caFile.empty()) {
    ctx->load_verify_file(caFile, ec);
    if (ec) spdlog::error("TLS: cannot load CA file {}: {}", caFile, ec.message());
  }
  return ctx;
}

}  // namespace engine::net
