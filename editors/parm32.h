#pragma once

#include "cfgparm.h"
#include "parmask.h"

class Ui_ParM32;

// A 32-bit mask parameter of the dynamic device, laid out as the model's hints ask:
// a grid or a list of bit buttons, a combo of named codes, or hex and decimal fields.
class ParM32 : public ParMask
{
    Q_OBJECT

public:
    ParM32(QWidget *parent, CfgParM<unsigned long, 0x6000000> *par);
    ~ParM32() override;

    void sync() override;

public slots:
    void hexChanged();
    void decChanged();

public:
    Ui_ParM32 *form;
    CfgParM<unsigned long, 0x6000000> *par;

protected:
    quint32 maskValue() const override;
    void setMaskValue(quint32 value) override;

private:
    // Shows the value in every number field of the given base.
    void showInFields(int base);
};
