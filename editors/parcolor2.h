#pragma once

#include "par.h"

#include <QColor>

class Ui_ParColor2;

// One or two colour codes in a configuration image, each with its own picker.
class ParColor2 : public Par
{
    Q_OBJECT

public:
    ParColor2(QWidget *parent, unsigned short *code0, unsigned short *code1, void *base,
              unsigned int defCol0, unsigned int defCol1);
    ~ParColor2() override;

    void sync() override;

public slots:
    void col0Change(QColor const &c);
    void col1Change(QColor const &c);

public:
    Ui_ParColor2 *ui;
    unsigned short *code0;
    unsigned short *code1;
    int id0;
    int id1 = 0;
};
