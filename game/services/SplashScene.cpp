/*
 * Starts the SDK and a timed coroutine, then changes to the Game scene on the first Update that
 * finds both flags set.
 */
#include "game/services/SplashScene.h"

#include "engine/io/Log.h"
#include "engine/scene/Prefab.h"
#include "game/core/SceneManager.h"
#include "game/services/VantorSdk.h"

namespace Vantor {

void SplashScene::ReadFields(const engine::Fields& f) { timeLoading = f.Float("timeLoading", timeLoading); }

void SplashScene::Start() {
  VantorSdk::Init();
  StartCoroutine(DelayToLoading());
  _initComplete = true;
}

engine::Routine SplashScene::DelayToLoading() {
  co_await engine::WaitForSeconds(timeLoading);
  _loadingComplete = true;
}

void SplashScene::Update() {
  if (!_loadingComplete || !_initComplete) return;
  // Cleared before the change, so further Updates of this scene do not ask for it again.
  _loadingComplete = false;
  _initComplete = false;
  engine::log::Info("splash done, loading Game");
  SceneManager::INSTANCE->ChangeScene("Game");
}

}  // namespace Vantor
