/*
 * Walks the owner's tree depth first, the owner's own object included, pushing children in reverse
 * so that the matches come out in hierarchy order.
 */
#include "game/ui/AdBadges.h"

std::vector<engine::GameObject*> FindAdBadges(engine::Component* owner) {
  std::vector<engine::GameObject*> out;
  std::vector<engine::Transform*> stack{owner->transform()};
  while (!stack.empty()) {
    auto* t = stack.back();
    stack.pop_back();
    if (t->gameObject()->name() == "goAds") out.push_back(t->gameObject());
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  return out;
}
