#pragma once

#include <QHash>

class CfgPar;

// One group list of parameters, in order of registration. It does not own them.
class CfgParHost
{
public:
    void addPar(CfgPar *par);
    // Unlinks par when it is listed here; does nothing otherwise.
    void removePar(CfgPar *par);
    CfgPar *findItem(unsigned long uid) const;
    // The listed parameter of this UID; else the retired one of this UID, listed here
    // again; else a new one of the class its type code names, while the store holds fewer
    // than maxHeld. Null for a code without a class and when the store is full.
    CfgPar *createItem(unsigned long uid);

    // Parameters of the four groups and the retired ones.
    static int held();

    // Parameters are never freed, so what boards describe must be bounded for the whole
    // run. A UID's item number has 12 bits: 4096 is one area filled with items, while a
    // real board describes a few hundred parameters (a few areas of at most 13 labelled
    // items each). It also keeps every count far below the u16 of parCount.
    static constexpr int maxHeld = 4096;

    // Parameters that a board no longer describes: listed in no group, but kept, as
    // discarded editors may still point at them; a later description takes them back.
    static CfgParHost retired;

    CfgPar *firstPar = nullptr;
    CfgPar **lastLink = nullptr;
    unsigned short parCount = 0;

private:
    // UID to the first listed parameter of that UID, so that a lookup does not walk the
    // list; kept in step by addPar and removePar.
    QHash<unsigned long, CfgPar *> index;
    // Listed parameters whose UID the index gives to an earlier one.
    int shadowed = 0;
};
