#include "cfgpar.h"

#include <QtGlobal>

CfgParHost CfgPar::host[4];

CfgPar::CfgPar()
    : uid(0)
    , next(nullptr)
{
}

CfgPar::~CfgPar()
{
    host[group(uid)].removePar(this);
    // Nor may a retired parameter stay listed once it is gone.
    CfgParHost::retired.removePar(this);
}

void CfgPar::init(unsigned long newUid)
{
    if (uid)
        qFatal("CfgPar::reused %lx %lx", uid, newUid);
    uid = newUid;
    next = nullptr;
    host[group(uid)].addPar(this);
}
