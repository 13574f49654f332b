/*
 * Converts float samples to 16-bit PCM and moves them to and from WAV files. Writing builds the
 * whole file image in memory, then puts it on disk; reading loads the whole file, then walks its
 * chunks. All multi-byte numbers go through the little-endian helpers, so the host's byte order
 * doesn't matter.
 */
#include "tools/soundgen/wav.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace soundgen {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
// The top byte is widened to unsigned first, because shifting a promoted int by 24 could reach the
// sign bit.
std::uint32_t Get32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::vector<std::int16_t> ToPcm16(const Buffer& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Halves round away from zero: 0.5 gives 16383.5, stored as 16384. Clamping must come before
    // the narrowing cast, or 1.5 would wrap instead of saturating at 32767.
    double v = std::lround(double(samples[i]) * 32767.0);
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    pcm[i] = static_cast<std::int16_t>(v);
  }
  return pcm;
}

std::vector<std::uint8_t> EncodeWav(const Buffer& samples, int sampleRate) {
  std::vector<std::int16_t> pcm = ToPcm16(samples);
  std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after this field: the 44-byte header less its first 8 bytes, plus the data.
  // 100 samples give 200 data bytes and 236 here.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second; one mono frame is 2 bytes, as the block size written next also says.
  Put32(out, static_cast<std::uint32_t>(sampleRate * 2));
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool WriteWav(const std::string& path, const Buffer& samples, int sampleRate) {
  std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
  // Write beside the target and rename, so an interrupted build never leaves half a file.
  std::string tmp = path + ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) return false;
  }
  // The inner scope has closed the stream by now, so buffered bytes are flushed before the rename.
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// On failure out may already hold format fields, so use it only after true.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, WavData& out, std::string& error) {
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFmt = false;
  std::size_t pos = 12;
  while (pos + 8 <= n) {
    std::uint32_t size = Get32(p + pos + 4);
    const std::uint8_t* body = p + pos + 8;
    // The loop condition keeps this subtraction from going below zero.
    if (size > n - pos - 8) {
      error = "chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(p + pos, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "fmt chunk too short";
        return false;
      }
      if (Get16(body) != 1) {
        error = "not PCM";
        return false;
      }
      out.channels = Get16(body + 2);
      out.sampleRate = static_cast<int>(Get32(body + 4));
      out.bitsPerSample = Get16(body + 14);
      if (out.bitsPerSample != 16 || out.channels < 1) {
        error = "only 16-bit PCM is read";
        return false;
      }
      haveFmt = true;
    } else if (std::memcmp(p + pos, "data", 4) == 0) {
      // The format checks happen in the fmt branch, so samples can't be interpreted before it has
      // run.
      if (!haveFmt) {
        error = "data before fmt";
        return false;
      }
      // An odd last byte is dropped: size 5 yields 2 samples. Chunks after this one are not looked
      // at.
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(Get16(body + 2 * i));
      return true;
    }
    // Chunks are padded to even length, and size excludes the pad: size 5 advances 14 bytes.
    pos += 8 + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

bool ReadWav(const std::string& path, WavData& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return DecodeWav(bytes, out, error);
}

}  // namespace soundgen
