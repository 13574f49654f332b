/*
 * Turns linear progress into eased progress and finds a curve by its name. Evaluate pins both
 * ends, then picks one of a few "in" shapes; the "out" and "in-out" forms are mostly derived from
 * that shape by mirroring it, so a change to one shape changes its whole family. ParseEase relies
 * on the enum's order.
 */
#include "engine/scene/Easing.h"

#include "engine/math/DetMath.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at their joins, each shifted to its own low point. For t = 0.5 the
// second applies: t becomes about -0.045, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

template <class F>
float InOut(F in, float t) {
  return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}
}  // namespace

float Evaluate(Ease e, float t) {
  // The ends are exact because some shapes miss them: expo at 0 would give 2^-10, not 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  auto pw = [](float n) { return [n](float x) { return detmath::Pow(x, n); }; };
  auto sine = [](float x) { return 1 - detmath::Cos(x * kPi / 2); };
  auto expo = [](float x) { return detmath::Pow(2.f, 10 * (x - 1)); };
  auto circ = [](float x) { return 1 - std::sqrt(1 - x * x); };
  // Dips below zero first: x = 0.5 gives about -0.088, so callers must accept results outside 0 to
  // 1.
  auto back = [](float x) { return x * x * ((kBack + 1) * x - kBack); };
  // The shift 1.075 is 1 plus a quarter of the 0.3 period, which makes the sine -1 and the result
  // 1 at x = 1.
  auto elastic = [](float x) { return -detmath::Pow(2.f, 10 * (x - 1)) * detmath::Sin((x - 1.075f) * (2 * kPi) / 0.3f); };
  auto bounce = [](float x) { return 1 - OutBounce(1 - x); };
  auto out = [t](auto in) { return 1 - in(1 - t); };
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return sine(t);
    case Ease::OutSine: return out(sine);
    case Ease::InOutSine: return InOut(sine, t);
    case Ease::InQuad: return pw(2)(t);
    case Ease::OutQuad: return out(pw(2));
    case Ease::InOutQuad: return InOut(pw(2), t);
    case Ease::InCubic: return pw(3)(t);
    case Ease::OutCubic: return out(pw(3));
    case Ease::InOutCubic: return InOut(pw(3), t);
    case Ease::InQuart: return pw(4)(t);
    case Ease::OutQuart: return out(pw(4));
    case Ease::InOutQuart: return InOut(pw(4), t);
    case Ease::InQuint: return pw(5)(t);
    case Ease::OutQuint: return out(pw(5));
    case Ease::InOutQuint: return InOut(pw(5), t);
    case Ease::InExpo: return expo(t);
    case Ease::OutExpo: return out(expo);
    case Ease::InOutExpo: return InOut(expo, t);
    case Ease::InCirc: return circ(t);
    case Ease::OutCirc: return out(circ);
    case Ease::InOutCirc: return InOut(circ, t);
    case Ease::InElastic: return elastic(t);
    case Ease::OutElastic: return out(elastic);
    case Ease::InOutElastic: return InOut(elastic, t);
    case Ease::InBack: return back(t);
    case Ease::OutBack: return out(back);
    case Ease::InOutBack: return InOut(back, t);
    case Ease::InBounce: return bounce(t);
    // The bounce is written in its "out" form, so this case needs no mirroring.
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(bounce, t);
  }
  return t;
}

bool ParseEase(const char* name, Ease& out) {
  // Must list the names in the order of the Ease enumerators, since the index is cast straight to
  // Ease.
  static const char* names[] = {"Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
                                "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",
                                "InOutQuart", "InQuint",  "OutQuint",   "InOutQuint",   "InExpo",    "OutExpo",
                                "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc",    "InElastic", "OutElastic",
                                "InOutElastic", "InBack", "OutBack",    "InOutBack",    "InBounce",  "OutBounce",
                                "InOutBounce"};
  for (int i = 0; i < static_cast<int>(sizeof names / sizeof *names); ++i) {
    // The match is case-sensitive, and an unknown name leaves out untouched.
    if (std::strcmp(names[i], name) == 0) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace engine
