#pragma once
// Reading optional members of stored records and messages: a missing member leaves the field
// as it is, a null one empties it, and only a present value is read.
#include "engine/io/Json.h"

namespace engine {

// The member of j to read into `out`; none when it is missing (out unchanged) or null (out
// emptied to T{}).
template <class T>
const Json* MemberToRead(const Json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return nullptr;
  if (it->is_null()) {
    out = T{};
    return nullptr;
  }
  return &*it;
}

}  // namespace engine
