#pragma once

#include "devvqfixed.h"

#include <QList>
#include <QStringList>

class QGridLayout;

// The controller with a ccTalk and a parallel coin validator, sixteen programs, fiscal
// pulses and, depending on the board's equipment, more relays and two inverters.
class DevVqControler2_0 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControler2_0(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    QString label(unsigned int id) override;
    quint32 layoutKey() override;

protected:
    void buildSections() override;
    void describe(Table &t) override;
    void customRow(QWidget *parent, const Row &row, int index) override;
    QList<unsigned short> bitList(int list) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLists();
    void programs(QWidget *section);
    void programRow(QWidget *grid, QGridLayout *cells, QWidget *names, int p);

    // What the triple selects, read once while the interface is built.
    bool inverter1 = false;
    bool inverter2 = false;
    bool extraColumns = false;

    QList<unsigned short> buttonInputs;
    QList<unsigned short> relays;
    QList<unsigned short> extraRelays;
    QStringList extraRelayNames;
};
