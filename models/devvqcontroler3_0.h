#pragma once

#include "devvqfixed.h"

class DevVqControler3_0 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControler3_0(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    QString label(unsigned int id) override;

protected:
    void buildSections(QWidget *parent, QVBoxLayout *top) override;
};
