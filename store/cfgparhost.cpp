/*
 * Keeps parameters in a singly linked list with a pointer to its last link, so appending needs no
 * walk while lookup and removal do. createItem() turns a UID from outside into an object by its
 * type code and appends it.
 */
#include "cfgparhost.h"

#include "cfgpar.h"
#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"

#include <QtGlobal>

void CfgParHost::addPar(CfgPar *par)
{
    par->next = nullptr;
    CfgPar **link = lastLink ? lastLink : &firstPar;
    *link = par;
    lastLink = &par->next;
    ++parCount;
}

void CfgParHost::removePar(CfgPar *par)
{
    CfgPar **link = &firstPar;
    while (*link && *link != par)
        link = &(*link)->next;
    if (!*link)
        return;
    *link = par->next;
    // The tail moves back to the link that pointed at par; otherwise the next append would write
    // into the removed parameter.
    if (!par->next)
        lastLink = link;
    par->next = nullptr;
    --parCount;
}

CfgPar *CfgParHost::findItem(unsigned long uid)
{
    for (CfgPar *par = firstPar; par; par = par->next) {
        if (par->uid == uid)
            return par;
    }
    return nullptr;
}

// Call it on the host of the UID's own group: the search looks in this list, the new parameter
// goes into the group's. Nothing here deletes it.
CfgPar *CfgParHost::createItem(unsigned long uid)
{
    if (CfgPar *listed = findItem(uid)) {
        qDebug("CfgPar UID %lx already exsist.", uid);
        return listed;
    }
    CfgPar *par = nullptr;
    // Codes without a class become 0 and reach the default branch.
    switch (CfgPar::hasClass(CfgPar::typeCode(uid)) ? CfgPar::typeCode(uid) : 0) {
    case 0x02: par = new CfgParN<unsigned short, 0x2000000>; break;
    case 0x05: par = new CfgParM<unsigned short, 0x5000000>; break;
    case 0x06: par = new CfgParM<unsigned long, 0x6000000>; break;
    case 0x07: par = new CfgParStr; break;
    case 0x08: par = new CfgParValArr<unsigned short, 16, 0x8000000>; break;
    case 0x09: par = new CfgParArr<unsigned short, 3, 0x9000000>; break;
    case 0x0A: par = new CfgParM<unsigned short, 0xA000000>; break;
    case 0x0B: par = new CfgParArr<CtViewText, 16, 0xB000000>; break;
    default:
        qDebug("Cannot create UID %lx. Loading corrupted.", uid);
        return nullptr;
    }
    par->uid = uid;
    CfgPar::host[CfgPar::group(uid)].addPar(par);
    return par;
}
