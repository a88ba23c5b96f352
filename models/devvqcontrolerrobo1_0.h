#pragma once

#include "devvqfixed.h"

class DevVqControlerRobo1_0 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControlerRobo1_0(QObject *parent);

    QString name() override;
    QString label(unsigned int id) override;
protected:
    void buildSections(QWidget *parent, QVBoxLayout *top) override;
};
