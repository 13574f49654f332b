#pragma once
// What a connection handler is told.
#include <cstdint>

namespace Vantor {

enum class ConnectionEvents : int32_t { Connected = 0, Disconnected = 1, Error = 2 };

}  // namespace Vantor
