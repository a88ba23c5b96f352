#pragma once

#include "devvqfixed.h"

// The token exchange machine: takes coins and banknotes, pays tokens and change from
// hoppers and emits fiscal pulses.
class DevVqExchange1_0 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqExchange1_0(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    quint32 layoutKey() override;

protected:
    void describe(Table &t) override;
};
