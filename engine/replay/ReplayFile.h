#pragma once
// The replay file: a JSON header, then what the game consumed frame by frame (frame time,
// pointer, key and text events, answers of outside services, focus and pause changes, the
// screen size), a world digest every few frames and at the end, and a checksum. The byte
// layout is in engine/replay/README.md.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/scene/Input.h"

namespace engine::replay {

constexpr uint16_t kFormatVersion = 1;
// Bounds a reader enforces, so a hostile file cannot make it allocate without end.
constexpr uint32_t kMaxHeaderBytes = 1u << 20;
constexpr uint32_t kMaxEventsPerFrame = 4096;
constexpr uint32_t kMaxTextBytes = 4096;
constexpr uint64_t kMaxFrames = 50'000'000;  // about 9 days at 60 frames a second
constexpr uint64_t kMaxFileBytes = 256ull << 20;

// An answer from outside the game's own simulation (an ad's outcome, a clock), by tag.
struct Answer {
  uint32_t tag = 0;
  int64_t value = 0;
};

// Focus (kind 0) or pause (kind 1) notification delivered before the frame.
struct AppEvent {
  uint8_t kind = 0;
  bool value = false;
};

struct Frame {
  float dt = 0.f;  // the frame time passed to the engine
  uint64_t repeat = 1;  // a reader folds a run of empty frames into one Frame
  std::vector<AppEvent> appEvents;
  std::optional<std::pair<int, int>> screen;  // a new screen size, before the frame
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  std::vector<std::string> text;
  std::vector<Answer> answers;
  std::optional<uint64_t> digest;  // the world after this frame

  bool Empty() const {
    return appEvents.empty() && !screen && pointers.empty() && keys.empty() && text.empty() && answers.empty() &&
           !digest;
  }
};

struct ReplayData {
  uint16_t version = kFormatVersion;
  Json header = Json::object();
  std::vector<Frame> frames;
  uint64_t frameCount = 0;  // frames, counting each repeat
  uint64_t finalDigest = 0;
  bool complete = true;  // false: kept so far when the game failed (bug report)
};

// Builds the file incrementally: frames are encoded as they come, so the bytes so far can be
// written at any moment (a crash) without allocating.
class ReplayWriter {
 public:
  void Begin(const Json& header, float firstDt);
  // The header may be filled in later (the stage once the battle starts); frames stay.
  void SetHeader(const Json& header);
  void AddFrame(const Frame& f);
  // The whole file: header, frames so far, end record.
  std::string Finish(uint64_t finalDigest, bool complete) const;
  uint64_t frameCount() const { return frames_; }
  // For a signal handler: the three parts to write with write(2), no allocation. The end
  // record goes into `end`, which must hold kMaxEndBytes.
  static constexpr size_t kMaxEndBytes = 32;
  const std::string& headBytes() const { return head_; }
  const std::string& frameBytes() const { return body_; }
  size_t EndRecord(uint64_t finalDigest, bool complete, char* end) const;

 private:
  void FlushRun();
  std::string head_, body_;
  uint64_t hash_ = 0;  // checksum of head_ then body_
  uint64_t frames_ = 0;
  uint64_t run_ = 0;  // empty frames waiting to be written as one record
  float lastDt_ = 0.f;
};

// Reads a whole file; false with a message for the player on anything malformed.
bool ReadReplay(const std::string& bytes, ReplayData& out, std::string& error);
bool ReadReplayFile(const std::string& path, ReplayData& out, std::string& error);

uint64_t Checksum(const char* data, size_t n, uint64_t h = 1469598103934665603ull);

}  // namespace engine::replay
