#pragma once

#include "devvqfixed.h"

class DevVqControler1_1 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControler1_1(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    QString label(unsigned int id) override;
    unsigned int getFlags() override;
    void setFlags(unsigned int flags) override;

protected:
    void buildSections(QWidget *parent, QVBoxLayout *top) override;
};
