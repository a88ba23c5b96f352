#include "scale.h"

#include <algorithm>
#include <climits>

double scaleFactor = 1.0;

int scale(int v)
{
    // A length beyond what an int holds (a style sheet may ask for one) stays at the
    // nearest end instead of wrapping.
    const double scaled = v * scaleFactor;
    return int(std::clamp(scaled, double(INT_MIN), double(INT_MAX)));
}

double scaleFactorForDpi(double dpi)
{
    return std::max(1.0, dpi / 100.0);
}
