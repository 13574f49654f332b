#pragma once
// Shop items: hero skins and weapon variants, each unlocked by watching priceVideo videos.
#include <string>

#include "game/core/GameEnums.h"

struct ItemShopBaseData {
  int priceVideo = 0;  // rewarded videos needed to unlock
  int priceGold = 0;   // not charged by the game
  std::string iconItem;  // picture path
  std::string nameItem;
};

struct SkinShopData : ItemShopBaseData {
  SkinID id = SkinID::DEFAULT;
  std::string skin;  // material path of the hero body
};

// Weapon variants carry the prefab path of the model to put in the hero's hand.
struct HammerShopData : ItemShopBaseData {
  HammerID id = HammerID::CHUY;
  std::string model;
};

struct SwordShopData : ItemShopBaseData {
  SwordID id = SwordID::CAROT;
  std::string model;
};

struct GloveShopData : ItemShopBaseData {
  GloveID id = GloveID::BANG_GAI;
  std::string model;
};
