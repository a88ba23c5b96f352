#pragma once

// One frame of the USB and UDP link, used for a request and then, in place, for its
// reply. Only data[0..len) travels; the length itself is never sent.
struct UsbBuffer
{
    int len;
    unsigned char data[64];
};
