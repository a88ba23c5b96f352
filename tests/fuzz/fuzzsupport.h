#pragma once

#include "cfgpar.h"
#include "datastream.h"
#include "storereset.h"

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken invariant is a finding: report it and abort, so libFuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            abort();                                                                      \
        }                                                                                 \
    } while (false)

namespace fuzz {

// Reads the input front to back; past its end every read gives 0.
class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : p(data), end(data + size) {}
    bool atEnd() const { return p >= end; }
    size_t left() const { return size_t(end - p); }
    uint8_t byte() { return p < end ? *p++ : 0; }
    uint16_t u16()
    {
        // A separate statement fixes which byte is read first, as the operands of | have no set
        // order. Bytes 0x34, 0x12 give 0x1234.
        const uint16_t lo = byte();
        return uint16_t(lo | byte() << 8);
    }
    uint32_t u32()
    {
        const uint32_t lo = u16();
        return lo | uint32_t(u16()) << 16;
    }
    // Skips n bytes, or what is left if that is less. The result does not tell how many there are,
    // so compare n with left() before the call.
    const uint8_t *take(size_t n)
    {
        const uint8_t *at = p;
        p += n < left() ? n : left();
        return at;
    }

private:
    const uint8_t *p;
    const uint8_t *end;
};

inline void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// Parameters are process-wide; every input starts and ends with empty groups.
using ::clearGroups;

inline void checkStream(const DataStream &ds)
{
    FUZZ_CHECK(0 <= ds.buffRead);
    FUZZ_CHECK(ds.buffRead <= ds.buffFill);
    FUZZ_CHECK(ds.buffFill <= ds.buffSize);
    FUZZ_CHECK(ds.buffSize <= DataStream::maxRecord);
    FUZZ_CHECK(ds.chunkPos >= 0);
    FUZZ_CHECK(ds.chunkPos <= (ds.chunkSize > 0 ? ds.chunkSize : 0));
}

} // namespace fuzz
