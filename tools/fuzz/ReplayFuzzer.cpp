// libFuzzer target: a replay file from anywhere (a player's bug report, a download), through
// the reader. A file the reader accepts must write back to the same frames: encode, read
// again, compare. Any crash, sanitizer report, exception or mismatch is a bug; a refusal with
// a message is the expected outcome for bad input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/replay/ReplayFile.h"

namespace {
bool Same(const engine::replay::Frame& a, const engine::replay::Frame& b) {
  if (a.dt != b.dt || a.pointers.size() != b.pointers.size() || a.keys.size() != b.keys.size() ||
      a.text != b.text || a.answers.size() != b.answers.size() || a.appEvents.size() != b.appEvents.size() ||
      a.screen != b.screen || a.digest != b.digest)
    return false;
  for (size_t i = 0; i < a.pointers.size(); ++i)
    if (a.pointers[i].phase != b.pointers[i].phase || a.pointers[i].pointerId != b.pointers[i].pointerId ||
        a.pointers[i].position != b.pointers[i].position)
      return false;
  for (size_t i = 0; i < a.keys.size(); ++i)
    if (a.keys[i].key != b.keys[i].key || a.keys[i].down != b.keys[i].down) return false;
  for (size_t i = 0; i < a.answers.size(); ++i)
    if (a.answers[i].tag != b.answers[i].tag || a.answers[i].value != b.answers[i].value) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::replay;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReplayData d;
  std::string error;
  if (!ReadReplay(bytes, d, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // Write it again frame by frame (runs unfolded) and read that back.
  ReplayWriter w;
  w.Begin(d.header, d.header.value("frameTime", 0.f));
  uint64_t frames = 0;
  for (const Frame& f : d.frames)
    for (uint64_t i = 0; i < f.repeat; ++i, ++frames) w.AddFrame(f);
  if (frames != d.frameCount) std::abort();
  ReplayData again;
  if (!ReadReplay(w.Finish(d.finalDigest, d.complete), again, error)) std::abort();
  if (again.frameCount != d.frameCount || again.finalDigest != d.finalDigest || again.complete != d.complete)
    std::abort();
  // Compare frame by frame across the two foldings of empty runs.
  size_t ia = 0, ib = 0;
  uint64_t ra = 0, rb = 0;
  while (ia < d.frames.size() && ib < again.frames.size()) {
    if (!Same(d.frames[ia], again.frames[ib])) std::abort();
    if (++ra == d.frames[ia].repeat) ++ia, ra = 0;
    if (++rb == again.frames[ib].repeat) ++ib, rb = 0;
  }
  return 0;
}
