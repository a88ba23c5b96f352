/*
 * Ties one colour widget to a 16-bit colour parameter, which the editor points to but does not
 * delete.
 */
#pragma once

#include "cfgparm.h"
#include "par.h"

#include <QColor>

class Ui_ParCol;

// A colour parameter of the dynamic device.
class ParCol : public Par
{
    Q_OBJECT

public:
    ParCol(QWidget *parent, CfgParM<unsigned short, 0xA000000> *par);
    ~ParCol() override;

    void sync() override;

public slots:
    void colChange(QColor const &c);

public:
    Ui_ParCol *ui;
    CfgParM<unsigned short, 0xA000000> *par;
};
