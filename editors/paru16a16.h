#pragma once

#include "cfgparvalarr.h"
#include "par.h"

class Ui_ParU16A16;

// Sixteen 16-bit numbers of one parameter, a row each, sharing one range.
class ParU16A16 : public Par
{
    Q_OBJECT

public:
    ParU16A16(QWidget *parent, CfgParValArr<unsigned short, 16, 0x8000000> *par);
    ~ParU16A16() override;

    void sync() override;

public slots:
    void setValue(int x);

public:
    Ui_ParU16A16 *form;
    CfgParValArr<unsigned short, 16, 0x8000000> *par;
};
