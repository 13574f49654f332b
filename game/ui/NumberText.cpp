/*
 * Prints whole values without decimals below 1e15 (double) or 1e9 (float), and others in shortest
 * general form: 1e15 reads "1e+15".
 */
#include "game/ui/NumberText.h"

#include <cmath>
#include <fmt/format.h>

std::string NumberText(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return fmt::format("{:.0f}", v);
  return fmt::format("{:.15g}", v);
}

std::string NumberText(float v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f) return fmt::format("{:.0f}", v);
  return fmt::format("{:.7g}", v);
}
