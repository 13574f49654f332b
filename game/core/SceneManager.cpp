/*
 * Keeps a one-step scene history and loads scenes in a coroutine, which clears the change flag
 * once the load has finished.
 */
#include "game/core/SceneManager.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace Vantor {

void SceneManager::Awake() {
  INSTANCE = this;
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void SceneManager::ChangeScene(std::string scene) {
  isChangeScene = true;
  // Must precede the next assignment, or the name to go back to is lost.
  oldScene = currentScene;
  currentScene = scene;
  StartCoroutine(StartChangeScene(scene));
}

void SceneManager::BackScene() {
  // Equal names would only load the same scene again.
  if (oldScene == currentScene) oldScene = "Splash";
  ChangeScene(oldScene);
}

void SceneManager::ReloadScene() { StartCoroutine(StartChangeScene(currentScene)); }

engine::Routine SceneManager::StartChangeScene(std::string sceneName) {
  auto op = engine::Engine::Instance().LoadSceneAsync(sceneName);
  while (!op->isDone || op->progress < 1.f) co_await engine::WaitForFixedUpdate{};
  isChangeScene = false;
}

}  // namespace Vantor
