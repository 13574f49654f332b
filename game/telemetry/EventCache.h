#pragma once
// An analytics event held back until the server has given a session id.
#include <string>

#include "game/services/LogValue.h"

namespace Vantor {

struct EventCache {
  std::string eventName;
  LogParams parameters;
  EventCache(std::string name, LogParams params) : eventName(std::move(name)), parameters(std::move(params)) {}
};

}  // namespace Vantor
