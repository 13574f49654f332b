#pragma once
// A long sound (music) read from its WAV file and converted to the device's format a little
// at a time, as the mixer asks for it, instead of decoded whole into memory: a minute of
// stereo music is ~10 MB decoded, a few kilobytes streamed.
#include <cstdint>
#include <optional>
#include <string>

struct SDL_RWops;
struct _SDL_AudioStream;

namespace engine {

// Where the samples of a PCM WAV file are and what they are.
struct WavLayout {
  uint16_t sdlFormat = 0;  // SDL audio format of the samples (AUDIO_S16LSB, ...)
  int channels = 0;
  int rate = 0;
  int64_t dataOffset = 0;  // bytes from the file start
  int64_t dataBytes = 0;   // whole frames only
  int frameBytes = 0;
  double Seconds() const { return rate > 0 && frameBytes > 0 ? double(dataBytes / frameBytes) / rate : 0.0; }
};
// The layout of an uncompressed WAV (8, 16 or 32-bit integer or 32-bit float PCM), or
// nothing for anything else (other codecs, OGG, damaged headers).
std::optional<WavLayout> ProbeWav(const std::string& file);

class ClipStream {
 public:
  // Opens the file for one playback into the device format (rate, SDL format, channels).
  ClipStream(const std::string& file, const WavLayout& layout, int rate, uint16_t format, int channels, bool loop);
  ~ClipStream();
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;
  bool ok() const { return file_ && stream_; }

  // Fills `bytes` of device-format audio: the clip from where it stands, from its start
  // again when it loops, silence after its end when it does not (or when the file fails).
  void Read(uint8_t* out, int bytes);

 private:
  bool Refill();  // false at the end of a clip that does not loop
  WavLayout layout_;
  bool loop_;
  SDL_RWops* file_ = nullptr;
  _SDL_AudioStream* stream_ = nullptr;
  int64_t left_ = 0;  // source bytes not yet read in this pass
  bool ended_ = false;
};

}  // namespace engine
