#include "scale.h"

#include <algorithm>

double scaleFactor = 1.0;

int scale(int v)
{
    return int(v * scaleFactor);
}

double scaleFactorForDpi(double dpi)
{
    return std::max(1.0, dpi / 100.0);
}
