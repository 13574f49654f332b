/*
 * Gathers the loggers on its own object at Awake and hands each event and ad revenue report to
 * them in turn. Callers reach it through Instance, which Awake sets and OnDestroy clears.
 */
#include "game/services/VantorLogger.h"

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"

namespace Vantor {

std::string ParamsToJson(const LogParams* parameters) {
  if (!parameters) return "null";
  std::string out = "[";
  // The items level and 3 give ["level",3], and an empty list gives [].
  for (size_t i = 0; i < parameters->size(); ++i) out += (i ? "," : "") + (*parameters)[i].ToJsonText();
  return out + "]";
}

void VantorLogger::Awake() {
  Instance = this;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  // VantorLogger is not an ILogger, so the cast leaves it out of its own list. The stored pointers
  // do not own the components.
  for (auto& c : gameObject()->components())
    if (auto* l = dynamic_cast<ILogger*>(c.get())) loggers.push_back(l);
}

void VantorLogger::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void VantorLogger::Log(const std::string& eventName, const LogParams* parameters) {
  engine::log::Info("VantorLogger: eventName=" + eventName + ", params=" + ParamsToJson(parameters));
  // An error from one logger stops the event there and reaches the caller.
  for (ILogger* l : loggers) l->Log(eventName, parameters);
}

void VantorLogger::LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                                const LogParams* otherParameters) {
  for (ILogger* l : loggers) l->LogAdRevenue(source, revenue, currencyCode, otherParameters);
}

}  // namespace Vantor
