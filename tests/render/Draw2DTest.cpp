// The 2D layer records geometry without a GPU: what the interface asks for must come out as
// the right quads, in few batches, in sorting order.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

using namespace engine;
using namespace engine::render;

namespace {

struct Draw2DTest : ::testing::Test {
  void SetUp() override { Draw2D::Clear(); }
  void TearDown() override { Draw2D::Clear(); }
  static std::pair<float, float> XRange(uint32_t first, uint32_t count) {
    float lo = 1e9f, hi = -1e9f;
    for (uint32_t i = first; i < first + count; ++i) {
      lo = std::min(lo, Draw2D::vertices()[i].x);
      hi = std::max(hi, Draw2D::vertices()[i].x);
    }
    return {lo, hi};
  }
};

TEST_F(Draw2DTest, FillAmountCutsTheQuadButKeepsTheShapeOfTheWholeRect) {
  struct Case {
    FillMethod method;
    float amount;
    float x0, x1, y0, y1;
  } cases[] = {
      {FillMethod::None, 0.3f, 10, 110, 20, 60},        {FillMethod::LeftToRight, 0.25f, 10, 35, 20, 60},
      {FillMethod::RightToLeft, 0.25f, 85, 110, 20, 60}, {FillMethod::BottomToTop, 0.5f, 10, 110, 20, 40},
      {FillMethod::TopToBottom, 0.5f, 10, 110, 40, 60},  {FillMethod::LeftToRight, 7.f, 10, 110, 20, 60},
  };
  for (const Case& c : cases) {
    Draw2D::Clear();
    Draw2D::FillRect({10, 20, 100, 40}, colors::white, 8.f, {c.method, c.amount});
    ASSERT_EQ(Draw2D::vertices().size(), 6u);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (auto& v : Draw2D::vertices()) {
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
      EXPECT_FLOAT_EQ(v.halfW, 50.f);  // corners stay those of the whole bar
      EXPECT_FLOAT_EQ(v.halfH, 20.f);
      EXPECT_FLOAT_EQ(v.x - v.lx, 60.f);
      EXPECT_FLOAT_EQ(v.y - v.ly, 40.f);
    }
    EXPECT_FLOAT_EQ(x0, c.x0) << int(c.method);
    EXPECT_FLOAT_EQ(x1, c.x1) << int(c.method);
    EXPECT_FLOAT_EQ(y0, c.y0) << int(c.method);
    EXPECT_FLOAT_EQ(y1, c.y1) << int(c.method);
  }
  // Nothing at all for an empty bar, an invisible colour or an empty rect.
  Draw2D::Clear();
  Draw2D::FillRect({0, 0, 10, 10}, colors::white, 0, {FillMethod::LeftToRight, 0.f});
  Draw2D::FillRect({0, 0, 10, 10}, colors::clear);
  Draw2D::FillRect({0, 0, 0, 10}, colors::white);
  EXPECT_TRUE(Draw2D::vertices().empty());
}

// A radial fill is a clockwise sweep from twelve o'clock: what it covers is the part of the
// rect whose angle about the centre is inside the sweep, up to the rect's edge.
TEST_F(Draw2DTest, RadialFillSweepsClockwiseFromTheTop) {
  const Rect r{0, 0, 100, 100};  // centre (50, 50); y grows upward
  auto inside = [](const std::vector<Draw2D::Vertex>& v, float px, float py) {
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
      auto s = [&](const Draw2D::Vertex& a, const Draw2D::Vertex& b) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
      };
      float d0 = s(v[i], v[i + 1]), d1 = s(v[i + 1], v[i + 2]), d2 = s(v[i + 2], v[i]);
      if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
    }
    return false;
  };
  struct Probe {
    float amount;
    bool topRight, bottomRight, bottomLeft, topLeft;
  } probes[] = {{0.25f, true, false, false, false}, {0.5f, true, true, false, false},
                {0.75f, true, true, true, false}, {0.99f, true, true, true, true}};
  for (const Probe& p : probes) {
    Draw2D::Clear();
    Draw2D::FillRect(r, colors::white, 10.f, {FillMethod::Radial360, p.amount});
    const auto& v = Draw2D::vertices();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.size() % 6, 0u);
    for (auto& x : v) EXPECT_FLOAT_EQ(x.halfW, 50.f);  // the whole rect's rounded shape
    EXPECT_EQ(inside(v, 80, 80), p.topRight) << p.amount;
    EXPECT_EQ(inside(v, 80, 20), p.bottomRight) << p.amount;
    EXPECT_EQ(inside(v, 20, 20), p.bottomLeft) << p.amount;
    EXPECT_EQ(inside(v, 20, 80), p.topLeft) << p.amount;
    EXPECT_TRUE(inside(v, 55, 95)) << "just right of twelve o'clock is always in";
  }
  // Full is the plain quad; empty draws nothing.
  Draw2D::Clear();
  Draw2D::FillRect(r, colors::white, 0.f, {FillMethod::Radial360, 1.f});
  EXPECT_EQ(Draw2D::vertices().size(), 6u);
  Draw2D::Clear();
  Draw2D::FillRect(r, colors::white, 0.f, {FillMethod::Radial360, 0.f});
  EXPECT_TRUE(Draw2D::vertices().empty());
}

TEST_F(Draw2DTest, CornerRadiusIsLimitedToHalfTheShortSide) {
  Draw2D::FillRect({0, 0, 100, 20}, colors::white, 50.f);
  EXPECT_FLOAT_EQ(Draw2D::vertices()[0].radius, 10.f);
}

TEST_F(Draw2DTest, RectsAndTextShareOneBatchImagesAndClipsSplitIt) {
  auto tex = Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 255));
  Draw2D::Begin(0);
  Draw2D::FillRect({0, 0, 50, 50}, colors::white);
  Draw2D::Text("Hello", {0, 0, 100, 30}, {});
  Draw2D::FillRect({0, 0, 50, 50}, colors::black, 4.f);
  Draw2D::Image(*tex, {0, 0, 10, 10});
  Draw2D::Image(*tex, {20, 0, 10, 10});
  Draw2D::PushClip({0, 0, 5, 5});
  Draw2D::FillRect({0, 0, 50, 50}, colors::white);
  Draw2D::PopClip();
  Draw2D::End();
  ASSERT_EQ(Draw2D::batches().size(), 3u);
  EXPECT_EQ(Draw2D::batches()[0].texture, nullptr);
  EXPECT_EQ(Draw2D::batches()[0].count, 6u * (2 + 5));
  EXPECT_EQ(Draw2D::batches()[1].texture, tex.get());
  EXPECT_EQ(Draw2D::batches()[1].count, 12u);
  EXPECT_TRUE(Draw2D::batches()[2].clipped);
}

TEST_F(Draw2DTest, NestedClipsIntersect) {
  Draw2D::PushClip({0, 0, 100, 100});
  Draw2D::PushClip({50, 50, 100, 100});
  Draw2D::FillRect({0, 0, 10, 10}, colors::white);
  const Rect& c = Draw2D::batches().back().clip;
  EXPECT_FLOAT_EQ(c.x, 50);
  EXPECT_FLOAT_EQ(c.w, 50);
  EXPECT_FLOAT_EQ(c.h, 50);
}

TEST_F(Draw2DTest, LayersKeepTheirSortingOrderAndSequence) {
  Draw2D::Begin(5);
  Draw2D::FillRect({0, 0, 1, 1}, colors::white);
  Draw2D::Begin(-1);  // nested: a popup drawn while a screen's layer is open
  Draw2D::FillRect({0, 0, 1, 1}, colors::white);
  Draw2D::End();
  Draw2D::FillRect({0, 0, 1, 1}, colors::white);
  Draw2D::End();
  ASSERT_EQ(Draw2D::layers().size(), 2u);
  EXPECT_EQ(Draw2D::layers()[0].sortingOrder, 5);
  EXPECT_EQ(Draw2D::layers()[1].sortingOrder, -1);
  ASSERT_EQ(Draw2D::batches().size(), 3u);
  EXPECT_EQ(Draw2D::batches()[0].layer, 0);
  EXPECT_EQ(Draw2D::batches()[1].layer, 1);
  EXPECT_EQ(Draw2D::batches()[2].layer, 0);
}

TEST_F(Draw2DTest, TextMeasureScalesWithSizeAndBreaksLines) {
  for (FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Display}) {
    ASSERT_TRUE(Font::Get(face).loaded());
    glm::vec2 a = Draw2D::MeasureText("Attack 12", face, 20.f);
    glm::vec2 b = Draw2D::MeasureText("Attack 12", face, 40.f);
    EXPECT_GT(a.x, 40.f);
    EXPECT_NEAR(b.x, 2 * a.x, 0.01f);
    EXPECT_NEAR(b.y, 2 * a.y, 0.01f);
    glm::vec2 two = Draw2D::MeasureText("Attack\n12", face, 20.f);
    EXPECT_LT(two.x, a.x);
    EXPECT_NEAR(two.y - a.y, Font::Get(face).lineHeight() * 20.f, 0.01f);
  }
  // Wrapping at spaces: three words that fit one per line.
  float word = Draw2D::MeasureText("WWWW", FontFace::Regular, 20.f).x;
  glm::vec2 wrapped = Draw2D::MeasureText("WWWW WWWW WWWW", FontFace::Regular, 20.f, word * 1.2f);
  glm::vec2 one = Draw2D::MeasureText("WWWW", FontFace::Regular, 20.f);
  EXPECT_NEAR(wrapped.x, word, 0.01f);
  EXPECT_NEAR(wrapped.y, one.y + 2 * Font::Get(FontFace::Regular).lineHeight() * 20.f, 0.01f);
  // A word wider than the box stays whole.
  EXPECT_NEAR(Draw2D::MeasureText("WWWW", FontFace::Regular, 20.f, 5.f).x, word, 0.01f);
}

TEST_F(Draw2DTest, TextAlignmentPlacesTheLineInTheBox) {
  const Rect box{100, 100, 300, 50};
  float w = Draw2D::MeasureText("Gold", FontFace::Bold, 30.f).x;
  for (HAlign a : {HAlign::Left, HAlign::Center, HAlign::Right}) {
    Draw2D::Clear();
    TextStyle st;
    st.face = FontFace::Bold;
    st.size = 30.f;
    st.align = a;
    Draw2D::Text("Gold", box, st);
    auto [lo, hi] = XRange(0, static_cast<uint32_t>(Draw2D::vertices().size()));
    float expectLeft = a == HAlign::Left ? 100.f : a == HAlign::Right ? 400.f - w : 250.f - w / 2;
    // Glyph quads include the distance-field margin of a few pixels.
    EXPECT_NEAR(lo, expectLeft, 6.f);
    EXPECT_NEAR(hi, expectLeft + w, 8.f);
  }
}

TEST_F(Draw2DTest, OutlineDrawsASecondPassUnderTheText) {
  TextStyle st;
  st.outline = 2.f;
  Draw2D::Text("AB", {0, 0, 100, 40}, st);
  ASSERT_EQ(Draw2D::vertices().size(), 24u);
  EXPECT_GT(Draw2D::vertices()[0].radius, 0.f);  // outline threshold first
  EXPECT_FLOAT_EQ(Draw2D::vertices()[12].radius, 0.f);
  EXPECT_FLOAT_EQ(Draw2D::vertices()[0].mode, 1.f);
}

// The fill pass of an outlined text draws on quads smaller than the outline's, yet each still
// holds its glyph's ink with a pixel or more to spare for the smoothed edge, and reads the
// atlas at the same place for the same point on screen (the glyph is not squeezed).
TEST_F(Draw2DTest, FillQuadsOfOutlinedTextHoldTheInkAndReadTheSameField) {
  const Texture& atlas = Font::Atlas();
  for (float size : {16.f, 40.f, 90.f}) {
    Draw2D::Clear();
    TextStyle st;
    st.face = FontFace::Display;
    st.size = size;
    st.outline = size * 0.02f;
    Draw2D::Text("O8", {0, 0, 300, 100}, st);
    const auto& v = Draw2D::vertices();
    if (v.empty()) GTEST_SKIP() << "no font installed";
    ASSERT_EQ(v.size(), 24u);
    for (size_t q = 0; q < 2; ++q) {
      SCOPED_TRACE("size " + std::to_string(size) + " glyph " + std::to_string(q));
      const Draw2D::Vertex* outline = &v[q * 6];
      const Draw2D::Vertex* fill = &v[12 + q * 6];
      auto box = [](const Draw2D::Vertex* quad) {
        std::array<float, 8> b{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, -1e9f, -1e9f};  // x, y, then u, v
        for (int i = 0; i < 6; ++i) {
          b[0] = std::min(b[0], quad[i].x), b[1] = std::min(b[1], quad[i].y);
          b[2] = std::max(b[2], quad[i].x), b[3] = std::max(b[3], quad[i].y);
          b[4] = std::min(b[4], quad[i].u), b[5] = std::min(b[5], quad[i].v);
          b[6] = std::max(b[6], quad[i].u), b[7] = std::max(b[7], quad[i].v);
        }
        return b;
      };
      const auto o = box(outline), f = box(fill);
      EXPECT_LT((f[2] - f[0]) * (f[3] - f[1]), (o[2] - o[0]) * (o[3] - o[1]));
      // Screen to atlas by the outline's quad (the glyph's whole field).
      auto uAt = [&](float x) { return o[4] + (x - o[0]) / (o[2] - o[0]) * (o[6] - o[4]); };
      auto vAt = [&](float y) { return o[5] + (y - o[1]) / (o[3] - o[1]) * (o[7] - o[5]); };
      EXPECT_NEAR(uAt(f[0]), f[4], 1e-5f);
      EXPECT_NEAR(uAt(f[2]), f[6], 1e-5f);
      EXPECT_NEAR(vAt(f[1]), f[5], 1e-5f);
      EXPECT_NEAR(vAt(f[3]), f[7], 1e-5f);
      // The ink: texels of the field on or inside the glyph's edge, placed on screen.
      const int w = atlas.width();
      float ix0 = 1e9f, iy0 = 1e9f, ix1 = -1e9f, iy1 = -1e9f;
      for (int ty = static_cast<int>(o[5] * w); ty < static_cast<int>(o[7] * w); ++ty)
        for (int tx = static_cast<int>(o[4] * w); tx < static_cast<int>(o[6] * w); ++tx) {
          if (atlas.pixels()[static_cast<size_t>(ty) * w + tx] < 128) continue;
          const float x = o[0] + ((tx + 0.5f) / w - o[4]) / (o[6] - o[4]) * (o[2] - o[0]);
          const float y = o[1] + ((ty + 0.5f) / w - o[5]) / (o[7] - o[5]) * (o[3] - o[1]);
          ix0 = std::min(ix0, x), iy0 = std::min(iy0, y), ix1 = std::max(ix1, x), iy1 = std::max(iy1, y);
        }
      ASSERT_LT(ix0, ix1) << "no ink";
      EXPECT_LE(f[0], ix0 - 1.f);
      EXPECT_LE(f[1], iy0 - 1.f);
      EXPECT_GE(f[2], ix1 + 1.f);
      EXPECT_GE(f[3], iy1 + 1.f);
    }
  }
}

TEST(Utf8, MalformedBytesReadAsReplacementOneByteAtATime) {
  struct Case {
    std::string text;
    std::vector<uint32_t> cps;
  } cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},
      {"\xE2\x82\xAC!", {0x20AC, '!'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},               // cut short
      {"\xC3(", {0xFFFD, '('}},         // bad continuation
      {"\xFF" "a", {0xFFFD, 'a'}},
  };
  for (auto& c : cases) {
    std::vector<uint32_t> got;
    for (size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.cps) << c.text;
  }
}

}  // namespace
