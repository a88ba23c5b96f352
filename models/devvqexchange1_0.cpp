#include "devvqexchange1_0.h"

namespace {

// The pool lies in the middle of the image: it starts at 922, after the last credit colour at 920,
// and 922 + 7166 = 8088 is the first parameter behind it. A new parameter on either side must stay
// out of that span.
const DevVqFixed::Layout familyLayout{
    {0x0300, 0x0100, 0x0300}, // triple
    DevVqFixed::Layout::Marker::Qword, // marker
    0x1FC8, // markerOffset
    0x1FD0, // checksumOffset
    0x1FD8, // zeroedOffset
    true, // checksumInFile
    false, // systemFlag
    -1, // relayWord
    -1, // nvmWord
    922, // poolStart
    7166, // poolCapacity
    false, // poolReversed
    "help_vqe_bg", // helpFile
    "help_vqe_bg" // helpSaveFile
};

// What a board's version word selects, bit by bit of the layout key.
enum Features {
    // Adds the token maximum at 37 and the second banknote option.
    TokenMode = 0x1,
    // Adds a minimum and a maximum for each banknote code, and the banknote limit at 8122.
    Floats = 0x2,
    // Raises the lowest change coin value from 0 to 1.
    ChangeRequired = 0x4,
};

const QRgb white = qRgb(255, 255, 255);
const QRgb magenta = qRgb(192, 0, 192);

} // namespace

DevVqExchange1_0::DevVqExchange1_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

// Has a side effect that layoutKey() relies on: the first word goes into ver[0] before it is
// checked, so it stays there whatever the result. The other two words must equal the ones already
// held.
bool DevVqExchange1_0::isCompatible(quint16 a, quint16 b, quint16 c)
{
    ver[0] = a;
    const bool known =
        (a >= 0x0100 && a <= 0x0102) || (a >= 0x0200 && a <= 0x0201) || a == 0x0300;
    return known && b == ver[1] && c == ver[2];
}

QString DevVqExchange1_0::name()
{
    return tr("vqExchange");
}

// Works from ver[0] alone. 0x0100 gives 4, 0x0101 and 0x0200 give 0, 0x0102 and 0x0201 give 1, and
// 0x0300 gives 3.
quint32 DevVqExchange1_0::layoutKey()
{
    const int v = ver[0];
    // Keeps the major digit, so that a minor number is compared only within its own family: 0x0200
    // is above 0x0102 but has no token mode.
    const int family = v & 0x0F00;
    quint32 key = 0;
    if ((family == 0x0100 && v >= 0x0102) || family == 0x0300
        || (family == 0x0200 && v >= 0x0201))
        key |= TokenMode;
    if (family == 0x0300)
        key |= Floats;
    // The first boards cannot pay without change coins.
    if (v == 0x0100)
        key |= ChangeRequired;
    return key;
}

void DevVqExchange1_0::describe(Table &t)
{
    const QList<unsigned short> channels = bitRun(16);

    t.section(QT_TR_NOOP("Coin validator"));
    t.mask(0, {0x01}, 0x00FF, QT_TR_NOOP("Options"))
        .bitNames({QT_TR_NOOP("Load coin nominals from device")});
    t.mask(2, channels, 0, QT_TR_NOOP("Coin channel inhibit"));
    t.groups(16, QT_TR_NOOP("Coin code %1"));
    t.slider(4, 1, 10000, 100, QT_TR_NOOP("Coin %1 value [cents]")).every(2).coverAll();
    t.end();

    t.section(QT_TR_NOOP("Banknote validator"));
    t.slider8(37, 1, 16, 10, QT_TR_NOOP("Max selected tokens")).when(TokenMode);
    t.mask8(36, {0x01}, 0xFF, QT_TR_NOOP("Options"))
        .bitNames({QT_TR_NOOP("Load note nominals from device")})
        .unless(TokenMode);
    t.mask8(36, {0x01, 0x02}, 0xFF, QT_TR_NOOP("Options"))
        .bitNames({QT_TR_NOOP("Load note nominals from device"),
                QT_TR_NOOP("Note code is variable token cost value")})
        .when(TokenMode);
    t.mask(38, channels, 0, QT_TR_NOOP("Banknote channel inhibit"));
    t.groups(16, QT_TR_NOOP("Banknote code / Custom token cost %1"));
    t.slider(40, 1, 50000, 100, QT_TR_NOOP("Banknote %1 value [cents]")).every(2).coverAll();
    t.slider8(8090, 0, 99, 10, QT_TR_NOOP("Minimum float [banknotes]"))
        .every(1).coverAll().when(Floats);
    t.slider8(8106, 0, 99, 10, QT_TR_NOOP("Maximum float [banknotes]"))
        .every(1).coverAll().when(Floats);
    t.end();
    t.slider(8122, 500, 50000, 5000, QT_TR_NOOP("Maximum banknote value [cents]")).when(Floats);

    t.section(QT_TR_NOOP("Hoppers"));
    t.slider(72, 1, 10000, 100, QT_TR_NOOP("Token value [cents]"));
    // The first boards cannot pay without change coins.
    t.slider(74, 1, 10000, 100, QT_TR_NOOP("Change coin value [cents]")).when(ChangeRequired);
    t.slider(74, 0, 10000, 100, QT_TR_NOOP("Change coin value [cents]"))
        .unless(ChangeRequired);
    t.slider(76, 0, 1000, 40, QT_TR_NOOP("Remaining tokens at low level"));
    t.slider(78, 0, 1000, 40, QT_TR_NOOP("Remaining change at low level"));
    t.slider(8088, 0, 100, 50, QT_TR_NOOP("Token/Return load balancing [%]"));

    t.section(QT_TR_NOOP("Fiscal signals"));
    t.mask(8126, {0x40, 0x02, 0x20, 0x10}, 0x0020, QT_TR_NOOP("Channel for fiscal pulses"))
        .bitNames({"1", "4", "5", "6"});
    t.slider(8124, 1, 100, 1, QT_TR_NOOP("Multiplier to token / Credit per pulse"));

    t.section(QT_TR_NOOP("Buttons"));
    t.slider(80, 1, 100, 30, QT_TR_NOOP("Button jitter [ms]"));
    t.mask(82, bitRun(2, 8), 0, QT_TR_NOOP("Button signal invert"));

    t.section(QT_TR_NOOP("Statup view"));
    t.background(84, qRgb(0, 64, 0), qRgb(32, 128, 32), QT_TR_NOOP("Startup background"));
    t.colours(90, 92, qRgb(0, 255, 0), white, QT_TR_NOOP("Startup progress"),
              QT_TR_NOOP("Startup text"))
        .helpShared();
    t.colours(94, 96, qRgb(0, 255, 0), qRgb(255, 0, 0), QT_TR_NOOP("Startup pass"),
              QT_TR_NOOP("Startup fail"))
        .helpShared();

    t.section(QT_TR_NOOP("Out of order view"));
    t.background(98, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Out of order view background"));
    t.lines(104, QT_TR_NOOP("OUT OF ORDER"), QT_TR_NOOP("Out of order view line %1"));

    t.section(QT_TR_NOOP("Limited function view"));
    t.background(232, qRgb(128, 128, 0), qRgb(128, 128, 64),
                 QT_TR_NOOP("Limited view background"));
    // The limited view's lines tell the state of the change, banknotes and coins.
    t.lines(238, QT_TR_NOOP("LIMITED FUNCTIONALITY"), nullptr)
        .lineRuns({{QT_TR_NOOP("Limited view line %1"), 4},
                   {QT_TR_NOOP("No change line %1"), 2},
                   {QT_TR_NOOP("Valid change line %1"), 2},
                   {QT_TR_NOOP("No banknote line %1"), 2},
                   {QT_TR_NOOP("Valid banknote line %1"), 2},
                   {QT_TR_NOOP("No coin line %1"), 2},
                   {QT_TR_NOOP("Valid coin line %1"), 2}});

    t.sections(4, QT_TR_NOOP("Idle view %1"));
    t.slider(366, 0, 600, 5, QT_TR_NOOP("View timeout [sec]")).every(2).coverAll();
    t.background(374, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Idle view background"))
        .every(6).coverAll();
    t.lines(398, QT_TR_NOOP("READY"), QT_TR_NOOP("Idle view line %1")).every(128);
    t.end();

    t.section(QT_TR_NOOP("Credit view"));
    t.background(910, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Credit view background"));
    t.colour(916, white, white, QT_TR_NOOP("Credit text"));
    t.colours(918, 920, white, qRgb(0, 255, 0), QT_TR_NOOP("Token text"),
              QT_TR_NOOP("Change text"))
        .helpShared();
    t.slider(8128, 0, 600, 20, QT_TR_NOOP("Timeout to reset button selection [sec]"));
    t.slider(8130, 0, 60, 3, QT_TR_NOOP("Delay to start payout [sec]"));

    t.unlisted(QT_TR_NOOP("Parameter %1"));
}
