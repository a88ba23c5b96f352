#pragma once

// The link the device models talk to: the abstract link of the main program, or the
// USB-only edition's one link.
#ifdef VQ_USB_EDITION
#include "usbio.h"
using BoardIo = UsbIo;
#else
#include "devio.h"
using BoardIo = DevIo;
#endif
