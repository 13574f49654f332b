/*
 * Shows the gift amount when enabled and announces a gold update when closed; claiming is simply
 * closing with a click sound.
 */
#include "game/ui/UIBonusGift.h"

#include "game/core/EventDispatcher.h"
#include "game/core/GameData.h"
#include "game/ui/NumberText.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

void UIBonusGift::Awake() {
  BaseUI::Awake();
  btClaim = uibind::Get<engine::ui::Button>(this, "btClaim");
  txtQuantityGold = uibind::Get<engine::ui::Text>(this, "txtQuantityGold");
}

void UIBonusGift::Start() {
  if (btClaim) btClaim->onClick.AddListener([this] { ClickBtClaim(); });
}

void UIBonusGift::OnEnable() {
  // Read again on each activation, so a reused popup shows the current amount.
  goldUpdate = GameData::GetGoldRewardBonusGift();
  if (txtQuantityGold) txtQuantityGold->text = NumberText(goldUpdate);
}

void UIBonusGift::ClickBtClaim() {
  Close();
  UIManager::Instance()->PlaySoundClick();
}

void UIBonusGift::Close() {
  BaseUI::Close();
  // Posted from the override, so closing without the claim button announces it too.
  EventDispatcherExtension::PostEvent(this, EventID::UPDATEGOLD);
}
