/*
 * Holds one value without a range and streams it as two or four bytes, chosen by the size of T.
 * Assignment and the mask methods change the value directly, with no clamping.
 */
#pragma once

#include "cfgpar.h"
#include "datastream.h"

// A mask or colour code: 16 bits, or 32 bits held in an unsigned long. Both encodings
// carry the value alone.
template <typename T, unsigned long Code>
class CfgParM : public CfgPar
{
public:
    void init(unsigned long id, T value)
    {
        val = value;
        CfgPar::init(id | Code);
    }

    void serialize(DataStream &ds) override { store(ds); }
    void unserialize(DataStream &ds) override { load(ds); }
    void unserializeSkip(DataStream &ds) override { loadSkip(ds); }
    // The stream width is fixed at 4 even where unsigned long has 8 bytes, so sizeof(T) itself
    // must not be used as the count.
    void loadSkip(DataStream &ds) override { ds.skip(sizeof(T) > 2 ? 4 : 2); }
    void store(DataStream &ds) override
    {
        if (sizeof(T) > 2)
            ds.writeU32(val);
        else
            ds.writeU16(static_cast<unsigned short>(val));
    }
    void load(DataStream &ds) override
    {
        if (sizeof(T) > 2)
            val = static_cast<T>(ds.readU32(val));
        else
            val = static_cast<T>(ds.readU16(static_cast<unsigned short>(val)));
    }

    operator T() const { return val; }
    T operator=(T v)
    {
        val = v;
        return val;
    }
    void maskSet(T m) { val = val | m; }
    // Clears the bits set in m: 0x0F without 0x03 leaves 0x0C.
    void maskClear(T m) { val = val & ~m; }

    T val = 0;
};
