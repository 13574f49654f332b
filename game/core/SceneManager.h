#pragma once
// The game's scene switcher: remembers the current and previous scene names and loads scenes
// asynchronously. Its object survives scene changes so the play scene can use it.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Vantor {

class SceneManager : public engine::Component {
 public:
  static inline engine::Ref<SceneManager> INSTANCE;

  std::string oldScene = "Splash";
  std::string currentScene = "Splash";
  bool isChangeScene = false;

  void Awake() override;
  void ChangeScene(std::string scene);  // by value: callers pass our own fields
  void BackScene();
  void ReloadScene();
  engine::Routine StartChangeScene(std::string sceneName);
};

}  // namespace Vantor
