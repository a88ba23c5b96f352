#pragma once

#include "cfgpar.h"
#include "datastream.h"

// A number with a range. Value-only reads and the setters clamp to the range, the
// full read takes range and value as sent.
template <typename T, unsigned long Code>
class CfgParN : public CfgPar
{
public:
    void init(unsigned long id, T v, T min, T max)
    {
        val = v;
        minVal = min;
        maxVal = max;
        CfgPar::init(id | Code);
    }

    void serialize(DataStream &ds) override
    {
        ds.writeU16(minVal);
        ds.writeU16(maxVal);
        ds.writeU16(val);
    }
    void unserialize(DataStream &ds) override
    {
        minVal = ds.readU16(minVal);
        maxVal = ds.readU16(maxVal);
        val = ds.readU16(val);
    }
    void unserializeSkip(DataStream &ds) override { ds.skip(6); }
    void loadSkip(DataStream &ds) override { ds.skip(2); }
    void store(DataStream &ds) override { ds.writeU16(val); }
    void load(DataStream &ds) override
    {
        const T v = ds.readU16(val);
        if (!ds.error())
            setVal(v);
    }

    operator T() const { return val; }
    T min() const { return minVal; }
    T max() const { return maxVal; }
    // Larger than max gives max, else smaller than min gives min; with min > max every
    // value up to max becomes min.
    T clamp(T v) const { return v > maxVal ? maxVal : (v < minVal ? minVal : v); }
    void setVal(T v) { val = clamp(v); }
    T operator=(T v)
    {
        setVal(v);
        return val;
    }

    T val = 0;
    T minVal = 0;
    T maxVal = 0;
};
