#pragma once
// Names the Socket.IO event a message class travels on. A message class declares
//   static constexpr Vantor::EventIO eventIO{Events::INIT_SESSION};
// and SocketConnection reads it when sending the class or binding a handler that takes it.
#include <concepts>

namespace Vantor {

struct EventIO {
  const char* Name;
};

template <class T>
concept HasEventIO = requires {
  { T::eventIO.Name } -> std::convertible_to<const char*>;
};

}  // namespace Vantor
