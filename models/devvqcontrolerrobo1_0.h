#pragma once

#include "devvqfixed.h"

// The controller of an automatic car wash with coin and banknote validators, a change
// hopper and sixteen programs.
class DevVqControlerRobo1_0 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControlerRobo1_0(QObject *parent);

    QString name() override;

protected:
    void describe(Table &t) override;
};
