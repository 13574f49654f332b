/*
 * Three severities of console line share one switch, read again on every call, so turning it on or
 * off takes effect at once.
 */
#include "game/services/DebugCustom.h"

#include "engine/io/Log.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"

namespace Vantor {

void DebugCustom::Log(const std::string& content) {
  if (GameConfig::isEnableLog) engine::log::Info(content);
}
void DebugCustom::LogError(const std::string& content) {
  if (GameConfig::isEnableLog) engine::log::Error(content);
}
void DebugCustom::LogWarning(const std::string& content) {
  if (GameConfig::isEnableLog) engine::log::Warn(content);
}
void DebugCustom::LogWarning(const std::string& content, const engine::Object* context) {
  // The name is added only for a context that is non-null and alive; otherwise the plain text is
  // logged.
  if (GameConfig::isEnableLog)
    engine::log::Warn(content + (context && context->IsAlive() ? " (" + context->name() + ")" : ""));
}
void DebugCustom::Assert(bool condition, const std::string& message) {
  if (!condition) throw AssertionError(message);
}

}  // namespace Vantor
