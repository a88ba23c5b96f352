#pragma once

// One frame of the network bridge link, used for a request and then, in place, for its
// reply. On the stream a frame is code, length and exactly length payload bytes.
struct TcpBuffer
{
    unsigned char code;
    unsigned char length;
    unsigned char payload[255];
};

static_assert(sizeof(TcpBuffer) == 257, "a frame is sent straight from its buffer");
