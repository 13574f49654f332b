#pragma once
// The game's switchable console logger: lines only while GameConfig::isEnableLog is on;
// assertions raise whatever the switch.
#include <stdexcept>
#include <string>

#include "engine/scene/Object.h"

namespace Vantor {

class DebugCustom {
 public:
  static void Log(const std::string& content);
  static void LogError(const std::string& content);
  static void LogWarning(const std::string& content);
  static void LogWarning(const std::string& content, const engine::Object* context);
  static void Assert(bool condition, const std::string& message = "Assertion failed");
};

}  // namespace Vantor
