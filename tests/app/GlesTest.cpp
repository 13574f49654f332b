// The OpenGL ES 3.0 path draws what desktop GL draws: the same scripted run (seeded, fixed
// frame time) under both contexts gives the same home screen and battle frame, within what
// two drivers may round differently, and no GL call fails on ES.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stb/stb_image.h>

namespace {

std::string RunShots(const std::string& api, const std::string& dir, int& code) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + TURNSTRIKE_BIN + " --gl " + api +
                    " --seed 7 --save-dir " + dir + " --shots " + dir + " --shots-until battle 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int status = pclose(p);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

struct Difference {
  double meanAbs = 0;     // mean absolute difference per channel, 0..255
  double shareOff = 0;    // share of pixels with a channel more than 32 apart
  bool sameSize = false;
};

Difference Compare(const std::string& a, const std::string& b) {
  int wa, ha, wb, hb, c;
  unsigned char* pa = stbi_load(a.c_str(), &wa, &ha, &c, 3);
  unsigned char* pb = stbi_load(b.c_str(), &wb, &hb, &c, 3);
  Difference d;
  if (pa && pb && wa == wb && ha == hb) {
    d.sameSize = true;
    long long sum = 0, off = 0;
    const long long n = static_cast<long long>(wa) * ha;
    for (long long i = 0; i < n; ++i) {
      int worst = 0;
      for (int k = 0; k < 3; ++k) {
        int v = std::abs(pa[i * 3 + k] - pb[i * 3 + k]);
        sum += v;
        worst = std::max(worst, v);
      }
      if (worst > 32) ++off;
    }
    d.meanAbs = static_cast<double>(sum) / (3.0 * n);
    d.shareOff = static_cast<double>(off) / n;
  }
  stbi_image_free(pa);
  stbi_image_free(pb);
  return d;
}

TEST(Gles, HomeAndBattleLookTheSameOnOpenGlEsAndDesktopGl) {
  const std::string base = std::filesystem::temp_directory_path() / ("ts_gles_" + std::to_string(getpid()));
  int coreCode = -1, esCode = -1;
  const std::string coreOut = RunShots("core", base + "/core", coreCode);
  if (coreCode != 0 && coreOut.find("cannot open offscreen GL") != std::string::npos)
    GTEST_SKIP() << "no offscreen GL on this machine";
  ASSERT_EQ(coreCode, 0) << coreOut;
  const std::string esOut = RunShots("es3", base + "/es3", esCode);
  ASSERT_EQ(esCode, 0) << esOut;
  EXPECT_NE(esOut.find("OpenGL ES 3."), std::string::npos) << "the log names the ES context\n" << esOut;
  EXPECT_EQ(coreOut.find("OpenGL ES"), std::string::npos) << coreOut;
  for (const std::string* out : {&coreOut, &esOut})
    EXPECT_EQ(out->find("GL error"), std::string::npos) << *out;

  // The battle is caught in a blow: two runs of one build already differ in a few of its hit
  // sparks (about 0.2 % of the pixels); a context that draws differently moves far more.
  const std::pair<const char*, double> shots[] = {{"02_home_upgrades_gold.png", 0.002}, {"13_battle.png", 0.005}};
  for (auto [shot, share] : shots) {
    SCOPED_TRACE(shot);
    Difference d = Compare(base + "/core/" + shot, base + "/es3/" + shot);
    ASSERT_TRUE(d.sameSize) << "both pictures exist and have one size";
    EXPECT_LT(d.meanAbs, 1.0) << "mean difference per channel";
    EXPECT_LT(d.shareOff, share) << "share of pixels clearly apart";
    std::printf("%s: mean difference %.3f per channel, %.4f%% of pixels more than 32 apart\n", shot, d.meanAbs,
                100.0 * d.shareOff);
  }
  std::filesystem::remove_all(base);
}

}  // namespace
