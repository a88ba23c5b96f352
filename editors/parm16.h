#pragma once

#include "cfgparm.h"
#include "parmask.h"

class Ui_ParM16;

// A 16-bit mask parameter of the dynamic device, laid out as the model's hints ask:
// a grid or a list of bit buttons, or a combo of named codes.
class ParM16 : public ParMask
{
    Q_OBJECT

public:
    ParM16(QWidget *parent, CfgParM<unsigned short, 0x5000000> *par);
    ~ParM16() override;

    void sync() override;

public:
    Ui_ParM16 *form;
    CfgParM<unsigned short, 0x5000000> *par;

protected:
    quint32 maskValue() const override;
    void setMaskValue(quint32 value) override;
};
