/*
 * Streams a fixed array by calling the put, get and skip overloads for its element type, so a new
 * element type needs all three. Reading and skipping stop at the first stream error, and the
 * elements after it keep their values. Writing has no such check.
 */
#pragma once

#include "cfgpar.h"
#include "ctviewtext.h"
#include "datastream.h"

namespace cfgpararr {
inline void put(DataStream &ds, unsigned short &v) { ds.writeU16(v); }
inline void put(DataStream &ds, CtViewText &v) { ds << v; }
inline void get(DataStream &ds, unsigned short &v) { v = ds.readU16(v); }
inline void get(DataStream &ds, CtViewText &v) { ds >> v; }
inline void skip(DataStream &ds, unsigned short *) { ds.skip(2); }
// The pointer only selects the overload and is null. The bytes skipped must match what reading a
// CtViewText consumes.
inline void skip(DataStream &ds, CtViewText *)
{
    ds.skipString();
    ds.skip(6);
}
} // namespace cfgpararr

// N elements without a range (a background's mode and colours, a view's text lines);
// both encodings are the same.
template <typename T, int N, unsigned long Code>
class CfgParArr : public CfgPar
{
public:
    // Code supplies the type bits: id 0x1000 with code 0x9000000 registers 0x9001000.
    void init(unsigned long id) { CfgPar::init(id | Code); }

    void serialize(DataStream &ds) override { store(ds); }
    void unserialize(DataStream &ds) override { load(ds); }
    void unserializeSkip(DataStream &ds) override { loadSkip(ds); }
    void loadSkip(DataStream &ds) override
    {
        for (int i = 0; i < N && !ds.error(); ++i)
            cfgpararr::skip(ds, static_cast<T *>(nullptr));
    }
    void store(DataStream &ds) override
    {
        for (T &v : vals)
            cfgpararr::put(ds, v);
    }
    void load(DataStream &ds) override
    {
        for (int i = 0; i < N && !ds.error(); ++i)
            cfgpararr::get(ds, vals[i]);
    }

    T &operator[](int i) { return vals[i]; }

    T vals[N] = {};
};
