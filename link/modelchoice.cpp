/*
 * Tests the registry pointer for null before calling through it.
 */
#include "modelchoice.h"

bool (*ModelChoice::registry)(quint16, quint16, quint16) = nullptr;

bool ModelChoice::accepts(quint16 a, quint16 b, quint16 c)
{
    return registry && registry(a, b, c);
}
