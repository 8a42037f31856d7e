/*
 * Formats through %g, which rounds: 1234567 at six digits becomes "1.23457e+06".
 */
#include "engine/core/NumberText.h"

#include <cstdio>

namespace engine {

std::string NumberText(double value, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

} // namespace engine
