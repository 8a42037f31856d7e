#pragma once

#include <string>

namespace engine {

// A number as a person writes it in a message: at most `digits` significant digits and no trailing
// zeros ("0.5", "600", "3e+38"), never the hundreds of digits of the largest doubles.
std::string NumberText(double value, int digits = 6);

} // namespace engine
