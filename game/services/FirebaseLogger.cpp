/*
 * Turns a flat list of alternating names and values into one JSON object for the analytics log,
 * keeping numbers as numbers.
 */
#include "game/services/FirebaseLogger.h"

#include "game/services/FirebaseManager.h"

namespace Vantor {

void FirebaseLogger::Log(const std::string& eventName, const LogParams* parameters) {
  engine::Json params = engine::Json::object();
  if (parameters && !parameters->empty() && parameters->size() % 2 == 0) {
    // The list "level", 3, "mode", "hard" becomes {"level": 3, "mode": "hard"}. A name that occurs
    // twice keeps its later value.
    for (size_t i = 0; i + 1 < parameters->size(); i += 2) {
      const LogValue& key = (*parameters)[i];
      const LogValue& value = (*parameters)[i + 1];
      std::string name = key.Text().value_or("");
      const auto& v = value.value();
      if (auto* a = std::get_if<int32_t>(&v)) params[name] = *a;
      else if (auto* b = std::get_if<int64_t>(&v)) params[name] = *b;
      else if (auto* c = std::get_if<float>(&v)) params[name] = static_cast<double>(*c);
      else if (auto* d = std::get_if<double>(&v)) params[name] = *d;
      else params[name] = value.Text().value_or("");
    }
  }
  // Odd or empty parameter lists log the bare event.
  FirebaseManager::LogEvent(eventName, params);
}

}  // namespace Vantor
