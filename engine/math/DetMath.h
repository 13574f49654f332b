#pragma once
// The simulation's transcendental functions, written here in plain IEEE double arithmetic so
// that every CPU computes the same bits: the C library's sin/cos/exp/pow/atan2 differ between
// x86-64 and arm64 in the last bit (other algorithms, fused multiply-adds), and one bit is
// enough for two replays of the same input to part ways. Float versions are accurate to half
// an ulp plus a hair (they round a double result); double versions to a few double ulps.
// Exact operations (sqrt, fmod, floor, round, ldexp) need nothing of ours: IEEE fixes them.
// Drawing and mixing may keep <cmath>; anything that moves the world uses these.
namespace engine::detmath {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Atan2(double y, double x);
double Asin(double x);
double Acos(double x);
double Exp(double x);
double Log(double x);
double Pow(double x, double y);

inline float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
inline float Tan(float x) { return static_cast<float>(Tan(static_cast<double>(x))); }
inline float Atan(float x) { return static_cast<float>(Atan(static_cast<double>(x))); }
inline float Atan2(float y, float x) { return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x))); }
inline float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
inline float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
inline float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }
inline float Log(float x) { return static_cast<float>(Log(static_cast<double>(x))); }
inline float Pow(float x, float y) { return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y))); }

}  // namespace engine::detmath
