#include "simdynamic.h"

#include "littleendian.h"
#include "simboard.h"

#include <QMutexLocker>

namespace {

QByteArray u16(int value)
{
    QByteArray bytes(2, '\0');
    LittleEndian::writeU16(bytes.data(), unsigned(value));
    return bytes;
}

QByteArray u32(quint32 value)
{
    QByteArray bytes(4, '\0');
    LittleEndian::writeU32(bytes.data(), value);
    return bytes;
}

QByteArray record(quint32 place, int type, const QByteArray &body)
{
    return u32(place | quint32(type) << 24) + body;
}

// Colour codes as their little-endian fields hold them (the code itself is big-endian).
constexpr int red = 0x00F8;
constexpr int green = 0xE007;
constexpr int blue = 0x1F00;
constexpr int white = 0xFFFF;
constexpr int yellow = 0xE0FF;

// Area kinds.
constexpr int coins = 1;
constexpr int notes = 2;
constexpr int hopper = 3;
constexpr int view = 4;
constexpr int wifi = 5;
constexpr int system = 15;

// The item of the hidden set.
constexpr int hidden = 0x800;

struct Description
{
    QList<QByteArray> groups[3];
};

QList<QByteArray> lineTexts(const QByteArray &stem)
{
    QList<QByteArray> texts;
    for (int i = 1; i <= 16; ++i)
        texts << stem + ' ' + QByteArray::number(i);
    return texts;
}

QList<int> series(int first, int step)
{
    QList<int> values;
    for (int i = 0; i < 16; ++i)
        values << first + step * i;
    return values;
}

// A coin validator, its buttons and a timeout: a few editors in three areas.
Description small()
{
    using S = SimDynamic;
    Description d;
    d.groups[0] = {S::mask(S::at(1, coins, 2, 1), 0x0001),
                   S::number(S::at(1, coins, 2, 2), 0, 1000, 50),
                   S::mask(S::at(1, coins, 2, 3), 0x0005),
                   S::number(S::at(1, system, 1, 2), 5, 120, 30),
                   S::mask(S::at(1, system, 3, 1), 0x0001),
                   S::number(S::at(1, system, 3, 2), 0, 500, 20)};
    // The coin values name the bits of "Disabled coins".
    d.groups[2] = {S::numbers(S::at(3, coins, 2, 2), 0, 0xFFFF,
                              {5, 10, 20, 50, 100, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})};
    return d;
}

// Every area the program names and every kind of editor, the hidden set included.
Description large()
{
    using S = SimDynamic;
    Description d;
    QList<QByteArray> &p = d.groups[0];
    p << S::mask(S::at(1, coins, 2, 1), 0x0001) << S::number(S::at(1, coins, 2, 2), 0, 1000, 50)
      << S::mask(S::at(1, coins, 2, 3), 0x0005) << S::mask(S::at(1, coins, 2, 4), 0x0000)
      << S::mask(S::at(1, coins, 2, hidden), 0x0001);
    p << S::mask(S::at(1, notes, 40, 1), 0x0000)
      << S::number(S::at(1, notes, 40, 2), 0, 50000, 500)
      << S::mask(S::at(1, notes, 40, 3), 0x0002);
    p << S::number(S::at(1, hopper, 3, 1), 0, 100, 10)
      << S::number(S::at(1, hopper, 3, 2), 0, 1000, 100)
      << S::mask(S::at(1, hopper, 3, 3), 0x0001);
    p << S::background(S::at(1, view, 1, 1), 1, blue, white)
      << S::colour(S::at(1, view, 1, 2), green) << S::colour(S::at(1, view, 1, 3), red)
      << S::lines(S::at(1, view, 1, 4), lineTexts("Welcome"))
      << S::colour(S::at(1, view, 1, 5), yellow);
    p << S::background(S::at(1, view, 2, 1), 2, blue, green)
      << S::lines(S::at(1, view, 2, 2), lineTexts("Idle"))
      << S::number(S::at(1, view, 2, 3), 0, 600, 60)
      << S::text(S::at(1, view, 2, hidden), "Simulated board");
    p << S::background(S::at(1, view, 9, 1), 4, white, white)
      << S::lines(S::at(1, view, 9, 2), lineTexts("Credit"));
    p << S::text(S::at(1, wifi, 1, 1), "wash-net") << S::text(S::at(1, wifi, 1, 2), "secret")
      << S::text(S::at(1, wifi, 1, 3), "key") << S::mask32(S::at(1, wifi, 1, 4), 0x00010001);
    p << S::mask(S::at(1, system, 1, 1), 0x0001) << S::number(S::at(1, system, 1, 2), 5, 120, 30)
      << S::number(S::at(1, system, 1, 3), 1, 10, 3)
      << S::numbers(S::at(1, system, 1, 4), 0, 10000, series(100, 50))
      << S::mask(S::at(1, system, 1, 10), 0x0001) << S::mask(S::at(1, system, 1, 11), 0x0002)
      << S::text(S::at(1, system, 1, 12), "EUR/c/2/0");
    p << S::mask(S::at(1, system, 2, 1), 0x0002) << S::number(S::at(1, system, 2, 2), 0, 1000, 10);
    p << S::mask(S::at(1, system, 3, 1), 0x0001) << S::number(S::at(1, system, 3, 2), 0, 500, 20);
    p << S::number(S::at(1, system, 4, 1), 0, 100, 1);
    // Values in non-volatile memory, which the service menu clears.
    d.groups[1] = {S::number(S::at(2, system, 1, 1), 0, 0xFFFF, 1234),
                   S::number(S::at(2, system, 1, 2), 0, 0xFFFF, 56)};
    d.groups[2] = {S::numbers(S::at(3, coins, 2, 2), 0, 0xFFFF, series(5, 5)),
                   S::numbers(S::at(3, notes, 40, 2), 0, 0xFFFF, series(100, 100))};
    return d;
}

// A long description: sixteen areas of sixteen numbers, many blocks of the stream.
Description many()
{
    Description d;
    for (int area = 1; area <= 16; ++area) {
        for (int item = 1; item <= 16; ++item) {
            d.groups[0] << SimDynamic::number(SimDynamic::at(1, system, 10 + area, item), 0,
                                              1000, area * 16 + item);
        }
    }
    return d;
}

struct Set
{
    const char *name;
    const char *summary;
    Description (*make)();
};

const Set sets[] = {
    {"small", "a coin validator, buttons and a timeout (6 editors)", small},
    {"large", "every area and every kind of editor, hidden ones included", large},
    {"many", "256 numbers in 16 areas, read in many blocks", many},
};

const Set *find(const QString &name)
{
    for (const Set &set : sets) {
        if (name == QLatin1String(set.name))
            return &set;
    }
    return nullptr;
}

} // namespace

QStringList SimDynamic::names()
{
    QStringList list;
    for (const Set &set : sets)
        list << set.name;
    return list;
}

QString SimDynamic::summary(const QString &name)
{
    const Set *set = find(name);
    return set ? QString(set->summary) : QString();
}

bool SimDynamic::describe(SimBoard *board, const QString &name)
{
    const Set *set = find(name);
    if (!set)
        return false;
    const Description d = set->make();
    QMutexLocker lock(&board->mutex);
    board->triple[1] = SimBoard::dynamicClass;
    for (int i = 0; i < 3; ++i)
        board->groups[i] = d.groups[i];
    return true;
}

quint32 SimDynamic::at(int group, int kind, int instance, int item)
{
    return quint32(group) << 30 | quint32(kind) << 20 | quint32(instance) << 12
           | quint32(item);
}

QByteArray SimDynamic::number(quint32 place, int min, int max, int value)
{
    return record(place, 0x02, u16(min) + u16(max) + u16(value));
}

QByteArray SimDynamic::mask(quint32 place, int value)
{
    return record(place, 0x05, u16(value));
}

QByteArray SimDynamic::mask32(quint32 place, quint32 value)
{
    return record(place, 0x06, u32(value));
}

QByteArray SimDynamic::text(quint32 place, const QByteArray &bytes)
{
    return record(place, 0x07, u16(int(bytes.size())) + bytes);
}

QByteArray SimDynamic::numbers(quint32 place, int min, int max, const QList<int> &values)
{
    QByteArray body = u16(min) + u16(max);
    for (int i = 0; i < 16; ++i)
        body += u16(values.value(i));
    return record(place, 0x08, body);
}

QByteArray SimDynamic::background(quint32 place, int mode, int first, int second)
{
    return record(place, 0x09, u16(mode) + u16(first) + u16(second));
}

QByteArray SimDynamic::colour(quint32 place, int code)
{
    return record(place, 0x0A, u16(code));
}

QByteArray SimDynamic::lines(quint32 place, const QList<QByteArray> &texts)
{
    // Size 1/8, centred.
    constexpr int fontAlign = 0x32;
    QByteArray body;
    for (int i = 0; i < 16; ++i) {
        const QByteArray line = texts.value(i);
        body += u16(int(line.size())) + line + u16(i % 2 ? white : yellow) + u16(20 * i)
                + u16(fontAlign);
    }
    return record(place, 0x0B, body);
}
