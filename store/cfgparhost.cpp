#include "cfgparhost.h"

#include "cfgpar.h"
#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"

#include <QtGlobal>

CfgParHost CfgParHost::retired;

void CfgParHost::addPar(CfgPar *par)
{
    par->next = nullptr;
    CfgPar **link = lastLink ? lastLink : &firstPar;
    *link = par;
    lastLink = &par->next;
    ++parCount;
    if (index.contains(par->uid))
        ++shadowed;
    else
        index.insert(par->uid, par);
}

void CfgParHost::removePar(CfgPar *par)
{
    // Every listed UID is in the index: a parameter whose UID is not cannot be listed.
    const auto indexed = index.constFind(par->uid);
    if (indexed == index.constEnd())
        return;
    CfgPar **link = &firstPar;
    while (*link && *link != par)
        link = &(*link)->next;
    if (!*link)
        return;
    *link = par->next;
    if (!par->next)
        lastLink = link;
    par->next = nullptr;
    --parCount;
    if (indexed.value() != par) {
        --shadowed;
        return;
    }
    index.erase(indexed);
    if (shadowed == 0)
        return;
    // A later parameter of the same UID is now the first one.
    for (CfgPar *p = firstPar; p; p = p->next) {
        if (p->uid == par->uid) {
            index.insert(p->uid, p);
            --shadowed;
            return;
        }
    }
}

CfgPar *CfgParHost::findItem(unsigned long uid) const
{
    return index.value(uid, nullptr);
}

int CfgParHost::held()
{
    int count = retired.parCount;
    for (const CfgParHost &list : CfgPar::host)
        count += list.parCount;
    return count;
}

CfgPar *CfgParHost::createItem(unsigned long uid)
{
    if (CfgPar *listed = findItem(uid)) {
        qDebug("CfgPar UID %lx already exsist.", uid);
        return listed;
    }
    CfgParHost &list = CfgPar::host[CfgPar::group(uid)];
    // A board that describes again what it once dropped gets the same parameter back, so
    // that describing in turns never grows the store.
    if (CfgPar *kept = retired.findItem(uid)) {
        retired.removePar(kept);
        list.addPar(kept);
        return kept;
    }
    const unsigned code = CfgPar::hasClass(CfgPar::typeCode(uid)) ? CfgPar::typeCode(uid) : 0;
    if (code && held() >= maxHeld) {
        qDebug("Cannot create UID %lx: %d parameters are held already.", uid, maxHeld);
        return nullptr;
    }
    CfgPar *par = nullptr;
    switch (code) {
    case CfgPar::typeU16: par = new CfgParN<unsigned short, 0x2000000>; break;
    case CfgPar::typeM16: par = new CfgParM<unsigned short, 0x5000000>; break;
    case CfgPar::typeM32: par = new CfgParM<unsigned long, 0x6000000>; break;
    case CfgPar::typeString: par = new CfgParStr; break;
    case CfgPar::typeU16Array: par = new CfgParValArr<unsigned short, 16, 0x8000000>; break;
    case CfgPar::typeBgr: par = new CfgParArr<unsigned short, 3, 0x9000000>; break;
    case CfgPar::typeColour: par = new CfgParM<unsigned short, 0xA000000>; break;
    case CfgPar::typeViewText: par = new CfgParArr<CtViewText, 16, 0xB000000>; break;
    default:
        qDebug("Cannot create UID %lx. Loading corrupted.", uid);
        return nullptr;
    }
    par->uid = uid;
    list.addPar(par);
    return par;
}
