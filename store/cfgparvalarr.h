/*
 * Streams a fixed-size array parameter as u16 words in two forms: serialize puts the range before
 * the values, store sends the values alone. Each reader or skip method has to consume exactly what
 * its writer produced.
 */
#pragma once

#include "cfgpar.h"
#include "datastream.h"

// N numbers with one range for all of them; the range is shown, never enforced.
template <typename T, int N, unsigned long Code>
class CfgParValArr : public CfgPar
{
public:
    void init(unsigned long id, T fill, T min, T max)
    {
        for (T &v : vals)
            v = fill;
        minVal = min;
        maxVal = max;
        // Code is merged in here, so the caller's id need not carry it.
        CfgPar::init(id | Code);
    }

    void serialize(DataStream &ds) override
    {
        ds.writeU16(minVal);
        ds.writeU16(maxVal);
        store(ds);
    }
    void unserialize(DataStream &ds) override
    {
        // With the old value as fallback, a short read changes nothing.
        minVal = ds.readU16(minVal);
        maxVal = ds.readU16(maxVal);
        load(ds);
    }
    // Two range words and N values: N = 4 gives 12 bytes.
    void unserializeSkip(DataStream &ds) override { ds.skip(4 + 2 * N); }
    void loadSkip(DataStream &ds) override { ds.skip(2 * N); }
    void store(DataStream &ds) override
    {
        for (T v : vals)
            ds.writeU16(v);
    }
    void load(DataStream &ds) override
    {
        for (T &v : vals)
            v = ds.readU16(v);
    }

    T &operator[](int i) { return vals[i]; }
    T min() const { return minVal; }
    T max() const { return maxVal; }

    T minVal = 0;
    T maxVal = 0;
    T vals[N] = {};
};
