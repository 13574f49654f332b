#pragma once
// The shop: hero skins, hammers, swords and gloves on four tabs, each item unlocked by a
// number of rewarded videos, with a live 3D preview of the hero wearing the equipped or the
// inspected item.
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEnums.h"
#include "game/core/ShopData.h"
#include "game/ui/BaseUI.h"

class UIShopSkin;

class ElementShop : public engine::Component {
 public:
  engine::ui::Button* btWatchVideo = nullptr;
  engine::ui::Image* iconItem = nullptr;
  engine::ui::Text* txtPrice = nullptr;
  engine::GameObject* objChose = nullptr;
  engine::ui::Button* btChose = nullptr;
  TypeShop typeCurrent = TypeShop::SKIN;
  int id = 0;
  bool isOwenr = false;
  int quantityCurrent = 0;
  int quantityRequest = 0;
  bool isChose = false;
  UIShopSkin* shopController = nullptr;

  void Init(UIShopSkin* shop);
  // skinMaterial: the body material of a skin (its colour tints the icon when it has no picture).
  void SetData(const ItemShopBaseData& data, int itemId, TypeShop type, const std::string& skinMaterial = "");
  void UpdateLayout();
  void ClickBtChose();
  void ClickBtWatch();
  void SetlayoutChose(bool isActive);

 private:
  void ShowIcon(const ItemShopBaseData& data, TypeShop type, const std::string& skinMaterial);
};

class UIShopSkin : public BaseUI {
 public:
  engine::ui::Button* btClose = nullptr;
  std::vector<engine::ui::Toggle*> listToggle;
  engine::Transform *parentGloveL = nullptr, *parentGloveR = nullptr, *parentSword = nullptr, *parentHammer = nullptr;
  engine::GameObject* skinHero = nullptr;
  engine::Transform* transParent = nullptr;
  std::string objPrefabElement = "UI/Widgets/ElementShop";
  engine::Component* aniShopController = nullptr;
  std::vector<ElementShop*> listElementShop;
  TypeShop typeShopCurrent = TypeShop::SKIN;
  std::string animTriggerGlove = "IdleGlove", animTriggerSword = "IdleSword", animTriggerHammer = "IdleHammer";
  bool isInit = false;
  engine::Ref<engine::GameObject> preview;  // the preview hero in the world

  void ReadFields(const engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Init() override;
  void ClickBtClose();
  void ClickToggle(int index, bool isOpen);
  void LoadDataShopSkin();
  void LoadDataShopHammer();
  void LoadDataShopSword();
  void LoadDataShopGlove();
  void CreateElement(int quantity);
  void SetChoseItem(ElementShop* elementChose);
  void SetViewSkin(int idSkin);
  void SetAnimHero(int id);
  void SetWeaponGlove(const std::string& objNew, bool isOpen);
  void SetWeaponHammer(const std::string& objNew, bool isOpen);
  void SetWeaponSword(const std::string& objNew, bool isOpen);
  void SetSkinHero(const std::string& skinNew);
  std::string lastTrigger;  // the pose last asked for

 private:
  template <class T>
  void LoadTab(TypeShop type, const std::vector<T>& items);
  void BuildPreview();
  void Attach(engine::Transform* point, const std::string& model, bool isOpen);
};
