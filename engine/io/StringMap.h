/*
 * Stores string pairs in a vector and finds keys by linear search, so iteration follows first
 * insertion and lookups suit small maps.
 */
#pragma once
// Text-to-text map that keeps the order it was filled in (property maps go out that way).
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class StringMap {
 public:
  using value_type = std::pair<std::string, std::string>;
  using const_iterator = std::vector<value_type>::const_iterator;
  StringMap() = default;
  StringMap(std::initializer_list<value_type> init) {
    // A repeated key keeps its first position and takes the last value.
    for (const auto& [k, v] : init) (*this)[k] = v;
  }
  // Adds an empty value for a missing key. A later insertion may reallocate the vector, so don't
  // hold the reference across one.
  std::string& operator[](const std::string& key) {
    for (auto& item : items_)
      if (item.first == key) return item.second;
    return items_.emplace_back(key, std::string()).second;
  }
  const_iterator find(const std::string& key) const {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->first == key) return it;
    return items_.end();
  }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<value_type> items_;
};

}  // namespace engine
