#pragma once

#include "cfgparm.h"
#include "par.h"

class Ui_ParM16;

// A 16-bit mask parameter of the dynamic device, laid out as the model's hints ask:
// a grid or a list of bit buttons, or a combo of named codes.
class ParM16 : public Par
{
    Q_OBJECT

public:
    ParM16(QWidget *parent, CfgParM<unsigned short, 0x5000000> *par);
    ~ParM16() override;

    void sync() override;

public slots:
    void itemChecked(bool on);
    void comboChanged();

public:
    Ui_ParM16 *form;
    CfgParM<unsigned short, 0x5000000> *par;
};
