#pragma once

#include "cfgparhost.h"

class DataStream;

// A typed configuration parameter keyed by its UID: bits 30-31 group, 24-29 type code,
// 12-23 area key (20-23 kind, 12-19 instance), 0-11 item, whose bit 11 is the hset bit.
class CfgPar
{
public:
    CfgPar();
    CfgPar(const CfgPar &) = delete;
    CfgPar &operator=(const CfgPar &) = delete;
    virtual ~CfgPar();

    virtual void serialize(DataStream &ds) = 0;
    virtual void unserialize(DataStream &ds) = 0;
    virtual void unserializeSkip(DataStream &ds) = 0;
    virtual void loadSkip(DataStream &ds) = 0;
    virtual void store(DataStream &ds) = 0;
    virtual void load(DataStream &ds) = 0;

    // Registers the parameter under uid; a second registration is a fatal error.
    void init(unsigned long uid);

    static constexpr unsigned long typeMask = 0x3F000000;
    static constexpr unsigned long areaMask = 0xFFF000;
    static constexpr unsigned long hsetBit = 0x800;

    // The type codes that have a class: the class's code is its UID bits (code << 24).
    enum TypeCode : unsigned {
        typeU16 = 0x02, typeM16 = 0x05, typeM32 = 0x06, typeString = 0x07,
        typeU16Array = 0x08, typeBgr = 0x09, typeColour = 0x0A, typeViewText = 0x0B
    };

    // Index into host; the UID counts as a 32-bit number.
    static unsigned group(unsigned long uid) { return (uid & 0xFFFFFFFFul) >> 30; }
    static unsigned typeCode(unsigned long uid) { return (uid & typeMask) >> 24; }
    // True for the codes 0x02 to 0x0B; 0x03 and 0x04 among them have no class.
    static bool typeCodeInRange(unsigned code) { return code - 2 <= 9; }
    static bool hasClass(unsigned code)
    {
        return typeCodeInRange(code) && code != 0x03 && code != 0x04;
    }

    unsigned long uid;
    CfgPar *next;

    static CfgParHost host[4];
};
