#pragma once

#include "cfgparn.h"
#include "par.h"

class Ui_ParU16;

// A 16-bit number parameter of the dynamic device, with the parameter's range.
class ParU16 : public Par
{
    Q_OBJECT

public:
    ParU16(QWidget *parent, CfgParN<unsigned short, 0x2000000> *par);
    ~ParU16() override;

    void sync() override;

public slots:
    void setValue(int x);

public:
    Ui_ParU16 *form;
    CfgParN<unsigned short, 0x2000000> *par;
};
