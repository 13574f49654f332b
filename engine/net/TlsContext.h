#pragma once
// TLS client context with verification on: the system's trusted roots, optionally an extra
// CA file (tests use a private CA), peer certificate required.
#include <boost/asio/ssl/context.hpp>

#include <memory>
#include <string>

namespace engine::net {

std::shared_ptr<boost::asio::ssl::context> MakeClientTlsContext(const std::string& caFile);

}  // namespace engine::net
