#pragma once

#include "par.h"

class Ui_ParInverter;

// The byte that drives an inverter: bit 7 switches it on, bits 0-6 hold its level in
// percent.
class ParInverter : public Par
{
    Q_OBJECT

public:
    ParInverter(QWidget *parent, unsigned char *value, void *base);
    ~ParInverter() override;

    void sync() override;

public slots:
    void setValue(int x);
    void setInvEnable(bool on);

public:
    Ui_ParInverter *form;
    unsigned char *value;
    int id;
};
