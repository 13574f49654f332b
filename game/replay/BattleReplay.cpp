/*
 * Turns a replay file back into a running battle. Load checks the file, PrepareSave puts the
 * recorded user data into a settings database, and Install hooks in the frame observer and the
 * replay's ads. The engine then ticks as usual until SceneWillBuild sees the scene "Game": there
 * the recorded header is applied and the frame player takes over, and Step drives the rest. Ads
 * draw their outcomes from the same recorded answers. The hooks are global and point at this
 * object, so Uninstall has to run before it goes away.
 */
#include "game/replay/BattleReplay.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/io/DateTime.h"
#include "engine/io/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/battle/GamePlayController.h"
#include "game/core/GameData.h"
#include "game/replay/BattleRecorder.h"
#include "game/core/ReplayTags.h"
#include "game/services/IAdsManager.h"
#include "game/services/RemoteConfig.h"
#include "game/services/VantorAdsSdk.h"

namespace {
using engine::replay::Answers;

// Stands where the ad card stood: the game is frozen under it until the frame in which the
// recorded ad closed.
class ReplayAdCard : public engine::Component {
 public:
  // Names the recorded answer that ends the card; Show sets it before the card becomes modal.
  uint32_t tag = 0;
  void Update() override {
    // Only the card on screen may ask for an answer. Taking one while idle would use up the
    // outcome of a later ad.
    if (engine::Engine::Instance().modal() != this) return;
    int64_t value = 0;
    // No answer in this frame means the ad was still open in the recording, so the card stays up
    // and asks again at the next Update.
    if (!Answers::Take(tag, value)) return;
    Close(value);
  }
  void Close(int64_t value) {
    if (engine::Engine::Instance().modal() == this) engine::Engine::Instance().SetModal(nullptr);
    // The callback is moved out and the member emptied before the call, because the callback may
    // start another ad, and Show then stores the next callback in this same card. Emptying it
    // afterwards would wipe that one.
    auto cb = std::move(closed);
    closed = nullptr;
    if (cb) cb(value);
  }
  std::function<void(int64_t)> closed;
};

// One card serves all replayed ads. It is made whenever the reference is empty and is kept across
// scene loads, since an ad may be open while the scene changes.
ReplayAdCard* Card() {
  static engine::Ref<ReplayAdCard> card;
  if (!card) {
    auto* go = engine::GameObject::Create("ReplayAdCard");
    engine::GameObject::DontDestroyOnLoad(go);
    card = go->AddComponent<ReplayAdCard>();
  }
  return card.get();
}

// The ads of a replay: loaded or not, watched or not, as recorded.
class ReplayAds : public Vantor::IAdsManager {
 public:
  void ConstructPaidCallback(std::function<void(long, std::string)>) override {}
  void ConstructBannerLoadedCallback(std::function<void()>) override {}
  void ShowInterstitial(std::function<void()> onClosed) override {
    // The recorded value is ignored: for an interstitial only the frame of its closing matters.
    Show(ReplayTag::kInterstitialClosed, [onClosed](int64_t) {
      if (onClosed) onClosed();
    });
  }
  void ShowRewarded(std::function<void(bool)> onRewarded) override {
    Show(ReplayTag::kRewardedClosed, [onRewarded](int64_t v) {
      if (onRewarded) onRewarded(v != 0);
    });
  }
  void SetBannerPosition(Vantor::AdsBannerPosition) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  // The facade records these answers itself; they are only asked live outside a replay.
  bool IsRewardedReady() override { return false; }
  bool IsInterstitialReady() override { return false; }
  glm::vec2 GetBannerSize() override { return {320, 50}; }

 private:
  // The callback has to be in the card before the first Take, because an answer found there closes
  // the card within this call. Otherwise the card becomes modal and its Update waits for the
  // answer.
  static void Show(uint32_t tag, std::function<void(int64_t)> closed) {
    ReplayAdCard* card = Card();
    card->tag = tag;
    card->closed = std::move(closed);
    // Closed at once in the recording (it failed to display, or a debug network).
    int64_t value = 0;
    if (Answers::Take(tag, value)) {
      card->Close(value);
      return;
    }
    engine::Engine::Instance().SetModal(card);
  }
};

// Returns the key itself when it is missing or has the wrong type, and null when it is fine. Where
// a float is wanted any number will do, since a whole value such as 12 may be stored as an
// integer; other types must match exactly.
const char* Need(const engine::Json& h, const char* key, engine::Json::value_t type) {
  auto it = h.find(key);
  if (it == h.end()) return key;
  if (type == engine::Json::value_t::number_float ? !it->is_number() : it->type() != type) return key;
  return nullptr;
}
}  // namespace

// The order of the checks matters: the later ones read header values without looking for them
// first, which relies on the loop over the required keys. When one of the later checks fails, out
// is already filled, so callers must go by the result.
bool BattleReplay::Load(const std::string& path, engine::replay::ReplayData& out, std::string& error) {
  if (!engine::replay::ReadReplayFile(path, out, error)) return false;
  const auto& h = out.header;
  using T = engine::Json::value_t;
  for (auto [key, type] : {std::pair{"game", T::string}, {"dataDigest", T::string}, {"record", T::object},
                           {"remoteConfig", T::object}, {"start", T::object}, {"frameTime", T::number_float},
                           {"lastInterstitial", T::number_float}, {"clock", T::number_float}}) {
    if (const char* bad = Need(h, key, type)) {
      error = fmt::format("{}: the replay header lacks a valid \"{}\"", path, bad);
      return false;
    }
  }
  if (h["game"] != "Turnstrike") {
    error = path + ": not a Turnstrike replay";
    return false;
  }
  if (out.frameCount == 0) {
    error = path + ": the replay holds no frames";
    return false;
  }
  // Other data files could make the same inputs lead to another battle, so a different digest
  // refuses the replay, while a different game version below only warns.
  const std::string mine = BattleRecorder::DataDigest();
  if (h["dataDigest"] != mine) {
    error = fmt::format("{}: recorded with other game data (data digest {}, this game's data is {})", path,
                        h["dataDigest"].get<std::string>(), mine);
    return false;
  }
  // A trial read whose results are thrown away: a missing key or a wrong type throws here and
  // becomes an error message instead of an exception in the middle of the start. Asking for index
  // 3 of "random" demands at least four entries, index 1 of "screen" at least two.
  try {
    (void)UserData::FromJson(h["record"]);
    const auto& s = h.at("start");
    for (const char* k : {"time", "unscaledTime", "fixedTime", "deltaTime", "unscaledDeltaTime", "timeScale",
                          "frameCount", "realtimeSinceStartup"})
      (void)s.at("time").at(k).get<double>();
    (void)s.at("random").at(3).get<uint32_t>();
    (void)s.at("held").at("keys").get<unsigned>();
    (void)s.at("screen").at(1).get<int>();
  } catch (const std::exception& e) {
    error = fmt::format("{}: the replay header does not load ({})", path, e.what());
    return false;
  }
  if (h.value("gameVersion", "") != engine::Application::version)
    engine::log::Warnf("{}: recorded by Turnstrike {}, this is {}; it may not replay exactly", path,
                       h.value("gameVersion", "?"), engine::Application::version);
  return true;
}

bool BattleReplay::PrepareSave(const engine::replay::ReplayData& data, const std::string& saveDir, std::string& error) {
  std::error_code ec;
  // The error code only keeps this call from throwing; whether the folder can be used shows when
  // the store is opened.
  std::filesystem::create_directories(saveDir, ec);
  auto& store = engine::SettingsStore::Main();
  if (!store.Open(saveDir + "/settings.db")) {
    error = "cannot make the replay's save in " + saveDir;
    return false;
  }
  // The record is stored as JSON text under the game's own user data key. The main store is closed
  // again whether or not the save worked.
  store.SetString(GameData::DATA_USER_KEY, data.header["record"].dump());
  const bool ok = store.Save();
  store.Close();
  if (!ok) error = "cannot write the replay's save in " + saveDir;
  return ok;
}

// Resets the start flag and the boot frame count, so the same object can play another replay.
void BattleReplay::Install(engine::replay::ReplayData data) {
  started_ = false;
  bootFrames_ = 0;
  player_.Load(std::move(data), &BattleRecorder::Digest);
  engine::Engine::Instance().SetFrameObserver(this);
  // Every ad manager made through this hook from now on is a ReplayAds, so it must be set before
  // the game makes its own.
  Vantor::VantorAdsSdk::makeManager = [] { return std::make_unique<ReplayAds>(); };
}

void BattleReplay::Uninstall() {
  // Leaves the observer alone if another one has taken the place meanwhile.
  if (engine::Engine::Instance().frameObserver() == this) engine::Engine::Instance().SetFrameObserver(nullptr);
  Vantor::VantorAdsSdk::makeManager = nullptr;
  engine::DateTime::SetClockForTests(nullptr);
}

// Indexes the required keys without checking, so the header must have passed Load. Optional keys
// fall back to defaults.
void BattleReplay::ApplyGameHeader() {
  const auto& h = player_.data().header;
  GameData::userData = UserData::FromJson(h["record"]);
  GameData::isDeverloper = h.value("developer", false);
  if (auto* hub = engine::Engine::Instance().FindObjectOfType<GameData>(true)) {
    // Without a recorded flag the tutorial counts as on when the recorded player has completed no
    // campaign level.
    hub->isTutorial = h.value("tutorial", GameData::userData.levelCampaginComplete == 0);
    hub->isWatchedVideo = h.value("watchedVideo", false);
  }
  std::map<std::string, std::string> remote;
  // Texts are taken as they are, because dump would put quotes around them; other values become
  // their JSON text, so the number 5 turns into "5".
  for (const auto& [k, v] : h["remoteConfig"].items()) remote[k] = v.is_string() ? v.get<std::string>() : v.dump();
  RemoteConfig::CONFIG = RemoteConfig::FromRemoteValues(remote);
  Vantor::VantorAdsSdk::s_lastTimeShowInter = h["lastInterstitial"].get<float>();
  GamePlayController::_state = static_cast<GameState>(h.value("gameState", 0));
  // The calendar follows the replay's own time from the recorded moment.
  const double clock = h["clock"].get<double>();
  const double since = h["start"]["time"]["realtimeSinceStartup"].get<double>();
  // With a recorded clock of 1000 and a start at 40, a realtimeSinceStartup of 42.5 gives 1002.5
  // seconds since the epoch. Both numbers are captured by value, so the clock does not depend on
  // the header staying in memory.
  engine::DateTime::SetClockForTests([clock, since] {
    const double s = clock + (engine::Time::realtimeSinceStartup - since);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(s)));
  });
}

// Only the first build of the scene starts the replay; later builds belong to the recording. The
// header goes in first, so the recorded state is in place when the player begins within the
// current frame.
void BattleReplay::SceneWillBuild(const std::string& scene) {
  if (scene != "Game" || started_) return;
  started_ = true;
  ApplyGameHeader();
  player_.BeginInsideFrame();
}

// Boot frames get no recorded input, as the recording does not cover them.
void BattleReplay::FrameInput(float) {
  if (started_) player_.FrameInput();
}

bool BattleReplay::AppEvent(int, bool) { return player_.delivering(); }

bool BattleReplay::RunUpToStart() {
  auto& eng = engine::Engine::Instance();
  const float dt = player_.data().header["frameTime"].get<float>();
  // The splash waits a few seconds; a minute of frames without the battle's scene is a fault.
  const uint64_t limit = static_cast<uint64_t>(60.0 / dt);
  // At a frame time of 0.02 the limit is 3000 frames. The count is a member, so a second call goes
  // on from where the first stopped.
  while (!started_ && bootFrames_ < limit && !engine::Application::quitRequested) {
    eng.Tick(dt);
    ++bootFrames_;
  }
  return started_;
}

int BattleReplay::RunHeadless() {
  if (!RunUpToStart()) {
    engine::log::Error("replay: the game never reached the battle's scene");
    return 1;
  }
  // Step gives false at the end and at a divergence alike; the result of Finish tells them apart.
  while (Step()) {
  }
  return Finish().ok ? 0 : 1;
}

std::string BattleReplay::Describe() const {
  const auto& d = player_.data();
  const auto& r = player_.result();
  const std::string what = fmt::format("replay of stage {} ({} frames{})", d.header.value("stage", 0), d.frameCount,
                                       d.complete ? "" : ", cut short by a bug report");
  if (!r.ok) return what + ": diverges at " + r.message;
  // Only a complete recording has a final digest to print, padded to 16 hex digits: 255 reads
  // 00000000000000ff.
  return fmt::format("{}: every digest matches{}", what,
                     d.complete ? fmt::format(" (final {:016x})", d.finalDigest) : std::string(" up to the last kept"));
}
