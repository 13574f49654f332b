#pragma once
// Robert Penner's easing curves: t in [0, 1] -> eased progress.
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

float Evaluate(Ease ease, float t);
// "OutBack" -> Ease::OutBack; false for an unknown name.
bool ParseEase(const char* name, Ease& out);

}  // namespace engine
