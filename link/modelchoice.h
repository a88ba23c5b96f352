#pragma once

#include <QtGlobal>

// How a link asks the device model registry, which lies above the links, whether a model
// accepts a board's identification triple.
class ModelChoice
{
public:
    // True when a model accepts the triple; false while there is no registry.
    static bool accepts(quint16 a, quint16 b, quint16 c);

    // The registry's choice; the device models set it when one is created.
    static bool (*registry)(quint16 a, quint16 b, quint16 c);
};
