#pragma once

#include "cfgpararr.h"
#include "par.h"

#include <QColor>

class Ui_ParBgr;

// A background parameter of the dynamic device: mode and two colour codes.
class ParBgr : public Par
{
    Q_OBJECT

public:
    ParBgr(QWidget *parent, CfgParArr<unsigned short, 3, 0x9000000> *par);
    ~ParBgr() override;

    void sync() override;

public slots:
    void modeChange();
    void col0Change(QColor const &c);
    void col1Change(QColor const &c);

public:
    Ui_ParBgr *ui;
    CfgParArr<unsigned short, 3, 0x9000000> *par;
};
