#pragma once

#include "cfgpar.h"
#include "cfgparhost.h"

// Parameters are process-wide: deletes every parameter of the four group lists and the
// retired ones, and resets the lists, so that a test (or a fuzz input) starts afresh.
inline void clearGroups()
{
    for (CfgParHost *list : {&CfgPar::host[0], &CfgPar::host[1], &CfgPar::host[2],
                             &CfgPar::host[3], &CfgParHost::retired}) {
        while (list->firstPar)
            delete list->firstPar;
        list->lastLink = nullptr;
        list->parCount = 0;
    }
}
