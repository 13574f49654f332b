#pragma once
// A live map of extra query parameters. The game edits it on the main thread while the
// network thread reads a copy at every connection attempt, so a change applies to the next
// attempt (the telemetry client puts the previous socket id there).
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace engine::net {

class QueryParams {
 public:
  void Set(const std::string& key, const std::string& value);
  bool Remove(const std::string& key);
  std::optional<std::string> Get(const std::string& key) const;
  bool Contains(const std::string& key) const { return Get(key).has_value(); }
  std::size_t Size() const;
  std::map<std::string, std::string> Snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

}  // namespace engine::net
