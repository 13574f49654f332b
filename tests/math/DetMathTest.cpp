// The deterministic maths against the C library (accuracy), on edge values (the C rules for
// NaN, infinities, signed zeros and exact powers) and against a digest of its results taken
// on x86-64, which an arm64 build (scripts/arm64.sh runs this program under qemu) must match.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/DetMath.h"

namespace dm = engine::detmath;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Spacing of floats at v's size: error is counted in these.
double FloatUlp(double v) {
  // Narrowing to float first gives the step at the size the result would round to. For v = 1.5
  // that is 2^-23, about 1.19e-7.
  const float f = std::fabs(static_cast<float>(v));
  // A value too small for a float, such as 1e-50, narrows to 0; the smallest float step keeps the
  // error's divisor non-zero.
  if (f == 0.f) return std::numeric_limits<float>::denorm_min();
  // The step goes upwards, so a power of two gets the wider of its two neighbouring gaps. The
  // largest finite float would step to infinity, so expected values must stay below it.
  return std::nextafter(f, kInf) - f;
}

// Inputs over [lo, hi]: evenly spaced, plus a fixed pseudo-random scatter.
std::vector<float> Inputs(float lo, float hi, int n) {
  std::vector<float> v;
  uint32_t s = 12345;
  for (int i = 0; i < n; ++i) {
    // Dividing by n - 1 makes the last step land on hi: lo = -1, hi = 1, n = 3 gives -1, 0, 1. n
    // must be at least 2, or this is 0 / 0. Grid and scatter alternate, so the list holds 2n
    // values.
    v.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n - 1));
    s = s * 1664525u + 1013904223u;
    // The shift keeps the upper 24 bits, which a float holds exactly; dividing by 2^24 gives a
    // fraction below 1.
    v.push_back(lo + (hi - lo) * static_cast<float>(s >> 8) / 16777216.f);
  }
  return v;
}

struct Unary {
  const char* name;
  // The pointer type picks the float overload of dm::Sin and the rest; the double test's rows pick
  // the double one by the same names.
  float (*ours)(float);
  double (*libm)(double);
  float lo, hi;
};

}  // namespace

// Each float function rounds a double result, so it should be within half an ulp of the true
// value (a double C library function is within one double ulp of it) plus a hair.
TEST(DetMath, FloatFunctionsAreWithinHalfAnUlpOfTheCLibrary) {
  // Acos and Log get an extra range near 1, where their results approach zero and a small absolute
  // error is many ulps. Exp starts at -87 because e^-87, about 1.6e-38, is still a normal float,
  // and stops at 88 because e^89 overflows one.
  const Unary table[] = {
      {"Sin", dm::Sin, ::sin, -10.f, 10.f},         {"Sin", dm::Sin, ::sin, -3e4f, 3e4f},
      {"Sin", dm::Sin, ::sin, -1e-3f, 1e-3f},       {"Cos", dm::Cos, ::cos, -10.f, 10.f},
      {"Cos", dm::Cos, ::cos, -3e4f, 3e4f},         {"Tan", dm::Tan, ::tan, -1.5f, 1.5f},
      {"Tan", dm::Tan, ::tan, -100.f, 100.f},       {"Atan", dm::Atan, ::atan, -4.f, 4.f},
      {"Atan", dm::Atan, ::atan, -1e6f, 1e6f},      {"Asin", dm::Asin, ::asin, -1.f, 1.f},
      {"Acos", dm::Acos, ::acos, -1.f, 1.f},        {"Acos", dm::Acos, ::acos, 0.999f, 1.f},
      {"Exp", dm::Exp, ::exp, -87.f, 88.f},         {"Exp", dm::Exp, ::exp, -1.f, 1.f},
      {"Log", dm::Log, ::log, 1e-30f, 1e30f},       {"Log", dm::Log, ::log, 0.5f, 2.f},
      {"Log", dm::Log, ::log, 0.999f, 1.001f},
  };
  std::printf("%-6s %-24s %12s %16s\n", "what", "range", "max ulps", "at");
  for (const Unary& u : table) {
    double worst = 0;
    float at = 0;
    for (float x : Inputs(u.lo, u.hi, 20000)) {
      const double want = u.libm(x);
      const double err = std::fabs(static_cast<double>(u.ours(x)) - want) / FloatUlp(want);
      if (err > worst) worst = err, at = x;
    }
    std::printf("%-6s [%-10g, %10g] %12.4f %16.9g\n", u.name, u.lo, u.hi, worst, at);
    // The extra 0.001 is wide in double terms: a float step spans 2^29 double steps, so it allows
    // roughly 537,000 of them.
    EXPECT_LT(worst, 0.501) << u.name << " [" << u.lo << ", " << u.hi << "] at " << at;
  }
  struct Binary {
    const char* name;
    float (*ours)(float, float);
    double (*libm)(double, double);
    // x is the first argument and y the second, so for Atan2 x is the ordinate, the reverse of the
    // usual letters.
    float xlo, xhi, ylo, yhi;
    bool wholeY;  // whole powers only (negative bases)
  };
  const Binary binaries[] = {
      {"Atan2", dm::Atan2, ::atan2, -5.f, 5.f, -5.f, 5.f, false},
      {"Atan2", dm::Atan2, ::atan2, -1e-3f, 1e-3f, -1e3f, 1e3f, false},
      {"Pow", dm::Pow, ::pow, 0.f, 4.f, -20.f, 20.f, false},
      {"Pow", dm::Pow, ::pow, 0.9f, 1.1f, -500.f, 500.f, false},
      {"Pow", dm::Pow, ::pow, -3.f, 3.f, -12.f, 12.f, true},
  };
  for (const Binary& b : binaries) {
    double worst = 0;
    float atx = 0, aty = 0;
    const std::vector<float> xs = Inputs(b.xlo, b.xhi, 300), ys = Inputs(b.ylo, b.yhi, 150);
    for (float x : xs)
      for (float y0 : ys) {
        // A negative base with a fractional power is NaN and would be skipped below; whole powers
        // keep that half of the range tested.
        const float y = b.wholeY ? std::round(y0) : y0;
        const double want = b.libm(x, y);
        // 0 to a negative power is infinite and 0.01 to the power -20 is 1e40, neither of which a
        // float can hold. The cut sits under the float maximum, about 3.4e38, so FloatUlp stays
        // finite.
        if (!std::isfinite(want) || std::fabs(want) > 3e38) continue;
        const double err = std::fabs(static_cast<double>(b.ours(x, y)) - want) / FloatUlp(want);
        if (err > worst) worst = err, atx = x, aty = y;
      }
    std::printf("%-6s x [%g, %g] y [%g, %g] %10.4f at (%.9g, %.9g)\n", b.name, b.xlo, b.xhi, b.ylo, b.yhi, worst,
                atx, aty);
    EXPECT_LT(worst, 0.501) << b.name << " at (" << atx << ", " << aty << ")";
  }
}

// The double versions feed the float ones; Pow's error grows with |y log x| (it is exp of it).
TEST(DetMath, DoubleFunctionsAreWithinAFewUlpsOfTheCLibrary) {
  struct Row {
    const char* name;
    double (*ours)(double);
    double (*libm)(double);
    double lo, hi, limit;
  };
  const Row rows[] = {
      {"Sin", dm::Sin, ::sin, -100, 100, 2},   {"Cos", dm::Cos, ::cos, -100, 100, 2},
      {"Tan", dm::Tan, ::tan, -1.5, 1.5, 4},   {"Atan", dm::Atan, ::atan, -50, 50, 2},
      {"Asin", dm::Asin, ::asin, -1, 1, 4},    {"Acos", dm::Acos, ::acos, -1, 1, 4},
      {"Exp", dm::Exp, ::exp, -700, 700, 4},   {"Log", dm::Log, ::log, 1e-300, 1e300, 2},
      {"Log", dm::Log, ::log, 0.5, 2, 3},
  };
  for (const Row& r : rows) {
    double worst = 0, at = 0;
    uint64_t s = 99;
    for (int i = 0; i < 200000; ++i) {
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      const double u = static_cast<double>(s >> 11) / 9007199254740992.0;
      // Ranges above zero are sampled evenly in the logarithm: from 1e-300 to 1e300, u = 0.5 gives
      // about 1, where a linear spread would give 5e299 and hardly touch small values.
      const double x = r.lo > 0 ? std::exp(std::log(r.lo) + u * (std::log(r.hi) - std::log(r.lo)))
                                : r.lo + u * (r.hi - r.lo);
      const double want = r.libm(x);
      const double err = std::fabs(r.ours(x) - want) / std::fabs(std::nextafter(want, kInf) - want);
      if (err > worst) worst = err, at = x;
    }
    std::printf("%-5s double [%g, %g] %8.3f ulps at %.17g\n", r.name, r.lo, r.hi, worst, at);
    EXPECT_LE(worst, r.limit) << r.name << " at " << at;
  }
  double worst = 0;
  // |y log x| reaches about 138 on this grid. Rounding a double of that size is off by up to
  // 1.4e-14, which exp turns into relative error, so the bound of 1e-13 is relative and not a
  // count of ulps.
  for (double x = 0.01; x < 100; x *= 1.013)
    for (double y = -30; y < 30; y += 0.377) {
      const double want = std::pow(x, y);
      worst = std::max(worst, std::fabs(dm::Pow(x, y) - want) / want);
    }
  std::printf("Pow   double relative error %.3g\n", worst);
  EXPECT_LT(worst, 1e-13);
}

namespace {
bool SameFloat(float a, float b) {
  // NaN is unequal to itself, so two NaNs match here by kind; their sign and payload bits are not
  // compared.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // == treats 0 and -0 as equal, so the sign bit is compared too: a Pow(-0, 3) that returned +0
  // would fail.
  return a == b && std::signbit(a) == std::signbit(b);
}
}  // namespace

TEST(DetMath, EdgeValuesFollowTheCRules) {
  const float pi = static_cast<float>(M_PI), half = static_cast<float>(M_PI / 2);
  struct Case {
    std::string what;
    float got, want;
  };
  // Results are compared exactly, with no tolerance. Some cases sit right at a limit: e^-104 is
  // just under 2^-150, half the smallest float, so it rounds to 0. 4097 squared is 16785409, odd
  // where floats are 2 apart, and the literal itself rounds to 16785408. As a float 1e20 is an
  // even whole number, so -3 to that power is plus infinity, while 1/3 is not whole and makes a
  // negative base NaN.
  const Case cases[] = {
      {"Sin(-0)", dm::Sin(-0.f), -0.f},
      {"Sin(inf)", dm::Sin(kInf), kNaN},
      {"Sin(nan)", dm::Sin(kNaN), kNaN},
      {"Cos(0)", dm::Cos(0.f), 1.f},
      {"Cos(-inf)", dm::Cos(-kInf), kNaN},
      {"Tan(-0)", dm::Tan(-0.f), -0.f},
      {"Atan(inf)", dm::Atan(kInf), half},
      {"Atan(-inf)", dm::Atan(-kInf), -half},
      {"Atan(-0)", dm::Atan(-0.f), -0.f},
      {"Atan2(0,0)", dm::Atan2(0.f, 0.f), 0.f},
      {"Atan2(-0,0)", dm::Atan2(-0.f, 0.f), -0.f},
      {"Atan2(0,-0)", dm::Atan2(0.f, -0.f), pi},
      {"Atan2(-0,-1)", dm::Atan2(-0.f, -1.f), -pi},
      {"Atan2(1,0)", dm::Atan2(1.f, 0.f), half},
      {"Atan2(-1,-0)", dm::Atan2(-1.f, -0.f), -half},
      {"Atan2(1,-1)", dm::Atan2(1.f, -1.f), static_cast<float>(3 * M_PI / 4)},
      {"Atan2(-1,-1)", dm::Atan2(-1.f, -1.f), static_cast<float>(-3 * M_PI / 4)},
      {"Atan2(inf,-inf)", dm::Atan2(kInf, -kInf), static_cast<float>(3 * M_PI / 4)},
      {"Atan2(-1,inf)", dm::Atan2(-1.f, kInf), -0.f},
      {"Atan2(1,-inf)", dm::Atan2(1.f, -kInf), pi},
      {"Atan2(1e30,1e-30)", dm::Atan2(1e30f, 1e-30f), half},
      {"Atan2(nan,1)", dm::Atan2(kNaN, 1.f), kNaN},
      {"Asin(1)", dm::Asin(1.f), half},
      {"Asin(-0)", dm::Asin(-0.f), -0.f},
      {"Asin(1.0001)", dm::Asin(1.0001f), kNaN},
      {"Acos(1)", dm::Acos(1.f), 0.f},
      {"Acos(-1)", dm::Acos(-1.f), pi},
      {"Acos(0)", dm::Acos(0.f), half},
      {"Acos(-2)", dm::Acos(-2.f), kNaN},
      {"Exp(0)", dm::Exp(0.f), 1.f},
      {"Exp(1)", dm::Exp(1.f), static_cast<float>(M_E)},
      {"Exp(-inf)", dm::Exp(-kInf), 0.f},
      {"Exp(inf)", dm::Exp(kInf), kInf},
      {"Exp(89)", dm::Exp(89.f), kInf},
      {"Exp(-104)", dm::Exp(-104.f), 0.f},
      {"Log(1)", dm::Log(1.f), 0.f},
      {"Log(0)", dm::Log(0.f), -kInf},
      {"Log(-0)", dm::Log(-0.f), -kInf},
      {"Log(-1)", dm::Log(-1.f), kNaN},
      {"Log(inf)", dm::Log(kInf), kInf},
      {"Log(denormal)", dm::Log(1e-45f), static_cast<float>(std::log(1e-45f))},
      {"Pow(2,10)", dm::Pow(2.f, 10.f), 1024.f},
      {"Pow(2,-3)", dm::Pow(2.f, -3.f), 0.125f},
      {"Pow(4097,2)", dm::Pow(4097.f, 2.f), 16785409.f},  // a tie between floats: to even
      {"Pow(1.5,24)", dm::Pow(1.5f, 24.f), static_cast<float>(std::pow(1.5, 24))},
      {"Pow(10,0.5)", dm::Pow(10.f, 0.5f), std::sqrt(10.f)},
      {"Pow(-2,3)", dm::Pow(-2.f, 3.f), -8.f},
      {"Pow(-2,-2)", dm::Pow(-2.f, -2.f), 0.25f},
      {"Pow(-8,1/3)", dm::Pow(-8.f, 1.f / 3.f), kNaN},
      {"Pow(-3,1e20)", dm::Pow(-3.f, 1e20f), kInf},
      {"Pow(nan,0)", dm::Pow(kNaN, 0.f), 1.f},
      {"Pow(1,nan)", dm::Pow(1.f, kNaN), 1.f},
      {"Pow(2,nan)", dm::Pow(2.f, kNaN), kNaN},
      {"Pow(0,-1)", dm::Pow(0.f, -1.f), kInf},
      {"Pow(-0,-1)", dm::Pow(-0.f, -1.f), -kInf},
      {"Pow(-0,-2)", dm::Pow(-0.f, -2.f), kInf},
      {"Pow(-0,3)", dm::Pow(-0.f, 3.f), -0.f},
      {"Pow(-0,0.5)", dm::Pow(-0.f, 0.5f), 0.f},
      {"Pow(-1,inf)", dm::Pow(-1.f, kInf), 1.f},
      {"Pow(0.5,-inf)", dm::Pow(0.5f, -kInf), kInf},
      {"Pow(2,-inf)", dm::Pow(2.f, -kInf), 0.f},
      {"Pow(0.5,inf)", dm::Pow(0.5f, kInf), 0.f},
      {"Pow(-inf,-3)", dm::Pow(-kInf, -3.f), -0.f},
      {"Pow(-inf,3)", dm::Pow(-kInf, 3.f), -kInf},
      {"Pow(-inf,2)", dm::Pow(-kInf, 2.f), kInf},
      {"Pow(inf,-0.5)", dm::Pow(kInf, -0.5f), 0.f},
      {"Pow(2,128)", dm::Pow(2.f, 128.f), kInf},
      {"Pow(2,-149)", dm::Pow(2.f, -149.f), std::numeric_limits<float>::denorm_min()},
      {"Pow(2,-150)", dm::Pow(2.f, -150.f), 0.f},  // a tie with the smallest float: to even
  };
  for (const Case& c : cases)
    EXPECT_TRUE(SameFloat(c.got, c.want)) << c.what << " = " << c.got << ", want " << c.want;
}

// Every CPU must give these very bits: the digest was taken on x86-64 and scripts/arm64.sh runs
// this program on arm64 under qemu. A change to the polynomials changes it on purpose (update
// the figure then, on one CPU, and check the other agrees); any other change is a fault.
TEST(DetMath, ResultsAreTheSameBitsOnEveryCpu) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](auto v) {
    unsigned char b[sizeof v];
    // Raw bytes are hashed, so 0 and -0 count as different. They go in memory order, which is the
    // same on x86-64 and little-endian arm64.
    std::memcpy(b, &v, sizeof v);
    // Xor followed by an odd multiplier is reversible modulo 2^64, so a difference in a single
    // byte cannot cancel out later. Order counts too: moving or adding a mix call changes the
    // digest.
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
  };
  for (float x : Inputs(-40.f, 40.f, 5000)) {
    mix(dm::Sin(x)), mix(dm::Cos(x)), mix(dm::Tan(x)), mix(dm::Atan(x)), mix(dm::Exp(x));
    // fabs keeps Log and Pow in their real domain. A NaN would be hashed by its bits, and CPUs
    // differ in the NaN an invalid operation produces.
    mix(dm::Log(std::fabs(x))), mix(dm::Atan2(x, 40.f - std::fabs(x))), mix(dm::Pow(std::fabs(x) * 0.1f, x * 0.5f));
    // 40 is the end of the input range, so u covers -1 to 1, the domain of Asin and Acos.
    const float u = x / 40.f;
    mix(dm::Asin(u)), mix(dm::Acos(u));
    // Multiplying in double fills low bits that a widened float leaves at zero. The exponent
    // reaches 7.3 * 40 = 292, far past the float range.
    mix(dm::Sin(static_cast<double>(x) * 1.1)), mix(dm::Exp(static_cast<double>(x) * 7.3));
    mix(dm::Pow(static_cast<double>(std::fabs(x)), 1.7));
  }
  EXPECT_EQ(h, 0xac7968a5d387feb1u) << std::hex << "digest " << h;
}
