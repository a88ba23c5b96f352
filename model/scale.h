#pragma once

// Global scale factor, max(1.0, DPI / 100.0), set once at start.
extern double scaleFactor;

// Scales a pixel length by scaleFactor, truncated toward zero and kept within an int.
int scale(int v);

// The scale factor for a screen of the given physical DPI.
double scaleFactorForDpi(double dpi);
