#pragma once
// 16-bit PCM WAV files: the generator writes them, its tests read them back.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/dsp.h"

namespace soundgen {

// Converts to 16-bit with rounding and clamping; float input is expected within [-1, 1].
std::vector<std::int16_t> ToPcm16(const Buffer& samples);
// The complete file image (RIFF header + data) of a mono 16-bit WAV.
std::vector<std::uint8_t> EncodeWav(const Buffer& samples, int sampleRate = kRate);
bool WriteWav(const std::string& path, const Buffer& samples, int sampleRate = kRate);

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<std::int16_t> samples;  // interleaved
};
// Reads a PCM 16-bit WAV; false (with a reason in error) for anything else or a damaged file.
bool ReadWav(const std::string& path, WavData& out, std::string& error);
bool DecodeWav(const std::vector<std::uint8_t>& bytes, WavData& out, std::string& error);

}  // namespace soundgen
