/*
 * Ties the names written in prefabs to the component classes of the interface, and states which
 * parts a health bar prefab needs. It creates no components itself. A name has to be registered
 * before a prefab that uses it is loaded.
 */
#include "engine/scene/Prefab.h"
#include "engine/scene/PrefabParts.h"
#include "game/ui/AnimatedButton.h"
#include "game/ui/AnimationPopupUI.h"
#include "game/ui/ObjectToggles.h"
#include "game/ui/PingPong.h"
#include "game/ui/PopupNotice.h"
#include "game/ui/PopupToastMessage.h"
#include "game/ui/PopupWaiting.h"
#include "game/ui/Rotators.h"
#include "game/ui/Tooltips.h"
#include "game/ui/UIHPBar.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITextDamage.h"
#include "game/ui/HeroLobby.h"
#include "game/ui/HomeManager.h"
#include "game/ui/UIBattlePrepare.h"
#include "game/ui/UIBonusGift.h"
#include "game/ui/UIChosePowerUp.h"
#include "game/ui/UIEndgame.h"
#include "game/ui/UIMisssion.h"
#include "game/ui/UIRevive.h"
#include "game/ui/UISetting.h"
#include "game/ui/UIShopSkin.h"

// Component types of this subsystem that prefabs can name.
void RegisterUiComponents() {
  using engine::ComponentRegistry;
  // The string is what a prefab writes and the template argument is the class built for it. A
  // class can be renamed freely while its string stays, but a changed string no longer matches
  // existing prefabs.
  ComponentRegistry::Register<UIManager>("UIManager");
  ComponentRegistry::Register<AnimationPopupUI>("AnimationPopupUI");
  ComponentRegistry::Register<PopupNotice>("PopupNotice");
  ComponentRegistry::Register<PopupWaiting>("PopupWaiting");
  ComponentRegistry::Register<PopupToastMessage>("PopupToastMessage");
  // Registered apart from the toast because it sits on the child object that plays the clip and
  // finds the toast by searching upwards.
  ComponentRegistry::Register<ToastMsgAnimation>("ToastMsgAnimation");
  ComponentRegistry::Register<Tooltips>("Tooltips");
  // The part list below is keyed by this same name, so the two strings have to change together.
  ComponentRegistry::Register<UIHPBar>("UIHPBar");
  // Without these the bar loads and never moves.
  engine::PrefabParts::Require("UIHPBar", {{"imgHPBar", {"Image", "WorldQuad"}},
                                           {"imgHPBarEffect", {"Image", "WorldQuad"}},
                                           {"imgHPBarBg", {"Image", "WorldQuad"}}});
  ComponentRegistry::Register<UITextDamage>("UITextDamage");
  ComponentRegistry::Register<PingPongAlpha>("PingPongAlpha");
  ComponentRegistry::Register<PingPongScale>("PingPongScale");
  ComponentRegistry::Register<AnimatedButton>("AnimatedButton");
  // AutoRotate reads its axis, speed and direction from the prefab, while Rotate reads no fields
  // of its own and turns about Y at a fixed rate.
  ComponentRegistry::Register<AutoRotate>("AutoRotate");
  ComponentRegistry::Register<Rotate>("Rotate");
  ComponentRegistry::Register<AutoHideObject>("AutoHideObject");
  ComponentRegistry::Register<ObjectActiveFollow>("ObjectActiveFollow");
  ComponentRegistry::Register<SpriteTiledFollowScale>("SpriteTiledFollowScale");
  ComponentRegistry::Register<HomeManager>("HomeManager");
  ComponentRegistry::Register<HeroLobby>("HeroLobby");
  ComponentRegistry::Register<UIBonusGift>("UIBonusGift");
  ComponentRegistry::Register<UIBattlePrepare>("UIBattlePrepare");
  ComponentRegistry::Register<UIChosePowerUp>("UIChosePowerUp");
  ComponentRegistry::Register<UIRevive>("UIRevive");
  ComponentRegistry::Register<UIEndgame>("UIEndgame");
  // EventLuckyGold, like MissionElement and ElementShop below, has no header of its own name among
  // the includes; its declaration arrives through one of the screen headers.
  ComponentRegistry::Register<EventLuckyGold>("EventLuckyGold");
  ComponentRegistry::Register<UISetting>("UISetting");
  ComponentRegistry::Register<UIMisssion>("UIMisssion");
  ComponentRegistry::Register<MissionElement>("MissionElement");
  ComponentRegistry::Register<UIShopSkin>("UIShopSkin");
  ComponentRegistry::Register<ElementShop>("ElementShop");
}
