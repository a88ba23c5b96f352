#pragma once

#include "devvqfixed.h"

#include <QList>

// The token exchange machine: takes coins and banknotes, pays tokens and change from
// hoppers and emits fiscal pulses.
class DevVqExchange1_0 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqExchange1_0(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    QString label(unsigned int id) override;
    QString help(unsigned int id) override;
    quint32 layoutKey() override;

protected:
    void buildSections() override;

private:
    void coinValidator(QWidget *section);
    void banknoteValidator(QWidget *section, bool tokenMode, bool floats);
    void hoppers(QWidget *section, bool changeRequired);
    void fiscalSignals(QWidget *section);
    void buttons(QWidget *section);
    void startupView(QWidget *section);
    void view(QWidget *section, int bgr, unsigned int col0, unsigned int col1, int firstLine,
              const QString &firstText);
    void creditView(QWidget *section);

    // A value of one byte.
    void slider8(QWidget *parent, int offset, int min, int max, int def);

    QList<unsigned short> twoButtons;
};
