#include "game/services/VantorSdk.h"

#include "engine/io/Log.h"

namespace Vantor {

void VantorSdk::Init() {
  if (initialized_) return;
  initialized_ = true;
  engine::log::Info("VantorSdk: init");
}

}  // namespace Vantor
