#include "parmask.h"

#include "masklayout.h"

#include <QComboBox>
#include <QVariant>

ParMask::ParMask(QWidget *parent, unsigned long uid, int width)
    : Par(parent)
    , uid(uid)
    , width(width)
{
}

bool ParMask::layOut(QGridLayout *grid, quint32 value, bool numberFields)
{
    const MaskLayout::Hints hints = MaskLayout::read(unsigned(uid), width);
    if (numberFields && hints.order == MaskLayout::Numbers)
        return false;
    if (hints.order == MaskLayout::Combo)
        MaskLayout::addCombo(this, grid, hints, value, width);
    else
        MaskLayout::addButtons(this, grid, hints, hints.order == MaskLayout::Grid, value, width);
    return true;
}

void ParMask::syncMask()
{
    const quint32 value = maskValue();
    MaskLayout::syncNames(this, unsigned(uid), width);
    MaskLayout::syncButtons(this, value);
    MaskLayout::syncCombos(this, value);
}

void ParMask::itemChecked(bool on)
{
    const quint32 m = sender()->property("id").toUInt();
    const quint32 value = maskValue();
    setMaskValue(on ? (value | m) : (value & ~m));
    memoryChange(int(uid), 0);
}

void ParMask::comboChanged()
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    setMaskValue(quint32(combo->currentData().toInt()));
    memoryChange(int(uid), 0);
}
