/*
 * Builds the editor for a family of boards that share one parameter image, with the version word
 * deciding which controls appear. isCompatible() stores that word, layoutKey() reduces it to
 * feature bits, and buildSections() passes the bits on to the sections, so the word has to be in
 * place before the sections are built. Offsets into cfgImage double as the ids that label() and
 * help() take. Some values are single bytes and get controls of their own width, because a
 * neighbouring byte holds another parameter.
 */
#include "devvqexchange1_0.h"

#include "parbitmask.h"
#include "parslider2.h"

#include <QGroupBox>
#include <QLayout>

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

constexpr int coinValues = 4;
constexpr int noteValues = 40;
// Floats take one byte per banknote code, unlike the two-byte values above. Sixteen minimums fill
// 8090 to 8105 and sixteen maximums 8106 to 8121.
constexpr int minFloats = 8090;
constexpr int maxFloats = 8106;
constexpr int idleTimeouts = 366;
constexpr int idleBackgrounds = 374;
constexpr int idleLines = 398;

// What a board's version word selects, bit by bit of the layout key.
enum Features : quint32 {
    // Adds the token maximum at 37 and the second banknote option.
    TokenMode = 0x1,
    // Adds a minimum and a maximum for each banknote code, and the banknote limit at 8122.
    Floats = 0x2,
    // Raises the lowest change coin value from 0 to 1.
    ChangeRequired = 0x4,
};

const DevVqFixed::Records folded[] = {
    {4, 35, 1},    {40, 71, 1},   {104, 231, 8},  {238, 365, 8},    {366, 373, 1},
    {374, 397, 6}, {398, 909, 8}, {8090, 8105, 1}, {8106, 8121, 1},
    // The second colour of these pairs shares the text that describes both.
    {90, 92, 2},   {94, 96, 2},   {918, 920, 2},
};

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

void DevVqExchange1_0::slider8(QWidget *parent, int offset, int min, int max, int def)
{
    // The casts keep only eight bits, so limits and default must lie within 0 to 255; 300 would
    // become 44.
    columnOf(parent)->addWidget(new ParSlider2(parent, cfgImage + offset, cfgImage,
                                               quint8(min), quint8(max), quint8(def), 0));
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

void DevVqExchange1_0::buildSections()
{
    // The validator and button sections build masks from these lists, so both are filled before
    // the first section.
    channels = bitRun(16);
    twoButtons = bitRun(2, 8);

    const quint32 key = layoutKey();
    coinValidator(newSection(tr("Coin validator")));
    banknoteValidator(newSection(tr("Banknote validator")), (key & TokenMode) != 0,
                      (key & Floats) != 0);
    hoppers(newSection(tr("Hoppers")), (key & ChangeRequired) != 0);
    fiscalSignals(newSection(tr("Fiscal signals")));
    buttons(newSection(tr("Buttons")));
    startupView(newSection(tr("Statup view")));
    view(newSection(tr("Out of order view")), 98, qRgb(128, 0, 0), qRgb(192, 0, 192), 104,
         tr("OUT OF ORDER"));
    view(newSection(tr("Limited function view")), 232, qRgb(128, 128, 0), qRgb(128, 128, 64), 238,
         tr("LIMITED FUNCTIONALITY"));
    // For k = 3 the timeout is at 372, the background at 392 and the lines start at 782. Their 128
    // bytes end at 909, just before the credit background at 910.
    for (int k = 0; k < 4; ++k) {
        QWidget *idle = newSection(tr("Idle view %1").arg(k + 1));
        slider(idle, idleTimeouts + 2 * k, 0, 600, 5);
        view(idle, idleBackgrounds + 6 * k, qRgb(0, 0, 128), qRgb(192, 0, 192),
             idleLines + 128 * k, tr("READY"));
    }
    creditView(newSection(tr("Credit view")));
}

void DevVqExchange1_0::coinValidator(QWidget *section)
{
    mask(section, 0, {0x01}, 0x00FF, {tr("Load coin nominals from device")});
    mask(section, 2, channels, 0);
    for (int k = 0; k < 16; ++k) {
        QGroupBox *box = group(section, tr("Coin code %1").arg(k + 1));
        slider(box, coinValues + 2 * k, 1, 10000, 100);
        columnOf(section)->addWidget(box);
    }
}

void DevVqExchange1_0::banknoteValidator(QWidget *section, bool tokenMode, bool floats)
{
    // Byte 37 gets a control only in token mode.
    if (tokenMode)
        slider8(section, 37, 1, 16, 10);
    QList<unsigned char> options{0x01};
    QStringList names{tr("Load note nominals from device")};
    // Bits and names are matched by position, so both lists grow together.
    if (tokenMode) {
        options << 0x02;
        names << tr("Note code is variable token cost value");
    }
    // The options occupy byte 36 only, since 37 is the token maximum. The mask is therefore built
    // here from unsigned char bits instead of through mask(), which takes the two-byte words.
    columnOf(section)->addWidget(
        new ParBitmask(section, cfgImage + 36, cfgImage, options, 0xFF, names, -1));
    mask(section, 38, channels, 0);
    for (int k = 0; k < 16; ++k) {
        QGroupBox *box = group(section, tr("Banknote code / Custom token cost %1").arg(k + 1));
        slider(box, noteValues + 2 * k, 1, 50000, 100);
        // The float offsets advance by k and not by 2 * k, as these are bytes: code 16 uses 8105
        // and 8121.
        if (floats) {
            slider8(box, minFloats + k, 0, 99, 10);
            slider8(box, maxFloats + k, 0, 99, 10);
        }
        columnOf(section)->addWidget(box);
    }
    if (floats)
        slider(section, 8122, 500, 50000, 5000);
}

void DevVqExchange1_0::hoppers(QWidget *section, bool changeRequired)
{
    slider(section, 72, 1, 10000, 100);
    // A minimum of 0 lets the machine be set up without change coins, which the boards with
    // ChangeRequired do not allow.
    slider(section, 74, changeRequired ? 1 : 0, 10000, 100);
    slider(section, 76, 0, 1000, 40);
    slider(section, 78, 0, 1000, 40);
    slider(section, 8088, 0, 100, 50);
}

void DevVqExchange1_0::fiscalSignals(QWidget *section)
{
    // The names follow the bits by position and not by bit value: 0x40 is "1" and 0x02 is "4". The
    // default 0x0020 is therefore output "5".
    mask(section, 8126, {0x40, 0x02, 0x20, 0x10}, 0x0020, {"1", "4", "5", "6"});
    slider(section, 8124, 1, 100, 1);
}

void DevVqExchange1_0::buttons(QWidget *section)
{
    slider(section, 80, 1, 100, 30);
    mask(section, 82, twoButtons, 0);
}

void DevVqExchange1_0::startupView(QWidget *section)
{
    background(section, 84, qRgb(0, 64, 0), qRgb(32, 128, 32));
    colours(section, 90, 92, qRgb(0, 255, 0), qRgb(255, 255, 255));
    colours(section, 94, 96, qRgb(0, 255, 0), qRgb(255, 0, 0));
}

void DevVqExchange1_0::view(QWidget *section, int bgr, unsigned int col0, unsigned int col1,
                            int firstLine, const QString &firstText)
{
    background(section, bgr, col0, col1);
    // No line count is passed. Each block these views use has room for 16 lines of 8 bytes, as
    // from 104 to 231, with the next parameter right behind it.
    lines(section, firstLine, firstText);
}

void DevVqExchange1_0::creditView(QWidget *section)
{
    background(section, 910, qRgb(0, 0, 128), qRgb(192, 0, 192));
    colours(section, 916, -1, qRgb(255, 255, 255), qRgb(255, 255, 255));
    colours(section, 918, 920, qRgb(255, 255, 255), qRgb(0, 255, 0));
    // These two delays belong to this section but are stored behind the pool, far from the view's
    // colours.
    slider(section, 8128, 0, 600, 20);
    slider(section, 8130, 0, 60, 3);
}

// Captions for arrays are worked out from the id, and the rest come from the switch. An id that
// matches neither still gets a caption with its number.
QString DevVqExchange1_0::label(unsigned int id)
{
    auto in = [id](unsigned int first, unsigned int last) { return id >= first && id <= last; };
    if (in(4, 35))
        return tr("Coin %1 value [cents]").arg((id - 2) / 2);
    // Halving the id and taking off 19 numbers the codes from 1: 40 / 2 - 19 = 1 and 70 / 2 - 19 =
    // 16. The odd id of an entry gives the same number.
    if (in(40, 71))
        return tr("Banknote %1 value [cents]").arg(id / 2 - 19);
    if (in(104, 231))
        return tr("Out of order view line %1").arg(id / 8 - 12);
    if (in(238, 365)) {
        // The limited view's lines tell the state of the change, banknotes and coins.
        const int j = int(id - 238) / 8;
        switch (j / 2) {
        case 0:
        case 1: return tr("Limited view line %1").arg(j + 1);
        case 2: return tr("No change line %1").arg(j - 3);
        case 3: return tr("Valid change line %1").arg(j - 5);
        case 4: return tr("No banknote line %1").arg(j - 7);
        case 5: return tr("Valid banknote line %1").arg(j - 9);
        case 6: return tr("No coin line %1").arg(j - 11);
        default: return tr("Valid coin line %1").arg(j - 13);
        }
    }
    if (in(366, 373))
        return tr("View timeout [sec]");
    if (in(374, 397))
        return tr("Idle view background");
    if (in(398, 909))
        return tr("Idle view line %1").arg((id - 398) / 8 % 16 + 1);
    if (in(8090, 8105))
        return tr("Minimum float [banknotes]");
    if (in(8106, 8121))
        return tr("Maximum float [banknotes]");
    switch (id) {
    case 0:
    case 36: return tr("Options");
    case 2: return tr("Coin channel inhibit");
    case 37: return tr("Max selected tokens");
    case 38: return tr("Banknote channel inhibit");
    case 72: return tr("Token value [cents]");
    case 74: return tr("Change coin value [cents]");
    case 76: return tr("Remaining tokens at low level");
    case 78: return tr("Remaining change at low level");
    case 80: return tr("Button jitter [ms]");
    case 82: return tr("Button signal invert");
    case 84: return tr("Startup background");
    case 90: return tr("Startup progress");
    case 92: return tr("Startup text");
    case 94: return tr("Startup pass");
    case 96: return tr("Startup fail");
    case 98: return tr("Out of order view background");
    case 232: return tr("Limited view background");
    case 910: return tr("Credit view background");
    case 916: return tr("Credit text");
    case 918: return tr("Token text");
    case 920: return tr("Change text");
    case 8088: return tr("Token/Return load balancing [%]");
    case 8122: return tr("Maximum banknote value [cents]");
    case 8124: return tr("Multiplier to token / Credit per pulse");
    case 8126: return tr("Channel for fiscal pulses");
    case 8128: return tr("Timeout to reset button selection [sec]");
    case 8130: return tr("Delay to start payout [sec]");
    default: break;
    }
    return tr("Parameter %1").arg(id);
}

QString DevVqExchange1_0::help(unsigned int id)
{
    // Apart from the colour pairs, the folded ranges repeat those in label() and have to be kept
    // in step with them.
    return foldedHelp(id, folded);
}
