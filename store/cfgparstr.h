#pragma once

#include "bytestring.h"
#include "cfgpar.h"

// A byte string parameter; both encodings are the string's stream form.
class CfgParStr : public CfgPar
{
public:
    void init(unsigned long id, const String &value);

    void serialize(DataStream &ds) override;
    void unserialize(DataStream &ds) override;
    void unserializeSkip(DataStream &ds) override;
    void loadSkip(DataStream &ds) override;
    void store(DataStream &ds) override;
    void load(DataStream &ds) override;

    // Copies the bytes, no terminator, and returns their count.
    int copyTo(char *dst);

    String str;
};
