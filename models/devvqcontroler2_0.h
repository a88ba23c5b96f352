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
    QString help(unsigned int id) override;
    quint32 layoutKey() override;

protected:
    void buildSections() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLists();
    void ccTalkValidator(QWidget *section);
    void parallelValidator(QWidget *section);
    void buttonsAndRelays(QWidget *section);
    void programs(QWidget *section);
    void programRow(QWidget *grid, QGridLayout *cells, QWidget *names, int p);
    void fiscalSignals(QWidget *section);
    void view(QWidget *section, int bgr, unsigned int col0, const QString &firstLine);
    void idleView(QWidget *section, int k);
    void coinsView(QWidget *section);
    void activeView(QWidget *section);
    void wifi(QWidget *section);

    // What the triple selects, read once while the interface is built.
    bool inverter1 = false;
    bool inverter2 = false;
    bool extraColumns = false;

    QList<unsigned short> coinLines;
    QStringList coinLineNames;
    QList<unsigned short> extraRelays;
    QStringList extraRelayNames;
    QList<unsigned short> fiscalChannels;
    QStringList fiscalNames;
};
