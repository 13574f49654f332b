#include "engine/math/DetMath.h"

#include <cmath>
#include <limits>

// Polynomials: the classic minimax ones of fdlibm (sin, cos and atan kernels), Taylor series
// for exp and log after reducing the argument far enough that the series is exact to double
// precision. Only +, -, *, / and exact library operations (sqrt, fmod, nearbyint, frexp, ldexp)
// are used; the build keeps the compiler from fusing a*b+c (-ffp-contract=off).
namespace engine::detmath {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 0x1.921fb54442d18p1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;  // pi - kPi
constexpr double kHalfPi = 0x1.921fb54442d18p0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three pieces; the first two have 33 significant bits, so k * piece is exact while
// |k| < 2^20 and the reduction below loses nothing to cancellation.
constexpr double kHalfPi1 = 0x1.921fb544p0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kLn2Hi = 0x1.62e42feep-1;  // 32 significant bits
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kInvLn2 = 0x1.71547652b82fep0;

double SinKernel(double x) {  // |x| <= pi/4
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                   S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                   S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  return x + z * x * (S1 + z * r);
}

double CosKernel(double x) {  // |x| <= pi/4
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                   C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                   C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  return 1.0 - (0.5 * z - z * r);
}

// x = k * pi/2 + r with |r| <= pi/4 (a hair more); returns k mod 4. Beyond 2^19 a float
// argument's own spacing is a sizeable part of a turn, so reducing by a 2 pi of double
// precision first (exact fmod) is as good as it gets and stays the same on every CPU.
int Reduce(double x, double& r) {
  if (!(std::fabs(x) < 0x1p19)) x = std::fmod(x, 2 * kPi);
  const double k = std::nearbyint(x * kTwoOverPi);
  r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return static_cast<int>(static_cast<long long>(k) & 3);
}

double AtanPositive(double x) {  // x >= 0, finite
  static constexpr double kHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                   9.82793723247329054082e-01, 1.57079632679489655800e+00};
  static constexpr double kLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                   1.39033110312309984516e-17, 6.12323399573676603587e-17};
  static constexpr double aT[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01,
                                  1.42857142725034663711e-01,  -1.11111104054623557880e-01,
                                  9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                                  6.66107313738753120669e-02,  -5.83357013379057348645e-02,
                                  4.97687799461593236017e-02,  -3.65315727442169155270e-02,
                                  1.62858201153657823623e-02};
  if (x >= 0x1p66) return kHi[3] + kLo[3];
  int id = -1;
  if (x >= 0.4375) {
    if (x < 0.6875) {
      id = 0;
      x = (2.0 * x - 1.0) / (2.0 + x);
    } else if (x < 1.1875) {
      id = 1;
      x = (x - 1.0) / (x + 1.0);
    } else if (x < 2.4375) {
      id = 2;
      x = (x - 1.5) / (1.0 + 1.5 * x);
    } else {
      id = 3;
      x = -1.0 / x;
    }
  } else if (x < 0x1p-29) {
    return x;
  }
  const double z = x * x, w = z * z;
  const double s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
  const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  return kHi[id] - ((x * (s1 + s2) - kLo[id]) - x);
}

bool IsOddInteger(double y) {
  if (std::fabs(y) >= 0x1p53) return false;  // every double this large is even
  return std::nearbyint(y) == y && std::fmod(y, 2.0) != 0.0;
}

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (std::fabs(x) < 0x1p-27) return x;  // also keeps the sign of zero
  double r;
  switch (Reduce(x, r)) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
  }
}

double Cos(double x) {
  if (!std::isfinite(x)) return kNaN;
  double r;
  switch (Reduce(x, r)) {
    case 0: return CosKernel(r);
    case 1: return -SinKernel(r);
    case 2: return -CosKernel(r);
    default: return SinKernel(r);
  }
}

double Tan(double x) {
  if (!std::isfinite(x)) return kNaN;
  if (std::fabs(x) < 0x1p-27) return x;
  double r;
  const int n = Reduce(x, r);
  const double s = SinKernel(r), c = CosKernel(r);
  return (n & 1) ? -c / s : s / c;
}

double Atan(double x) {
  if (std::isnan(x)) return x;
  return std::signbit(x) ? -AtanPositive(-x) : AtanPositive(x);
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const bool neg = std::signbit(y);
  const double sign = neg ? -1.0 : 1.0;
  if (y == 0.0) return std::signbit(x) ? sign * kPi : y;  // atan2(±0, -0) = ±pi, (±0, +0) = ±0
  if (x == 0.0) return sign * kHalfPi;
  if (std::isinf(x)) {
    if (std::isinf(y)) return sign * (x > 0 ? kPi / 4 : 3 * kPi / 4);
    return x > 0 ? sign * 0.0 : sign * kPi;
  }
  if (std::isinf(y)) return sign * kHalfPi;
  const double ay = std::fabs(y), ax = std::fabs(x);
  // Quotients that over- or underflow: the angle is a quarter turn or (nearly) none.
  double a;
  if (ay > ax * 0x1p60) a = kHalfPi;
  else if (ax > ay * 0x1p60) a = ay / ax;
  else a = AtanPositive(ay / ax);
  if (x < 0) a = (kPi - a) + kPiLo;
  return sign * a;
}

double Asin(double x) {
  if (std::isnan(x) || std::fabs(x) > 1.0) return kNaN;
  return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
  if (std::isnan(x) || std::fabs(x) > 1.0) return kNaN;
  return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.8) return kInf;
  if (x < -745.2) return 0.0;
  const double k = std::nearbyint(x * kInvLn2);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln 2 / 2 (a hair more)
  // Taylor to r^13/13!: the first term left out is below 2^-58 of the sum.
  double p = 1.0 / 6227020800.0;  // 1/13!
  constexpr double kInvFact[] = {1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
                                 1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,     1.0 / 120.0,
                                 1.0 / 24.0,        1.0 / 6.0,        0.5,             1.0,
                                 1.0};
  for (double c : kInvFact) p = c + r * p;
  return std::ldexp(p, static_cast<int>(k));
}

double Log(double x) {
  if (std::isnan(x) || x < 0.0) return kNaN;
  if (x == 0.0) return -kInf;
  if (std::isinf(x)) return x;
  int e;
  double m = std::frexp(x, &e);  // x = m 2^e, m in [0.5, 1)
  if (m < 0x1.6a09e667f3bcdp-1) {  // sqrt(1/2): keep m in [0.707, 1.414)
    m *= 2.0;
    --e;
  }
  // log m = 2 atanh s with s = (m-1)/(m+1), |s| <= 0.1716: series to s^23.
  const double f = m - 1.0;
  const double s = f / (2.0 + f), z = s * s;
  double p = 1.0 / 23.0;
  for (int k = 21; k >= 1; k -= 2) p = 1.0 / k + z * p;
  const double de = static_cast<double>(e);
  return de * kLn2Hi + (2.0 * s * p + de * kLn2Lo);
}

double Pow(double x, double y) {
  if (y == 0.0 || x == 1.0) return 1.0;
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const bool yOdd = IsOddInteger(y);
  const bool yInt = yOdd || std::nearbyint(y) == y;
  if (std::isinf(y)) {
    const double ax = std::fabs(x);
    if (ax == 1.0) return 1.0;
    return (ax > 1.0) == (y > 0) ? kInf : 0.0;
  }
  if (x == 0.0 || std::isinf(x)) {
    const bool big = (x != 0.0) == (y > 0);  // 0^negative and inf^positive
    const double mag = big ? kInf : 0.0;
    return std::signbit(x) && yOdd ? -mag : mag;
  }
  double sign = 1.0;
  if (x < 0.0) {
    if (!yInt) return kNaN;
    sign = yOdd ? -1.0 : 1.0;
    x = -x;
  }
  // Whole powers by squaring: exact while the products fit in a double, so the powers that have
  // an exact answer get it (2^-150 is a tie between floats, 4097^2 too); the at most twenty
  // roundings otherwise stay far below a float's spacing.
  if (yInt && std::fabs(y) <= 1024.0) {
    auto n = static_cast<unsigned>(std::fabs(y));
    double result = 1.0, base = x;
    for (; n; n >>= 1) {
      if (n & 1u) result *= base;
      base *= base;
    }
    return sign * (y < 0 ? 1.0 / result : result);
  }
  return sign * Exp(y * Log(x));
}

}  // namespace engine::detmath
