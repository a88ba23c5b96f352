/*
 * Declares the editor description of one controller family, where the version word in ver[0]
 * switches optional fields on and each private builder fills the section widget it is given.
 */
#pragma once

#include "devvqfixed.h"

#include <QList>

// The first-generation car-wash controller.
class DevVqControler1_1 : public DevVqFixed
{
    Q_OBJECT

public:
    explicit DevVqControler1_1(QObject *parent);

    bool isCompatible(quint16 a, quint16 b, quint16 c) override;
    QString name() override;
    QString label(unsigned int id) override;
    QString help(unsigned int id) override;
    quint32 layoutKey() override;

protected:
    void buildSections() override;

private:
    void coinValidator(QWidget *section);
    void buttonsAndRelays(QWidget *section);
    void view(QWidget *section, int bgr, unsigned int col0, const QString &firstLine);
    void coinsView(QWidget *section);
    void activeView(QWidget *section);
    // The start credit came with version 1.02, signed timeouts with 1.03.
    bool startCredit() const { return ver[0] >= 0x102; }
    bool signedTimeouts() const { return ver[0] >= 0x103; }

    // Coin input bits in coin order; buildSections has to fill the list before coinValidator reads
    // it.
    QList<unsigned short> coinLines;
};
