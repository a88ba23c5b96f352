#pragma once

#include "par.h"

class Ui_ParSlider2;

// Signed 16-bit number in a configuration image; a stored 0xFFFF is -1, not erased.
class ParSlider2s : public Par
{
    Q_OBJECT

public:
    ParSlider2s(QWidget *parent, short *value, void *base, short min, short max, short def,
                int flags);
    ~ParSlider2s() override;

    void sync() override;

public slots:
    void setValue(int x);

public:
    Ui_ParSlider2 *form;
    short *value;
    int id;
};
