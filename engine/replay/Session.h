#pragma once
// Recording and playing frames. The recorder keeps what each frame consumed; the player
// pushes it back before the same frame and checks the world's digest as it goes. Outside
// answers (an ad's outcome, the wall clock) go through Answers, so a replay gets the
// recorded value instead of asking the outside world.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/replay/ReplayFile.h"

namespace engine::replay {

enum class Mode { Off, Record, Play };

class Answers {
 public:
  static Mode mode();
  // Off: live(); Record: live(), kept with the frame; Play: the recorded value (a mismatch
  // of tags is a divergence and answers live()).
  static int64_t Ask(uint32_t tag, const std::function<int64_t()>& live);
  // Record: keeps an answer the game did not ask for (an ad closing by itself).
  static void Note(uint32_t tag, int64_t value);
  // Play: takes the next answer of this frame when it has this tag.
  static bool Take(uint32_t tag, int64_t& value);
};

// A digest of the world: every object not kept across scenes (name, activity, pose, rounded so
// it names a state rather than the last bit of a float) and the random stream. The game may mix
// more in. With the kept objects too it is the whole run's fingerprint the program prints.
uint64_t SceneDigest(bool withKeptObjects = false);
// The same objects' exact bits (world position and rotation, local scale) and the random
// stream, kept objects included: two builds that agree here compute the very same world. With
// `lines`, one line per object ("name active px py pz qw qx qy qz sx sy sz" as float bit
// patterns), to name the first object and field where two runs part.
uint64_t SceneBits(std::string* lines = nullptr);

class FrameRecorder {
 public:
  ~FrameRecorder();
  // Starts inside the current frame (its input is already fixed): that frame is frame 0.
  void Start(const Json& header, int digestEvery, std::function<uint64_t()> digest);
  bool recording() const { return active_; }
  void SetHeader(const Json& header);
  // Engine hooks, forwarded by the frame observer.
  void FrameInput(float dt);
  void AppEvent(int kind, bool value);
  // The file so far; `complete` false marks a recording cut short (bug report).
  std::string Bytes(bool complete);
  // Ends the recording: the world after the last frame is the final digest.
  std::string Stop();
  const ReplayWriter& writer() const { return writer_; }
  uint64_t frames() const { return writer_.frameCount() + (active_ ? 1 : 0); }

 private:
  void CloseFrame();
  Json Merge(const Json& header) const;
  ReplayWriter writer_;
  Json start_;  // the engine's state when frame 0 began
  float firstDt_ = 0.f;
  Frame current_;
  std::vector<replay::AppEvent> pendingApp_;
  std::pair<int, int> screen_{0, 0};
  int digestEvery_ = 60;
  uint64_t index_ = 0;
  std::function<uint64_t()> digest_;
  bool active_ = false;
};

struct PlayResult {
  bool ok = true;
  uint64_t frames = 0;           // frames played
  uint64_t divergedAt = 0;       // frame index of the first mismatch
  uint64_t expected = 0, got = 0;
  std::string message;
};

class FramePlayer {
 public:
  ~FramePlayer();
  void Load(ReplayData data, std::function<uint64_t()> digest);
  // Inside the frame where the recording began (the observer's SceneWillBuild): the frame's
  // events and answers become frame 0's.
  void BeginInsideFrame();
  // Engine hook: checks the previous frame's digest, then serves this frame's answers.
  void FrameInput();
  // Feeds the next frame's events and runs it. False at the end or after a divergence.
  bool Step();
  bool finished() const { return index_ >= data_.frameCount || !result_.ok; }
  // After the last frame: the final digest.
  const PlayResult& Finish();
  const PlayResult& result() const { return result_; }
  const ReplayData& data() const { return data_; }
  uint64_t index() const { return index_; }
  // The answers a frame consumed that were not asked for: a divergence.
  void Diverge(const std::string& message);
  // True while the player itself sends the recorded focus and pause changes.
  bool delivering() const { return delivering_; }

 private:
  const Frame& At(uint64_t index);
  ReplayData data_;
  std::function<uint64_t()> digest_;
  uint64_t index_ = 0;      // the frame running (or next to run)
  size_t slot_ = 0;         // its entry in data_.frames
  uint64_t slotStart_ = 0;  // frame index of that entry's first repeat
  bool delivering_ = false;
  std::pair<int, int> screen_{0, 0};
  PlayResult result_;
};

}  // namespace engine::replay
