#include "scale.h"

#include <algorithm>
#include <climits>

double scaleFactor = 1.0;

int scale(int v)
{
    // A length that fits an int need not fit once scaled, as a style sheet may ask.
    return int(std::clamp(v * scaleFactor, double(INT_MIN), double(INT_MAX)));
}

double scaleFactorForDpi(double dpi)
{
    return std::max(1.0, dpi / 100.0);
}
