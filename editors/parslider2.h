#pragma once

#include "par.h"

class Ui_ParSlider2;

// Unsigned 16-bit or 8-bit number in a configuration image, edited with a slider and a
// spin box between minus and plus buttons.
class ParSlider2 : public Par
{
    Q_OBJECT

public:
    ParSlider2(QWidget *parent, unsigned short *value, void *base, unsigned short min,
               unsigned short max, unsigned short def, int flags);
    ParSlider2(QWidget *parent, unsigned char *value, void *base, unsigned char min,
               unsigned char max, unsigned char def, int flags);
    ~ParSlider2() override;

    void sync() override;

public slots:
    void setValue(int x);

public:
    Ui_ParSlider2 *form;
    unsigned char *value8 = nullptr;
    unsigned short *value16 = nullptr;
    int id;

private:
    void setUp(QWidget *parent, int min, int max, int flags);
    int current() const;
};
