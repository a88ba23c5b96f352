#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class SimBoard;

// Ready-made descriptions of a dynamic device, named, so that the simulator can serve
// one by hand and a test can serve the same. Records are built in the full encoding in
// which a board describes its parameters.
class SimDynamic
{
public:
    // The names of the descriptions, each with a line on what it holds.
    static QStringList names();
    static QString summary(const QString &name);

    // Makes board a dynamic device that describes the set name (its three groups); false,
    // and the board unchanged, for a name that is not one of names().
    static bool describe(SimBoard *board, const QString &name);

    // Where a parameter stands: its UID without the type code, which each record below
    // adds for its kind.
    static quint32 at(int group, int kind, int instance, int item);

    // One record of each kind, in the full encoding.
    static QByteArray number(quint32 place, int min, int max, int value);
    static QByteArray mask(quint32 place, int value);
    static QByteArray mask32(quint32 place, quint32 value);
    static QByteArray text(quint32 place, const QByteArray &bytes);
    static QByteArray numbers(quint32 place, int min, int max, const QList<int> &values);
    static QByteArray background(quint32 place, int mode, int first, int second);
    static QByteArray colour(quint32 place, int code);
    // Sixteen display lines, each given text, one below the other.
    static QByteArray lines(quint32 place, const QList<QByteArray> &texts);
};
