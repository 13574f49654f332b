/*
 * Guards a set of string pairs with one mutex, which each method holds for its whole body. Reads
 * return copies, so callers never hold a reference into values_ that another thread could change
 * or erase.
 */
#include "engine/net/QueryParams.h"

namespace engine::net {

void QueryParams::Set(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
}

bool QueryParams::Remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  return values_.erase(key) > 0;
}

std::optional<std::string> QueryParams::Get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::size_t QueryParams::Size() const {
  std::lock_guard lock(mutex_);
  return values_.size();
}

std::map<std::string, std::string> QueryParams::Snapshot() const {
  std::lock_guard lock(mutex_);
  return values_;
}

}  // namespace engine::net
