/*
 * Fills the mission rows from the player's mission records and handles their claim and refresh
 * buttons. When the screen is enabled it pairs rows and records by position, and a row then keeps
 * a pointer to its record, so progress and claims are read and written in place in
 * GameData::userData. A claim marks the record, redraws the row and pays the gold. A completed
 * rewarded video generates new missions and lays the rows out again.
 */
#include "game/ui/UIMisssion.h"

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameData.h"
#include "game/ui/NumberText.h"
#include "game/ui/UIBind.h"
#include "game/ui/UIManager.h"

void MissionElement::Awake() { Bind(); }

void MissionElement::Bind() {
  // Both Awake and SetLayout call this, in either order; whichever comes later does nothing.
  if (bound_) return;
  bound_ = true;
  btClaim = uibind::Get<engine::ui::Button>(this, "btClaim");
  txtGold = uibind::Get<engine::ui::Text>(this, "txtGold");
  txtStatusProcess = uibind::Get<engine::ui::Text>(this, "txtStatusProcess");
  txtTitle = uibind::Get<engine::ui::Text>(this, "txtTitle");
  txtProcess = uibind::Get<engine::ui::Text>(this, "txtProcess");
  objProcessImg = uibind::Object(this, "objProcessImg");
  imgFill = uibind::Get<engine::ui::Image>(this, "imgFill");
}

void MissionElement::Start() {
  if (btClaim) btClaim->onClick.AddListener([this] { ClickBtClaim(); });
}

void MissionElement::SetLayout(DataMissionProcess& d) {
  Bind();
  dataStatic = GameData::GetMissionDataStatic(d.idTypeMission);
  // Just the address is kept, so the record must stay in place while the row uses it. If the list
  // moves its records, SetLayout has to run again.
  data = &d;
  RefreshLayout();
  engine::log::Debugf("mission row: {} ({})", dataStatic.description, d.idTypeMission);
}

void MissionElement::RefreshLayout() {
  if (!data) return;
  // The state-dependent parts are hidden first and the branches below turn on what applies, so a
  // reused row shows nothing left from its previous mission.
  if (objProcessImg) objProcessImg->SetActive(false);
  if (txtStatusProcess) txtStatusProcess->gameObject()->SetActive(false);
  if (btClaim) btClaim->gameObject()->SetActive(false);
  if (txtTitle) txtTitle->text = dataStatic.description;
  if (imgFill) {
    imgFill->filled = true;
    // With 3 of 10 done the bar fills to 0.3. A request of 0 skips the division and gives an empty
    // bar.
    imgFill->fillAmount = dataStatic.quantityRequest != 0
                              ? static_cast<float>(data->quantityProcess) / static_cast<float>(dataStatic.quantityRequest)
                              : 0.f;
  }
  goldReward = GameData::GetGoldRewardMission();
  if (txtGold) txtGold->text = NumberText(goldReward);
  if (data->quantityProcess < dataStatic.quantityRequest) {
    if (objProcessImg) objProcessImg->SetActive(true);
    if (txtProcess)
      txtProcess->text = std::to_string(data->quantityProcess) + "/" + std::to_string(dataStatic.quantityRequest);
  } else {
    if (txtStatusProcess) {
      txtStatusProcess->gameObject()->SetActive(true);
      txtStatusProcess->text = data->isReceive ? "CLAIMED" : "FINSHED";
    }
    if (!data->isReceive && btClaim) btClaim->gameObject()->SetActive(true);
  }
  UIManager::Instance()->PlaySoundClick();
}

void MissionElement::ClickBtClaim() {
  // The flag is set before any gold is paid, so a second click on the same record stops here.
  if (!data || data->isReceive) return;
  data->isReceive = true;
  GameData::SaveDataUser();
  RefreshLayout();
  GameData::CheckStatusMission();
  GameData::userData.SetGoldChange(goldReward);
  // Saved with the claim, so the reward is never lost to a closed game.
  GameData::SaveDataUser();
  UIManager::Instance()->PlaySoundClick();
}

void UIMisssion::Awake() {
  BaseUI::Awake();
  btReset = uibind::Get<engine::ui::Button>(this, "btReset");
  btBack = uibind::Get<engine::ui::Button>(this, "btBack");
  listElement = gameObject()->GetComponentsInChildren<MissionElement>(true);
}

void UIMisssion::Start() {
  if (btBack) btBack->onClick.AddListener([this] { ClickBtBack(); });
  if (btReset) btReset->onClick.AddListener([this] { ClickBtReset(); });
}

void UIMisssion::OnEnable() { SetLayout(); }

void UIMisssion::SetLayout() {
  auto& list = GameData::userData.listDataMissProcess;
  // The shorter list sets the limit: with 5 rows and 3 records, the last 2 rows stay as they were.
  for (size_t i = 0; i < listElement.size() && i < list.size(); ++i) listElement[i]->SetLayout(list[i]);
}

void UIMisssion::ClickBtBack() {
  Close();
  UIManager::Instance()->PlaySoundClick();
}

void UIMisssion::ClickBtReset() {
  // The video may end after the screen is gone. New missions are generated either way, but rows
  // are laid out only if the screen still exists.
  engine::Ref<UIMisssion> self(this);
  UIManager::Instance()->ads->ShowRewarded([self](bool ok) {
    if (ok) {
      GameData::GenerateMision();
      if (self) self->SetLayout();
    } else {
      UIManager::Instance()->ShowToastMessage("Please check network!");
    }
  }, 0, GameData::userData.levelCampaginComplete + 1, "Game_UIMission_BtnRefresh");
  UIManager::Instance()->PlaySoundClick();
}
