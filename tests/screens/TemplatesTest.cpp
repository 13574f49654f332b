// Every screen template opens through the manager, binds all its widgets and closes again.
#include "ScreenFixture.h"

#include "engine/io/Log.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIKey.h"

TEST_F(ScreenTest, EveryTemplateOpensBindsItsWidgetsAndCloses) {
  std::vector<std::string> errors;
  // A screen can open although one of its widgets failed to bind, so the test also listens to the
  // log and keeps errors that mention a widget or an exception.
  int sink = engine::log::AddSink([&](engine::log::Level l, const std::string& m) {
    if (l >= engine::log::Level::Error && (m.find("widget") != std::string::npos || m.find("exception") != std::string::npos)) errors.push_back(m);
  });
  for (const char* key : {UIKey::PREPARE_BATTLE, UIKey::SETTING, UIKey::MISSION, UIKey::ENDGAME, UIKey::REVIVE,
                          UIKey::POWERUP, UIKey::GIFT, UIKey::SHOP}) {
    BaseUI* ui = manager->LoadUI(key, true, false);
    ASSERT_NE(ui, nullptr) << key;
    Frames(2);
    ui->Close();
    Seconds(0.5f);
  }
  // The sink writes into the local list, so it must be gone before that list is.
  engine::log::RemoveSink(sink);
  for (auto& e : errors) ADD_FAILURE() << e;
}
