#include "devvqcontroler1_1.h"

namespace {

// Offset 232 of the image lies inside the button records: (232 - 176) % 6 is 2, which label would
// call "Relays to keep unchanged". The slider therefore passes 0x8000 along with it and label
// tests for 0x8000 | 232, which keeps the two apart.
constexpr int nvmCoinTime = 232;

// The pool starts right behind the last mode record, 706 + 16 * 8 = 834, and its 7196 bytes end at
// 8030, the first field after it. The fields there run up to 8179, and the marker follows at
// 0x1FF4, which is 8180. A new field has to stay clear of these areas.
const DevVqFixed::Layout familyLayout{
    {0xFFFF, 0x0100, 0xFFFF}, // triple
    DevVqFixed::Layout::Marker::FlagWord, // marker
    0x1FF4, // markerOffset
    0x1FF8, // checksumOffset
    -1, // zeroedOffset
    true, // checksumInFile
    true, // systemFlag
    170, // relayWord
    nvmCoinTime, // nvmWord
    834, // poolStart
    7196, // poolCapacity
    false, // poolReversed
    "help_bg", // helpFile
    "help_bg" // helpSaveFile
};

// What a board's version word selects, bit by bit of the layout key.
constexpr quint32 StartCredit = 0x1;
constexpr quint32 SignedTimeouts = 0x2;

const QRgb white = qRgb(255, 255, 255);
const QRgb magenta = qRgb(192, 0, 192);

} // namespace

DevVqControler1_1::DevVqControler1_1(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

bool DevVqControler1_1::isCompatible(quint16 a, quint16 b, quint16 c)
{
    // Stored before the test, so ver[0] changes even when the answer is false.
    ver[0] = a;
    return a >= 0x0101 && a <= 0x0103 && b == ver[1] && c >= 0x0200 && c <= 0x0202;
}

// The start credit came with version 1.02, signed timeouts with 1.03.
quint32 DevVqControler1_1::layoutKey()
{
    return (ver[0] >= 0x102 ? StartCredit : 0u) | (ver[0] >= 0x103 ? SignedTimeouts : 0u);
}

QString DevVqControler1_1::name()
{
    return tr("vqControler");
}

void DevVqControler1_1::describe(Table &t)
{
    const QList<unsigned short> coinLines{0x40, 0x04, 0x01, 0x02, 0x20, 0x10};
    const QList<unsigned short> buttonInputs = bitRun(6, 8);
    const QList<unsigned short> relays = bitRun(6);

    t.section(QT_TR_NOOP("Coin validator"));
    t.slider(0, 1, 100, 10, QT_TR_NOOP("Coin pulse jitter [ms]"));
    t.slider(2, 10, 10000, 1000, QT_TR_NOOP("Coin pulse timeout [ms]"));
    t.mask(4, coinLines, 0, QT_TR_NOOP("Coin channel inhibit"));
    t.groups(16, QT_TR_NOOP("Coin code %1"));
    t.mask(6, coinLines, 0, QT_TR_NOOP("Coin validator channel")).every(10).perRecord(
        {0x40, 0x04, 0x01, 0x02, 0x20, 0x10});
    t.slider(8, 10, 2000, 40, QT_TR_NOOP("Min pulse period [ms]")).every(10);
    t.slider(10, 10, 2000, 800, QT_TR_NOOP("Max pulse period [ms]")).every(10);
    t.slider(12, 1, 10000, 100, QT_TR_NOOP("Coin value [cents]")).every(10);
    t.end();

    t.section(QT_TR_NOOP("Buttons and Relays"));
    t.slider(166, 1, 100, 30, QT_TR_NOOP("Button jitter [ms]"));
    t.mask(168, buttonInputs, 0x0800, QT_TR_NOOP("Button signal invert"));
    t.mask(170, relays, 0, QT_TR_NOOP("Relay signal invert"));
    t.mask(172, relays, 0, QT_TR_NOOP("Relay initial state"));
    t.slider(276, 10, 10000, 500, QT_TR_NOOP("Relay transaction delay [ms]"));
    t.slider(8046, 0, 3600, 300, QT_TR_NOOP("Credit reset timeout in pause [sec]"));
    t.mask(174, relays, 0x003F, QT_TR_NOOP("Relay active time mask"));
    t.groups(16, QT_TR_NOOP("Button code %1"));
    t.mask(176, buttonInputs, 0, QT_TR_NOOP("Button input")).every(6).perRecord(
        {0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000});
    t.mask(178, relays, 0, QT_TR_NOOP("Relays to keep unchanged")).every(6);
    t.mask(180, relays, 0, QT_TR_NOOP("Relays to turn on")).every(6).perRecord(
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    t.signedSlider(8048, -1800, 1800, 0, QT_TR_NOOP("After timeout A [sec]"))
        .every(8).when(SignedTimeouts);
    t.slider(8048, 0, 1800, 0, QT_TR_NOOP("After timeout A [sec]"))
        .every(8).unless(SignedTimeouts);
    t.mask(8050, relays, 0, QT_TR_NOOP("Toggle relays (time A)")).every(8);
    t.signedSlider(8052, -1800, 1800, 0, QT_TR_NOOP("After timeout B [sec]"))
        .every(8).when(SignedTimeouts);
    t.slider(8052, 0, 1800, 0, QT_TR_NOOP("After timeout B [sec]"))
        .every(8).unless(SignedTimeouts);
    t.mask(8054, relays, 0, QT_TR_NOOP("Toggle relays (time B)")).every(8);
    t.end();
    t.mask(272, buttonInputs, 0x2000, QT_TR_NOOP("Operator mode button input"));
    t.mask(8038, relays, 0, QT_TR_NOOP("Pipe discharge relay"));
    t.slider(8040, 0, 3600, 300, QT_TR_NOOP("Discharge timeout after last activity [sec]"));
    t.slider(8042, 0, 10000, 2000, QT_TR_NOOP("Discharge active period [ms]"));

    t.section(QT_TR_NOOP("Operator view"));
    t.background(278, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Operator view background"));
    t.lines(284, QT_TR_NOOP("OPERATOR"), QT_TR_NOOP("Operator view line %1"));

    t.section(QT_TR_NOOP("Out of order view"));
    t.background(412, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Out of order view background"));
    t.lines(418, QT_TR_NOOP("OUT OF ORDER"), QT_TR_NOOP("Out of order view line %1"));

    t.section(QT_TR_NOOP("Idle view"));
    t.background(546, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Idle view background"));
    t.lines(552, QT_TR_NOOP("INSERT COIN"), QT_TR_NOOP("Idle view line %1"));

    t.section(QT_TR_NOOP("Coins view"));
    t.background(680, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Coins view background"));
    t.colours(686, 688, white, qRgb(0, 255, 0), QT_TR_NOOP("Coins view text"),
              QT_TR_NOOP("Coins view new coins"));
    t.slider(274, 10, 60000, 5000, QT_TR_NOOP("Credit change display timeout [ms]"));
    t.mask(8176, {0x01, 0x02, 0x04}, 0x00FF, QT_TR_NOOP("Coins view customization"))
        .bitNames({QT_TR_NOOP("Show Credit"), QT_TR_NOOP("Show Time"),
                QT_TR_NOOP("Remember the credit at power failure")});
    t.slider(8030, 0, 10000, 0, QT_TR_NOOP("Minimum start credit [cents]")).when(StartCredit);
    t.slider(8032, 10, 3600, 300, QT_TR_NOOP("Wait for start credit timeout [s]"))
        .when(StartCredit);
    t.colours(8034, 8036, qRgb(255, 0, 0), white, QT_TR_NOOP("Reset progress"),
              QT_TR_NOOP("Reset text"))
        .when(StartCredit);

    t.section(QT_TR_NOOP("Active view"));
    t.timerBackground(690, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Active view background"));
    t.colours(696, 698, qRgb(128, 192, 128), qRgb(0, 192, 0), QT_TR_NOOP("Active view color 1"),
              QT_TR_NOOP("Active view color 2"));
    t.colours(700, 702, white, white, QT_TR_NOOP("Active view timer"),
              QT_TR_NOOP("Active view mode"));
    t.colours(704, 8044, qRgb(255, 255, 0), qRgb(255, 0, 0),
              QT_TR_NOOP("Active view transaction progress"),
              QT_TR_NOOP("Active view pause timeout"));
    t.mask(8178, {0x01, 0x02}, 0x00FF, QT_TR_NOOP("Active view customization"))
        .bitNames({QT_TR_NOOP("Show Credit"), QT_TR_NOOP("Show Time")});
    t.groups(16, QT_TR_NOOP("Active view mode %1"));
    t.mask(706, relays, 0, QT_TR_NOOP("Relays state")).every(8).perRecord(
        {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    t.text(708, nullptr, QT_TR_NOOP("Name")).every(8);
    t.colours(710, 712, qRgb(192, 128, 128), qRgb(192, 0, 0), QT_TR_NOOP("Active view color 3"),
              QT_TR_NOOP("Active view color 4"))
        .every(8);
    // A mode's own time lives in the coin record of the same number.
    t.slider(14, 0, 3600, 0, QT_TR_NOOP("Mode individual time [sec]")).every(10);
    t.end();
    t.slider(0x8000 | nvmCoinTime, 1, 3600, 150, QT_TR_NOOP("Coin default time [sec]"));

    t.unlisted(QT_TR_NOOP("Parameter %1"));
}
