#pragma once
// JSON with members kept in declaration order, as stored records and wire messages need.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
