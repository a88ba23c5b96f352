#pragma once

class CfgPar;

// One group list of parameters, in order of registration. It does not own them.
class CfgParHost
{
public:
    void addPar(CfgPar *par);
    // Unlinks par when it is listed here; does nothing otherwise.
    void removePar(CfgPar *par);
    CfgPar *findItem(unsigned long uid);
    // The listed parameter of this UID, else a new one of the class its type code names
    // (null for a code without a class).
    CfgPar *createItem(unsigned long uid);

    CfgPar *firstPar = nullptr;
    CfgPar **lastLink = nullptr;
    unsigned short parCount = 0;
};
