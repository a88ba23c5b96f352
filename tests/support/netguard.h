#pragma once

#include "privatenetwork.h"

#include <QtTest>

// Skips a test that opens sockets unless it runs in a private network namespace.
#define VQ_REQUIRE_PRIVATE_NETWORK()                                                      \
    do {                                                                                  \
        if (!vqInPrivateNetwork())                                                        \
            QSKIP("needs a private network namespace (run through ctest)");               \
    } while (false)
