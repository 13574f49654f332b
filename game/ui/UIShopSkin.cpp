/*
 * Lists the items of one shop kind at a time in a reused pool of cells and dresses a preview hero
 * to match. A tab change loads that kind's table into the cells, and each cell works out ownership
 * and video progress from GameData::userData through Kind(). Clicking an owned cell equips it and
 * moves the mark; clicking a locked one just tries it on the hero. SetAnimHero does the dressing
 * and depends on typeShopCurrent, so LoadTab sets the kind before calling it.
 */
#include "game/ui/UIShopSkin.h"

#include "game/ui/HeroLobby.h"
#include "game/ui/HeroLook.h"

#include <map>
#include <set>
#include <type_traits>

#include "engine/anim/Animator.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/core/GameData.h"
#include "game/core/StaticGameData.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

namespace {

// One shop kind's slice of the user record. The pointers lead into the live GameData::userData, so
// writing through them changes the player's data directly; the functions are the matching GameData
// calls that add an item or count a video.
struct KindState {
  std::vector<int>* owned;
  std::map<int, int>* videos;
  int* equipped;
  void (*add)(int);
  void (*addVideo)(int);
};

// The one place that maps a kind to its data, so cells need no switch of their own. A new kind
// needs a case here, or the throw below is reached.
KindState Kind(TypeShop t) {
  auto& u = GameData::userData;
  switch (t) {
    case TypeShop::SKIN: return {&u.listIdSkins, &u.dicDoingVideoSkin, &u.idSkinHeroCurrent, &GameData::AddSkin, &GameData::AddVideoSkin};
    case TypeShop::HAMMER: return {&u.listIdHammers, &u.dicDoingVideoHammer, &u.idSkinHammerCurrent, &GameData::AddHammer, &GameData::AddVideoHammer};
    case TypeShop::SWORD: return {&u.listIdSwords, &u.dicDoingVideoSword, &u.idSkinSwordCurrent, &GameData::AddSword, &GameData::AddVideoSword};
    case TypeShop::GLOVE: return {&u.listIdGlove, &u.dicDoingVideoGlove, &u.idSkinGloveCurrent, &GameData::AddGlove, &GameData::AddVideoGlove};
  }
  throw std::out_of_range("unknown shop kind");
}

}  // namespace

// ---- cell ----

void ElementShop::Init(UIShopSkin* shop) {
  shopController = shop;
  btWatchVideo = uibind::Get<engine::ui::Button>(this, "btWatchVideo");
  iconItem = uibind::Get<engine::ui::Image>(this, "iconItem");
  txtPrice = uibind::Get<engine::ui::Text>(this, "txtPrice");
  objChose = uibind::Object(this, "objChose");
  btChose = GetComponent<engine::ui::Button>();
  if (btWatchVideo) btWatchVideo->onClick.AddListener([this] { ClickBtWatch(); });
  if (btChose) btChose->onClick.AddListener([this] { ClickBtChose(); });
}

// Without a picture for the item, its icon is the kind's symbol on the item's colour (a
// skin's body colour), so every cell still reads at a glance.
void ElementShop::ShowIcon(const ItemShopBaseData& data, TypeShop type, const std::string& skinMaterial) {
  if (!iconItem) return;
  iconItem->gameObject()->SetActive(true);
  // An item may name a picture that has no file; it is then treated like an item with no name, and
  // the symbol is used.
  bool picture = !data.iconItem.empty() && engine::Resources::FindFile(data.iconItem, {".png"}).has_value();
  iconItem->sprite = picture ? data.iconItem : "";
  auto* glyph = uibind::Get<engine::ui::Text>(this, "iconGlyph", false);
  if (glyph) glyph->gameObject()->SetActive(!picture);
  if (picture) {
    iconItem->color = glm::vec4(1.f);
    return;
  }
  static const char* glyphs[] = {"\u263a", "\u2692", "\u2694", "\u272a"};
  static const glm::vec4 tints[] = {{0.55f, 0.83f, 1.f, 1.f}, {0.96f, 0.65f, 0.14f, 1.f}, {0.24f, 0.48f, 0.95f, 1.f},
                                    {0.9f, 0.28f, 0.3f, 1.f}};
  // Both tables are indexed by the enum's numeric value, so their order must follow TypeShop.
  int k = static_cast<int>(type);
  glm::vec4 tint = tints[k];
  if (!skinMaterial.empty() && engine::Resources::FindFile(skinMaterial).has_value())
    if (auto m = engine::render::Material::Load(skinMaterial)) tint = m->color();
  // Variants of one kind step through lighter and darker shades.
  float shade = 0.75f + 0.1f * static_cast<float>(id % 4);
  // The shade runs 0.75, 0.85, 0.95, 1.05 for ids 0 to 3 and then repeats. The last step can push
  // a bright channel past 1, hence the clamp; alpha stays at 1.
  iconItem->color = glm::vec4(glm::min(glm::vec3(tint) * shade, glm::vec3(1.f)), 1.f);
  if (glyph) glyph->text = glyphs[k];
}

void ElementShop::SetData(const ItemShopBaseData& data, int itemId, TypeShop type, const std::string& skinMaterial) {
  typeCurrent = type;
  isOwenr = false;
  quantityRequest = data.priceVideo;
  // Must be set before ShowIcon, which takes the shade from id. A reused cell would otherwise be
  // coloured by its previous item.
  id = itemId;
  ShowIcon(data, type, skinMaterial);
  if (objChose) objChose->SetActive(false);
  id = itemId;
  KindState k = Kind(type);
  isOwenr = std::find(k.owned->begin(), k.owned->end(), id) != k.owned->end();
  auto it = k.videos->find(id);
  // An item with no entry has had no videos watched yet, so it starts at 0.
  quantityCurrent = it == k.videos->end() ? 0 : it->second;
  UpdateLayout();
}

void ElementShop::UpdateLayout() {
  if (txtPrice) txtPrice->text = std::to_string(quantityCurrent) + "/" + std::to_string(quantityRequest);
  if (!isOwenr) {
    if (btWatchVideo) btWatchVideo->gameObject()->SetActive(true);
    return;
  }
  if (btWatchVideo) btWatchVideo->gameObject()->SetActive(false);
  KindState k = Kind(typeCurrent);
  // Unlocking is recorded here rather than in the video callback: once isOwenr is true, the next
  // layout adds the id. It runs for each owned cell laid out, so add is also called with ids
  // already in the list.
  k.add(id);
  if (objChose) objChose->SetActive(id == *k.equipped);
}

void ElementShop::ClickBtWatch() {
  engine::log::Debug("Click Bt Watch");
  // The cell can be destroyed while the video plays; the reference then reads as empty and the
  // callback leaves without touching it.
  engine::Ref<ElementShop> self(this);
  UIManager::Instance()->ads->ShowRewarded([self](bool ok) {
    if (!ok) {
      UIManager::Instance()->ShowToastMessage("Please check network!");
      return;
    }
    if (!self) return;
    self->quantityCurrent += 1;
    // For an item asking for 3 videos, a cell at 2/3 becomes 3/3 here and is owned. UpdateLayout
    // then hides the watch button and adds the item; at 1/3 it would just show 2/3.
    if (self->quantityCurrent >= self->quantityRequest) self->isOwenr = true;
    Kind(self->typeCurrent).addVideo(self->id);
    self->UpdateLayout();
  }, 0, GameData::userData.levelCampaginComplete + 1, "Game_UIShopSkin_BtnWatchVideoItem" + std::to_string(id));
}

void ElementShop::ClickBtChose() {
  engine::log::Debug("Click Bt Chose");
  if (!shopController) return;
  if (!isOwenr) {
    // A locked item is only tried on: neither the equipped id nor the saved record changes.
    shopController->SetViewSkin(id);
    return;
  }
  *Kind(typeCurrent).equipped = id;
  // The equipped id has to be written before this call, because the preview is redrawn from the
  // user record.
  shopController->SetChoseItem(this);
  GameData::SaveDataUser();
}

void ElementShop::SetlayoutChose(bool isActive) {
  if (objChose) objChose->SetActive(isActive);
}

// ---- screen ----


void UIShopSkin::ReadFields(const engine::Fields& f) {
  BaseUI::ReadFields(f);
  objPrefabElement = f.String("objPrefabElement", objPrefabElement);
}

void UIShopSkin::Awake() {
  BaseUI::Awake();
  btClose = uibind::Get<engine::ui::Button>(this, "btClose");
  for (const char* n : {"toggleSkin", "toggleHammer", "toggleSword", "toggleGlove"})
    listToggle.push_back(uibind::Get<engine::ui::Toggle>(this, n));
  if (auto* go = uibind::Object(this, "transParent")) transParent = go->transform();
}

void UIShopSkin::OnEnable() {
  // Comes first because it attaches the listeners; it relies on Awake having filled listToggle.
  Init();
  if (!preview) BuildPreview();
  // The first tab is selected silently and its data loaded by the direct call below, so the list
  // is built once and not again through ClickToggle.
  if (!listToggle.empty() && listToggle[0]) listToggle[0]->SetIsOnWithoutNotify(true);
  for (size_t i = 1; i < listToggle.size(); ++i)
    if (listToggle[i]) listToggle[i]->SetIsOnWithoutNotify(false);
  LoadDataShopSkin();
}

void UIShopSkin::OnDestroy() {
  // BuildPreview does not parent the hero to this screen, so it is destroyed explicitly.
  if (preview) engine::GameObject::Destroy(preview.get());
  HeroLobby::SetShown(true);  // dressed again in what may have just been equipped
}

void UIShopSkin::Init() {
  BaseUI::Init();
  // OnEnable calls this on each showing; without the guard the listeners would pile up and one
  // click would run several times.
  if (isInit) return;
  isInit = true;
  if (btClose) btClose->onClick.AddListener([this] { ClickBtClose(); });
  for (size_t j = 0; j < listToggle.size(); ++j)
    if (listToggle[j]) listToggle[j]->onValueChanged.AddListener([this, j](bool on) { ClickToggle(static_cast<int>(j), on); });
}

void UIShopSkin::BuildPreview() {
  HeroLook look = HeroLook::Build("ShopPreview");
  engine::GameObject* root = look.root;
  preview = root;
  // The preview hero stands in the world, in front of the camera, where the screen's top
  // window leaves the view open.
  if (auto* cam = engine::render::Camera::main()) {
    engine::Transform* ct = cam->transform();
    // Six units ahead, 1.2 along the camera's up, then 1 down in world space. For a level camera
    // at height 2 the root ends up at 2.2.
    root->transform()->SetPosition(ct->position() + ct->forward() * 6.f + ct->up() * 1.2f - glm::vec3(0, 1.f, 0));
    // The hero turns to face the camera, with the vertical part removed so that a tilted camera
    // does not tip it over. A camera looking straight up or down leaves almost no length, which
    // cannot be normalized, so the facing is then left alone.
    glm::vec3 back = -ct->forward();
    back.y = 0.f;
    if (glm::length(back) > 1e-3f) root->transform()->SetForward(glm::normalize(back));
  }
  parentGloveL = look.gloveL;
  parentGloveR = look.gloveR;
  parentSword = look.sword;
  parentHammer = look.hammer;
  skinHero = look.body;
  aniShopController = look.animator;
  // One hero on show at a time: the lobby's steps aside while the shop is open.
  HeroLobby::SetShown(false);
}

void UIShopSkin::ClickBtClose() { BaseUI::Close(); }

void UIShopSkin::ClickToggle(int index, bool isOpen) {
  // A toggle going off also reports a change; only the one going on loads a tab.
  if (!isOpen) return;
  engine::log::Debugf("index {}", index);
  switch (index) {
    case 0: LoadDataShopSkin(); break;
    case 1: LoadDataShopHammer(); break;
    case 2: LoadDataShopSword(); break;
    case 3: LoadDataShopGlove(); break;
    default: break;
  }
}

// Shared body of the four tabs. The item types differ, so it is a template, and only SkinShopData
// has its body material read and passed on to tint the icon.
template <class T>
void UIShopSkin::LoadTab(TypeShop type, const std::vector<T>& items) {
  typeShopCurrent = type;
  int n = static_cast<int>(items.size());
  // Guarantees at least n cells, which makes the indexing below valid. The pool may be longer, and
  // the extra cells stay hidden.
  CreateElement(n);
  for (int i = 0; i < n; ++i) {
    std::string skin;
    if constexpr (std::is_same_v<T, SkinShopData>) skin = items[i].skin;
    listElementShop[i]->SetData(items[i], static_cast<int>(items[i].id), type, skin);
    listElementShop[i]->gameObject()->SetActive(true);
  }
  // The value -10 stands for the equipped item, so opening a tab shows what the hero already wears
  // of that kind.
  SetAnimHero(-10);
}

void UIShopSkin::LoadDataShopSkin() { LoadTab(TypeShop::SKIN, GameData::staticData().dataSkins); }
void UIShopSkin::LoadDataShopHammer() { LoadTab(TypeShop::HAMMER, GameData::staticData().dataHammers); }
void UIShopSkin::LoadDataShopSword() { LoadTab(TypeShop::SWORD, GameData::staticData().dataSwords); }
void UIShopSkin::LoadDataShopGlove() { LoadTab(TypeShop::GLOVE, GameData::staticData().dataGloves); }

void UIShopSkin::CreateElement(int quantity) {
  // Cells are hidden, not destroyed. After a tab of 8 items, a tab of 5 reuses the first 5 and
  // leaves 3 hidden; a tab of 10 creates 2 more.
  for (auto* e : listElementShop) e->gameObject()->SetActive(false);
  while (static_cast<int>(listElementShop.size()) < quantity) {
    engine::GameObject* go = engine::Prefab::Instantiate(objPrefabElement, transParent ? transParent : transform());
    auto* cell = go->GetComponent<ElementShop>();
    if (!cell) cell = go->AddComponent<ElementShop>();
    cell->Init(this);
    listElementShop.push_back(cell);
  }
}

void UIShopSkin::SetChoseItem(ElementShop* chosen) {
  // Comparing against the chosen cell clears the old mark and sets the new one in a single pass,
  // so one cell at most is marked.
  for (auto* e : listElementShop) e->SetlayoutChose(e == chosen);
  SetAnimHero(-10);
}

void UIShopSkin::SetViewSkin(int idSkin) { SetAnimHero(idSkin); }

// Poses the hero for the current tab and puts on either the given item or, for -10, the equipped
// one. Ids are used directly as positions in the static tables, so an item's id must equal its
// index there.
void UIShopSkin::SetAnimHero(int id) {
  auto& u = GameData::userData;
  auto& sd = GameData::staticData();
  auto trigger = [this](const std::string& t) {
    // Recorded even when there is no animator to receive it.
    lastTrigger = t;
    if (auto* a = dynamic_cast<engine::Animator*>(aniShopController)) a->SetTrigger(t);
  };
  switch (typeShopCurrent) {
    case TypeShop::SKIN: {
      trigger(animTriggerGlove);
      int skin = id == -10 ? u.idSkinHeroCurrent : id;
      // An id outside the table leaves the current skin on, unlike the weapon cases, which pass an
      // empty model name instead.
      if (skin >= 0 && skin < static_cast<int>(sd.dataSkins.size())) SetSkinHero(sd.dataSkins[skin].skin);
      int glove = u.idSkinGloveCurrent;
      // The skin tab keeps the equipped gloves on, while hammer and sword are cleared to suit the
      // glove pose.
      SetWeaponGlove(glove >= 0 && glove < static_cast<int>(sd.dataGloves.size()) ? sd.dataGloves[glove].model : "", true);
      SetWeaponHammer("", false);
      SetWeaponSword("", false);
      break;
    }
    case TypeShop::HAMMER: {
      trigger(animTriggerHammer);
      int h = id == -10 ? u.idSkinHammerCurrent : id;
      SetWeaponHammer(h >= 0 && h < static_cast<int>(sd.dataHammers.size()) ? sd.dataHammers[h].model : "", true);
      SetWeaponGlove("", false);
      SetWeaponSword("", false);
      break;
    }
    case TypeShop::SWORD: {
      trigger(animTriggerSword);
      int s = id == -10 ? u.idSkinSwordCurrent : id;
      SetWeaponSword(s >= 0 && s < static_cast<int>(sd.dataSwords.size()) ? sd.dataSwords[s].model : "", true);
      SetWeaponGlove("", false);
      SetWeaponHammer("", false);
      break;
    }
    case TypeShop::GLOVE: {
      trigger(animTriggerGlove);
      int g = id == -10 ? u.idSkinGloveCurrent : id;
      SetWeaponGlove(g >= 0 && g < static_cast<int>(sd.dataGloves.size()) ? sd.dataGloves[g].model : "", true);
      SetWeaponHammer("", false);
      SetWeaponSword("", false);
      break;
    }
  }
}

void UIShopSkin::Attach(engine::Transform* point, const std::string& model, bool isOpen) {
  HeroLook::Attach(point, model, isOpen);
}

void UIShopSkin::SetWeaponGlove(const std::string& objNew, bool isOpen) {
  Attach(parentGloveL, objNew, isOpen);
  // One model serves both hands.
  Attach(parentGloveR, objNew, isOpen);
}
void UIShopSkin::SetWeaponHammer(const std::string& objNew, bool isOpen) { Attach(parentHammer, objNew, isOpen); }
void UIShopSkin::SetWeaponSword(const std::string& objNew, bool isOpen) { Attach(parentSword, objNew, isOpen); }

void UIShopSkin::SetSkinHero(const std::string& skinNew) {
  if (!skinHero) return;
  skinHero->SetActive(true);
  auto* r = skinHero->GetComponent<engine::render::MeshRenderer>();
  // With no renderer or no material name the body is still shown, in the material it already has.
  if (!r || skinNew.empty()) return;
  if (auto m = engine::render::Material::Load(skinNew)) r->SetSharedMaterial(m);
}
