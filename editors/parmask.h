#pragma once

#include "par.h"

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
    virtual quint32 maskValue() const = 0;
    virtual void setMaskValue(quint32 value) = 0;
    // Names, buttons and combos from the model and the value, storing nothing.
    void syncMask();

private:
    const unsigned long uid;
    const int width;
};
