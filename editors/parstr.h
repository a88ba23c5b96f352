#pragma once

#include "cfgparstr.h"
#include "par.h"

class Ui_ParStr;

// A byte string parameter of the dynamic device, edited as UTF-8 in one line.
class ParStr : public Par
{
    Q_OBJECT

public:
    ParStr(QWidget *parent, CfgParStr *par);
    ~ParStr() override;

    void sync() override;

public slots:
    void textChanged();

public:
    Ui_ParStr *ui;
    CfgParStr *par;
};
