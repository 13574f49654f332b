#pragma once
// The video badges of a screen: every object named "goAds" below it.
#include <vector>

#include "engine/scene/GameObject.h"

std::vector<engine::GameObject*> FindAdBadges(engine::Component* owner);
