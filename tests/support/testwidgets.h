#pragma once

#include "parbitmask.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QList>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

// What a widget shows: a slider's or spin box's value, a combo box's index; -1 for others.
inline int shown(QWidget *w)
{
    if (auto *slider = qobject_cast<QAbstractSlider *>(w))
        return slider->value();
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        return spin->value();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentIndex();
    return -1;
}

// The buttons of a mask editor, by the bit value each one stands for.

// The values of the editor's buttons, in their order.
inline QList<int> offered(ParBitmask *mask)
{
    QList<int> bits;
    for (QPushButton *b : mask->findChildren<QPushButton *>())
        bits << b->property("id").toInt();
    return bits;
}

// The values of the buttons held down, in their order.
inline QList<int> pressed(ParBitmask *mask)
{
    QList<int> bits;
    for (QPushButton *b : mask->findChildren<QPushButton *>()) {
        if (b->isChecked())
            bits << b->property("id").toInt();
    }
    return bits;
}

inline QPushButton *button(ParBitmask *mask, int bit)
{
    for (QPushButton *b : mask->findChildren<QPushButton *>()) {
        if (b->property("id").toInt() == bit)
            return b;
    }
    return nullptr;
}
