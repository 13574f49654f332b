#pragma once
// First scene: starts the maker's SDK, waits, then switches to the play scene.
#include "engine/scene/Component.h"

namespace engine {
class Fields;
}

namespace Vantor {

class SplashScene : public engine::Component {
 public:
  float timeLoading = 3.0f;
  bool _loadingComplete = false;
  bool _initComplete = false;

  void ReadFields(const engine::Fields& f) override;
  void Start() override;
  void Update() override;
  void GameInit() { _initComplete = true; }

 private:
  engine::Routine DelayToLoading();
};

}  // namespace Vantor
