#pragma once

#include "devvqfixed.h"

// The first-generation car-wash controller.
class DevVqControler1_1 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControler1_1(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    quint32 layoutKey() override;

protected:
    void describe(Table &t) override;
};
