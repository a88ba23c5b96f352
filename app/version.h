#pragma once

// Version of the program, shown in the version label.
#ifdef VQ_USB_EDITION
constexpr int vqVersionMajor = 1;
constexpr int vqVersionMinor = 9;
constexpr int vqVersionPatch = 0;
#else
constexpr int vqVersionMajor = 1;
constexpr int vqVersionMinor = 10;
constexpr int vqVersionPatch = 0;
#endif
