#pragma once

#include "parbitmask.h"

#include <QList>
#include <QPushButton>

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
