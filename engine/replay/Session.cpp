/*
 * Records what the game consumes in each frame and plays it back, checking that the world comes
 * out the same. Recorder and player install themselves in shared globals, through which Answers
 * either logs outside values or hands back recorded ones. A recording runs Start, FrameInput per
 * frame, then Stop. Playback runs Load, BeginInsideFrame, Step until it returns false, then
 * Finish, and FrameInput must be called within the Tick of each Step. World digests stored with
 * some frames and at the end show where a playback left the recording.
 */
#include "engine/replay/Session.h"

#include <glm/gtc/quaternion.hpp>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>

#include "engine/io/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"

namespace engine::replay {
namespace {
// One session at a time: the mode and the matching frame pointer are set and cleared together, and
// Answers checks both.
Mode g_mode = Mode::Off;
// Points at the recorder's own current_, so an active recorder must stay at its address.
Frame* g_recording = nullptr;   // the frame being recorded
// Points into the player's data_.frames, which must not change while it is set.
const Frame* g_playing = nullptr;  // the frame being played
size_t g_cursor = 0;            // next answer of g_playing
FramePlayer* g_player = nullptr;

Json TimeJson() {
  return {{"time", Time::time},
          {"unscaledTime", Time::unscaledTime},
          {"fixedTime", Time::fixedTime},
          {"deltaTime", Time::deltaTime},
          {"unscaledDeltaTime", Time::unscaledDeltaTime},
          {"timeScale", Time::timeScale},
          {"frameCount", Time::frameCount},
          {"realtimeSinceStartup", Time::realtimeSinceStartup}};
}
// Reads the keys TimeJson writes, so the two must change together; at() throws when one is
// missing.
void ApplyTime(const Json& t) {
  Time::time = t.at("time").get<float>();
  Time::unscaledTime = t.at("unscaledTime").get<float>();
  Time::fixedTime = t.at("fixedTime").get<float>();
  Time::deltaTime = t.at("deltaTime").get<float>();
  Time::unscaledDeltaTime = t.at("unscaledDeltaTime").get<float>();
  Time::timeScale = t.at("timeScale").get<float>();
  Time::frameCount = t.at("frameCount").get<int>();
  Time::realtimeSinceStartup = t.at("realtimeSinceStartup").get<double>();
}
}  // namespace

Mode Answers::mode() { return g_mode; }

// Recording calls live and logs its value; playing returns the logged value without calling live.
// Answers match by order and tag. With tags 5, 7 recorded, asking 5 advances, asking 9 reports a
// divergence and falls through to live, and 7 can still be taken next.
int64_t Answers::Ask(uint32_t tag, const std::function<int64_t()>& live) {
  if (g_mode == Mode::Record && g_recording) {
    int64_t v = live();
    g_recording->answers.push_back({tag, v});
    return v;
  }
  if (g_mode == Mode::Play && g_playing) {
    if (g_cursor < g_playing->answers.size() && g_playing->answers[g_cursor].tag == tag)
      return g_playing->answers[g_cursor++].value;
    if (g_player)
      g_player->Diverge(fmt::format("the game asked for answer {} that the recording does not have here", tag));
  }
  return live();
}

// Logs a value that arrived without a question, in the same list as Ask's, so the order between
// both kinds counts. Take is its counterpart in playback.
void Answers::Note(uint32_t tag, int64_t value) {
  if (g_mode == Mode::Record && g_recording) g_recording->answers.push_back({tag, value});
}

// A missing or different answer is no divergence here, so a caller can try in any frame; value and
// cursor then stay as they were.
bool Answers::Take(uint32_t tag, int64_t& value) {
  if (g_mode != Mode::Play || !g_playing) return false;
  if (g_cursor >= g_playing->answers.size() || g_playing->answers[g_cursor].tag != tag) return false;
  value = g_playing->answers[g_cursor++].value;
  return true;
}

namespace {
// World positions exactly as Transform::position() computes them (the same arithmetic, so the
// same bits), with a parent's world matrix built once per walk of the scene rather than once
// per child: siblings share it. Valid while nothing moves, i.e. during one walk.
class WorldPositions {
 public:
  glm::vec3 Of(const Transform* t) {
    const Transform* p = t->parent();
    if (!p) return t->localPosition;
    // A slot picked from the parent's address, without its low bits, which alignment tends to make
    // equal. Two parents sharing a slot evict each other, which costs a rebuilt matrix but cannot
    // give a wrong one, as the stored parent is compared.
    Entry& e = cache_[(reinterpret_cast<uintptr_t>(p) >> 4) % cache_.size()];
    if (e.parent != p) {
      e.parent = p;
      e.world = p->localToWorldMatrix();
    }
    return glm::vec3(e.world * glm::vec4(t->localPosition, 1.f));
  }

 private:
  struct Entry {
    const Transform* parent = nullptr;
    glm::mat4 world{1.f};
  };
  std::array<Entry, 64> cache_;
};
}  // namespace

// Hashes name, active flag, position and rotation in the engine's object order, so a different
// order changes the digest too. Scale is left out.
uint64_t SceneDigest(bool withKeptObjects) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) { h = Checksum(static_cast<const char*>(data), n, h); };
  WorldPositions world;
  for (const auto& o : Engine::Instance().objects()) {
    if (o->persistent() && !withKeptObjects) continue;
    mix(o->name().data(), o->name().size());
    bool active = o->activeInHierarchy();
    mix(&active, 1);
    glm::vec3 p = world.Of(o->transform());
    glm::quat q = o->transform()->rotation();
    // Rounded to thousandths, so 1.2341 and 1.2344 both count as 1234. A tiny difference can still
    // show when it straddles a rounding edge: 0.00049 gives 0, 0.00051 gives 1.
    int32_t v[7] = {static_cast<int32_t>(std::lround(p.x * 1000)), static_cast<int32_t>(std::lround(p.y * 1000)),
                    static_cast<int32_t>(std::lround(p.z * 1000)), static_cast<int32_t>(std::lround(q.w * 1000)),
                    static_cast<int32_t>(std::lround(q.x * 1000)), static_cast<int32_t>(std::lround(q.y * 1000)),
                    static_cast<int32_t>(std::lround(q.z * 1000))};
    mix(v, sizeof v);
  }
  // The generator's state reveals an extra or missing random draw even before it moves an object.
  auto r = Random::state();
  mix(&r, sizeof r);
  return h;
}

// The strict counterpart of SceneDigest: exact float bits, scale included, kept objects too, so
// even 0 and -0 differ. With lines given, it appends one line per object, so that two runs can be
// compared to find the first object that differs.
uint64_t SceneBits(std::string* lines) {
  uint64_t h = 1469598103934665603ull;
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  WorldPositions world;
  for (const auto& o : Engine::Instance().objects()) {
    const glm::vec3 p = world.Of(o->transform()), s = o->transform()->localScale;
    const glm::quat q = o->transform()->rotation();
    const uint32_t v[11] = {bits(p.x), bits(p.y), bits(p.z), bits(q.w), bits(q.x), bits(q.y),
                            bits(q.z), bits(s.x), bits(s.y), bits(s.z), o->activeInHierarchy() ? 1u : 0u};
    h = Checksum(o->name().data(), o->name().size(), h);
    h = Checksum(reinterpret_cast<const char*>(v), sizeof v, h);
    if (lines)
      *lines += fmt::format("{} {} {:08x} {:08x} {:08x} {:08x} {:08x} {:08x} {:08x} {:08x} {:08x} {:08x}\n", o->name(),
                            v[10], v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
  }
  auto r = Random::state();
  h = Checksum(reinterpret_cast<const char*>(&r), sizeof r, h);
  if (lines) *lines += fmt::format("digest {:016x}\n", h);
  return h;
}

// --- recording ---

void FrameRecorder::Start(const Json& header, int digestEvery, std::function<uint64_t()> digest) {
  // At least 1, because CloseFrame divides by it.
  digestEvery_ = std::max(1, digestEvery);
  digest_ = std::move(digest);
  index_ = 0;
  pendingApp_.clear();
  // The size to compare with later, so that a frame stores a size just when it changed.
  screen_ = {Input::screenWidth(), Input::screenHeight()};
  const auto held = Input::heldState();
  const auto r = Random::state();
  start_ = {{"time", TimeJson()},
            {"random", {r.x, r.y, r.z, r.w}},
            {"screen", {screen_.first, screen_.second}},
            {"held", {{"down", held.down}, {"x", held.position.x}, {"y", held.position.y}, {"keys", held.keys}}}};
  // Serves both as the header's frame time and as the first frame's dt, which therefore need not
  // be stored with that frame.
  firstDt_ = Time::unscaledDeltaTime;
  writer_.Begin(Merge(header), firstDt_);
  current_ = Frame{};
  current_.dt = firstDt_;
  // Recording starts inside a running frame whose input was already handed out, so its events are
  // read from the frame itself; FrameInput takes later ones from the queue.
  current_.pointers = Input::pointerEvents();
  current_.keys = Input::keyEvents();
  current_.text = Input::textEvents();
  active_ = true;
  g_mode = Mode::Record;
  g_recording = &current_;
}

// The player needs these keys, so they are set last and replace any of the same name in the
// caller's header.
Json FrameRecorder::Merge(const Json& header) const {
  Json h = header;
  h["frameTime"] = firstDt_;
  h["start"] = start_;
  h["digestEvery"] = digestEvery_;
  return h;
}

void FrameRecorder::SetHeader(const Json& header) { writer_.SetHeader(Merge(header)); }

void FrameRecorder::AppEvent(int kind, bool value) {
  // Held back until FrameInput opens the next frame, because the player delivers these events
  // before that frame's Tick.
  if (active_) pendingApp_.push_back({static_cast<uint8_t>(kind), value});
}

void FrameRecorder::CloseFrame() {
  // With digestEvery_ 10, frames 9, 19, 29 and so on get a digest. It is taken when the frame is
  // over, so it describes the world the frame left behind.
  if (index_ % digestEvery_ == static_cast<uint64_t>(digestEvery_ - 1)) current_.digest = digest_();
  writer_.AddFrame(current_);
  ++index_;
}

// Must run before the new frame changes the world, since closing the previous one may take its
// digest, and before the queued input is consumed. Answers asked after this go to the new frame.
// current_ is assigned in place, so g_recording stays valid.
void FrameRecorder::FrameInput(float dt) {
  if (!active_) return;
  CloseFrame();
  current_ = Frame{};
  current_.dt = dt;
  current_.appEvents.swap(pendingApp_);
  std::pair<int, int> screen{Input::screenWidth(), Input::screenHeight()};
  if (screen != screen_) current_.screen = screen_ = screen;
  current_.pointers = Input::queuedPointerEvents();
  current_.keys = Input::queuedKeyEvents();
  current_.text = Input::queuedTextEvents();
}

// Works on a copy of the writer, so a recording can be saved while it goes on. The unfinished
// frame is included without a digest of its own; before Start there is no digest function and the
// final digest is 0.
std::string FrameRecorder::Bytes(bool complete) {
  ReplayWriter copy = writer_;
  if (active_) copy.AddFrame(current_);
  return copy.Finish(digest_ ? digest_() : 0, complete);
}

std::string FrameRecorder::Stop() {
  if (!active_) return {};
  CloseFrame();
  std::string bytes = writer_.Finish(digest_(), true);
  active_ = false;
  // Clears the globals only if they are still this recorder's; another may have started since.
  if (g_recording == &current_) {
    g_recording = nullptr;
    g_mode = Mode::Off;
  }
  return bytes;
}

FrameRecorder::~FrameRecorder() {
  if (g_recording == &current_) {
    g_recording = nullptr;
    g_mode = Mode::Off;
  }
}

// --- playing ---

void FramePlayer::Load(ReplayData data, std::function<uint64_t()> digest) {
  // Frees the old frames, so it must not be called while this player is active and g_playing
  // points into them.
  data_ = std::move(data);
  digest_ = std::move(digest);
  index_ = slot_ = slotStart_ = 0;
  result_ = PlayResult();
}

// Finds the stored frame for a frame number by walking forward from the last one found, so numbers
// must not decrease. With repeats 1, 5, 1, number 3 falls in slot 1, which starts at 1, and number
// 6 in slot 2.
const Frame& FramePlayer::At(uint64_t index) {
  while (slot_ + 1 < data_.frames.size() && index >= slotStart_ + data_.frames[slot_].repeat) {
    slotStart_ += data_.frames[slot_].repeat;
    ++slot_;
  }
  return data_.frames[slot_];
}

void FramePlayer::Diverge(const std::string& message) {
  // The first divergence is kept, as later ones are likely to follow from it.
  if (!result_.ok) return;
  result_.ok = false;
  result_.divergedAt = index_;
  result_.message = fmt::format("frame {}: {}", index_, message);
}

// The mirror of FrameRecorder::Start: called in the middle of a frame, it restores time, random
// state, screen and held input, then makes that frame number 0. With no frames it returns without
// becoming the active player.
void FramePlayer::BeginInsideFrame() {
  if (data_.frames.empty()) return;
  const Json& s = data_.header.at("start");
  ApplyTime(s.at("time"));
  const auto& r = s.at("random");
  Random::setState({r.at(0).get<uint32_t>(), r.at(1).get<uint32_t>(), r.at(2).get<uint32_t>(), r.at(3).get<uint32_t>()});
  screen_ = {s.at("screen").at(0).get<int>(), s.at("screen").at(1).get<int>()};
  Input::SetScreenSize(screen_.first, screen_.second);
  const auto& held = s.at("held");
  Input::SetHeldState({held.at("down").get<bool>(), {held.at("x").get<float>(), held.at("y").get<float>()},
                       held.at("keys").get<unsigned>()});
  index_ = 0;
  const Frame& f = At(0);
  // Replaces the running frame's events directly; pushed events would wait in the queue for the
  // next frame.
  Input::SetFrameEvents(f.pointers, f.keys, f.text);
  g_mode = Mode::Play;
  g_player = this;
  g_playing = &f;
  g_cursor = 0;
}

void FramePlayer::FrameInput() {
  // Frame 0 was set up by BeginInsideFrame and has no frame before it to check.
  if (g_player != this || index_ == 0) return;
  // The frame before this one is over: all its answers taken, its world as recorded.
  const Frame& prev = *g_playing;
  if (g_cursor < prev.answers.size())
    Diverge(fmt::format("answer {} of the recording was never asked for", prev.answers[g_cursor].tag));
  if (prev.digest && result_.ok) {
    const uint64_t d = digest_();
    if (d != *prev.digest) {
      result_.ok = false;
      result_.divergedAt = index_ - 1;
      result_.expected = *prev.digest;
      result_.got = d;
      result_.message = fmt::format("frame {}: world digest {:016x}, the recording has {:016x}", index_ - 1, d,
                                    *prev.digest);
    }
  }
  // Switched here and not in Step, so that answers asked while focus and pause events are
  // delivered still come from the previous frame, just as the recorder logs them.
  g_playing = &At(index_);
  g_cursor = 0;
}

bool FramePlayer::Step() {
  // Frame 0 is already running, so a recording of 3 frames allows two steps, to frames 1 and 2.
  if (finished() || index_ + 1 >= data_.frameCount) return false;
  const uint64_t next = index_ + 1;
  const Frame& f = At(next);
  auto& eng = Engine::Instance();
  delivering_ = true;
  for (const auto& e : f.appEvents) {
    if (e.kind == 0) eng.SendApplicationFocus(e.value);
    else eng.SendApplicationPause(e.value);
  }
  delivering_ = false;
  // The recorded size holds whatever the window does meanwhile (a viewer's own resizes).
  if (f.screen) screen_ = *f.screen;
  Input::SetScreenSize(screen_.first, screen_.second);
  for (const auto& p : f.pointers) Input::PushPointer(p);
  for (const auto& k : f.keys) Input::PushKey(k);
  for (const auto& t : f.text) Input::PushText(t);
  // Set before Tick, because FrameInput uses it to find the frame to play.
  index_ = next;
  eng.Tick(f.dt);
  result_.frames = index_ + 1;
  return result_.ok;
}

// Checks the last frame itself, as no further FrameInput will do so, then gives up the globals. A
// second call skips the checks and returns the same result.
const PlayResult& FramePlayer::Finish() {
  if (g_player == this && result_.ok) {
    if (g_playing && g_cursor < g_playing->answers.size())
      Diverge(fmt::format("answer {} of the recording was never asked for", g_playing->answers[g_cursor].tag));
    const uint64_t d = digest_();
    const Frame& last = *g_playing;
    // A recording cut short is judged by its last frame's digest, if it has one; otherwise d
    // stands in and nothing is compared.
    const uint64_t want = data_.complete ? data_.finalDigest : (last.digest ? *last.digest : d);
    if (result_.ok && (data_.complete || last.digest) && d != want) {
      result_.ok = false;
      result_.divergedAt = index_;
      result_.expected = want;
      result_.got = d;
      result_.message = fmt::format("frame {} (the last): world digest {:016x}, the recording has {:016x}", index_, d, want);
    }
    if (result_.ok && index_ + 1 < data_.frameCount) {
      result_.ok = false;
      result_.message = fmt::format("stopped at frame {} of {}", index_, data_.frameCount);
    }
  }
  if (g_player == this) {
    g_player = nullptr;
    g_playing = nullptr;
    g_mode = Mode::Off;
  }
  return result_;
}

FramePlayer::~FramePlayer() {
  // Without this, g_player and g_playing would point into a destroyed player.
  if (g_player == this) {
    g_player = nullptr;
    g_playing = nullptr;
    g_mode = Mode::Off;
  }
}

}  // namespace engine::replay
