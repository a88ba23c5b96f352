#pragma once

#include "par.h"

class QGridLayout;

// What the 16- and 32-bit mask editors share: the handlers of the bit buttons and the
// code combo that MaskLayout builds, and their resynchronisation.
class ParMask : public Par
{
    Q_OBJECT

public:
    ParMask(QWidget *parent, unsigned long uid, int width);

public slots:
    void itemChecked(bool on);
    void comboChanged();

protected:
    // Lays the value out in grid as the model's hints ask: false, with nothing laid out,
    // when they ask for number fields and the editor has its own (numberFields).
    bool layOut(QGridLayout *grid, quint32 value, bool numberFields);
    virtual quint32 maskValue() const = 0;
    virtual void setMaskValue(quint32 value) = 0;
    // Names, buttons and combos from the model and the value, storing nothing.
    void syncMask();

private:
    const unsigned long uid;
    const int width;
};
