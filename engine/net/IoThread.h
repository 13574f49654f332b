#pragma once
// The one network worker thread. All sockets, timers and resolvers of engine/net run on its
// io_context, so network state needs no locks as long as it is touched only from there.
#include <boost/asio/io_context.hpp>

namespace engine::net {

// The shared io_context; its thread starts on first use and stops at process exit.
boost::asio::io_context& IoContext();

// True when called from the network thread.
bool OnIoThread();

}  // namespace engine::net
