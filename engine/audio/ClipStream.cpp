/*
 * Finds the samples in a WAV file and feeds them, converted, to whoever asks for device audio.
 * ProbeWav walks the chunks once and yields a layout, which a ClipStream then uses to seek and to
 * set up its SDL converter. Read drains the converter and calls Refill when it runs dry; Refill
 * puts in the next block of source frames, rewinding at the end of a pass if the clip loops.
 */
#include "engine/audio/ClipStream.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace engine {

namespace {

// The top byte is widened to unsigned first: as a promoted int, a value of 128 or more shifted by
// 24 would reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr int kReadBytes = 16384;  // source bytes per refill

}  // namespace

std::optional<WavLayout> ProbeWav(const std::string& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return std::nullopt;
  const int64_t size = SDL_RWsize(rw);
  uint8_t head[12];
  std::optional<WavLayout> out;
  bool haveFormat = false;
  WavLayout w;
  if (size >= 12 && SDL_RWread(rw, head, 1, 12) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0) {
    int64_t at = 12;
    uint8_t ch[8];
    // Chunks in any order; a data chunk before its format chunk is not playable.
    while (at + 8 <= size && SDL_RWseek(rw, at, RW_SEEK_SET) == at && SDL_RWread(rw, ch, 1, 8) == 8) {
      // Held in 64 bits so that a length near 4 GB cannot overflow the offset sums below.
      const int64_t len = Le32(ch + 4);
      if (std::memcmp(ch, "fmt ", 4) == 0 && len >= 16) {
        uint8_t f[16];
        if (SDL_RWread(rw, f, 1, 16) != 16) break;
        const uint16_t tag = Le16(f);
        w.channels = Le16(f + 2);
        w.rate = static_cast<int>(Le32(f + 4));
        const int bits = Le16(f + 14);
        w.sdlFormat = tag == 1 && bits == 8    ? AUDIO_U8
                      : tag == 1 && bits == 16 ? AUDIO_S16LSB
                      : tag == 1 && bits == 32 ? AUDIO_S32LSB
                      : tag == 3 && bits == 32 ? AUDIO_F32LSB
                                               : 0;
        w.frameBytes = w.channels * bits / 8;
        // Passing this also makes frameBytes at least 1, which the remainder taken for the data
        // chunk relies on.
        haveFormat = w.sdlFormat != 0 && w.channels >= 1 && w.channels <= 8 && w.rate >= 1000 && w.rate <= 384000;
        if (!haveFormat) break;
      } else if (std::memcmp(ch, "data", 4) == 0) {
        if (!haveFormat) break;
        w.dataOffset = at + 8;
        // The header may claim more than the file holds, so the length is cut to the file, then to
        // whole frames: 10003 bytes of 4-byte frames become 10000.
        w.dataBytes = std::min(len, size - w.dataOffset);
        w.dataBytes -= w.dataBytes % w.frameBytes;
        if (w.dataBytes > 0) out = w;
        break;
      }
      // Chunks start at even offsets: one of 5 bytes takes 8 + 5 + 1 = 14.
      at += 8 + len + (len & 1);
    }
  }
  SDL_RWclose(rw);
  return out;
}

ClipStream::ClipStream(const std::string& file, const WavLayout& layout, int rate, uint16_t format, int channels, bool loop)
    : layout_(layout), loop_(loop) {
  file_ = SDL_RWFromFile(file.c_str(), "rb");
  stream_ = SDL_NewAudioStream(layout.sdlFormat, static_cast<Uint8>(layout.channels), layout.rate, format,
                               static_cast<Uint8>(channels), rate);
  if (file_ && SDL_RWseek(file_, layout_.dataOffset, RW_SEEK_SET) == layout_.dataOffset) left_ = layout_.dataBytes;
  else ended_ = true;
}

ClipStream::~ClipStream() {
  if (stream_) SDL_FreeAudioStream(stream_);
  if (file_) SDL_RWclose(file_);
}

bool ClipStream::Refill() {
  if (ended_ || !ok()) return false;
  if (left_ == 0) {
    if (!loop_) {
      // Set up to run once: ended_ makes the next call return false after these samples are
      // drained.
      SDL_AudioStreamFlush(stream_);  // the resampler's last samples
      ended_ = true;
      return SDL_AudioStreamAvailable(stream_) > 0;
    }
    if (SDL_RWseek(file_, layout_.dataOffset, RW_SEEK_SET) != layout_.dataOffset) return ended_ = true, false;
    left_ = layout_.dataBytes;
  }
  uint8_t buf[kReadBytes];
  // Whole frames only, so a block never splits one: with 12-byte frames, 16380 of the 16384 bytes
  // are used.
  int64_t want = std::min<int64_t>(left_, kReadBytes - kReadBytes % layout_.frameBytes);
  size_t got = SDL_RWread(file_, buf, 1, static_cast<size_t>(want));
  got -= got % static_cast<size_t>(layout_.frameBytes);
  if (got == 0) {
    // The file shrank under us: end here rather than spin on a loop that yields nothing.
    ended_ = true;
    return false;
  }
  left_ -= static_cast<int64_t>(got);
  // A short read ends the pass, so the next call rewinds or flushes.
  if (static_cast<int64_t>(got) < want) left_ = 0;
  return SDL_AudioStreamPut(stream_, buf, static_cast<int>(got)) == 0;
}

void ClipStream::Read(uint8_t* out, int bytes) {
  int done = 0;
  while (done < bytes) {
    // A result of 0 means the converter needs more input, and the loop goes round again after a
    // successful refill.
    int got = ok() ? SDL_AudioStreamGet(stream_, out + done, bytes - done) : -1;
    if (got > 0) {
      done += got;
      continue;
    }
    if (got < 0 || !Refill()) break;
  }
  if (done < bytes) std::memset(out + done, 0, static_cast<size_t>(bytes - done));
}

}  // namespace engine
