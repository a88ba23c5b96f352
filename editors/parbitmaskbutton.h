#pragma once

#include "par.h"

#include <QColor>
#include <QList>
#include <QStringList>

// One 16-bit bit plane, or two planes giving every bit one of four actions, painted as
// a strip of cells; a click opens a dialog in which the bits are edited.
class ParBitmaskButton : public Par
{
    Q_OBJECT

public:
    ParBitmaskButton(QWidget *parent, unsigned short *value, void *base,
                     QList<unsigned short> const &bits, unsigned int defFlags,
                     QStringList const &names, unsigned short *value2);

    void sync() override;
    QSize sizeHint() const override;

public slots:
    void itemCheck(bool on);
    void itemCheck(int stage);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

public:
    unsigned short *value;
    unsigned short *secondPlane;
    int id;
    int id2 = 0;
    QList<unsigned short> bits;
    QStringList names;
    unsigned short allMask = 0;
    QColor onColour;
    unsigned int defFlags;

private:
    QString cellText(int i) const;
    // The dialog edits the value of the board it was opened for; once another has come,
    // the user is told and it closes.
    bool stillForTheDialogsBoard();

    quint64 dialogSession = 0;
};
