#pragma once
// Numbers as the screens show them: the default text form of a number (whole amounts
// without decimals, e.g. 600; fractions with up to seven significant digits).
#include <string>

std::string NumberText(double value);
// Single precision, as the end screen and the mission rows show their floats.
std::string NumberText(float value);
