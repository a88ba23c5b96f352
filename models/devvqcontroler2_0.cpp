#include "devvqcontroler2_0.h"

#include "edition.h"
#include "parbackground.h"
#include "parbitmaskbutton.h"
#include "parcolor2.h"
#include "parinverter.h"
#include "parslider2.h"
#include "parslider2s.h"
#include "partext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// In the image itself, 232 is a byte of the pool, which covers 0 to 6539. The slider and label
// therefore use this number together with 0x8000.
constexpr int nvmCoinTime = 232;

// The pool fills the image from 0 up to 6539, and the first parameter follows at 6540. The word
// given as relayWord, 7166, is the one that buttonsAndRelays edits and label calls "Relay signal
// invert".
const DevVqFixed::Layout familyLayout{
    {0xFFFF, 0x0100, 0x9F0F}, // triple
    DevVqFixed::Layout::Marker::FlagWord, // marker
    0x1FF4, // markerOffset
    0x1FF8, // checksumOffset
    -1, // zeroedOffset
    true, // checksumInFile
    false, // systemFlag
    7166, // relayWord
    nvmCoinTime, // nvmWord
    0, // poolStart
    6540, // poolCapacity
    true, // poolReversed
    "help_bg", // helpFile
    "help_cnt20_bg" // helpSaveFile
};

// What a board's triple selects, bit by bit of the layout key.
enum Equipment {
    Equipped = 0x001,
    SixteenRelays = 0x002,
    SixteenExtraRelays = 0x004,
    ExtraColumns = 0x008,
    Inverter1 = 0x010,
    Inverter2 = 0x020,
    SixCoinLines = 0x040,
    SevenFiscalChannels = 0x080,
    Popups = 0x100,
};

// The bit lists the equipment decides.
enum BitList { Relays };

// The editors the table leaves to the family.
enum Special { ProgramsGrid };

const QRgb white = qRgb(255, 255, 255);
const QRgb magenta = qRgb(192, 0, 192);

} // namespace

DevVqControler2_0::DevVqControler2_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

bool DevVqControler2_0::isCompatible(quint16 a, quint16 b, quint16 c)
{
    // The third word carries the board's option bits, which the layout reads.
    ver[0] = a;
    // The whole word is kept for layoutKey, while the version test below uses its low twelve bits
    // only. A board that sends 0xB202 therefore counts as version 0x0202 and still has its option
    // bits in ver[2].
    ver[2] = c;
    const int version = c & 0x0FFF;
    return (a == 0x0200 || a == 0x0201 || a == 0x0242) && b == ver[1]
           && (version == 0x0201 || version == 0x0202);
}

QString DevVqControler2_0::name()
{
    return tr("vqControler ccTalk");
}

quint32 DevVqControler2_0::layoutKey()
{
    // For version 0x0242 with options 0xB202, the top digit B holds 0x8000, 0x2000 and 0x1000.
    // That sets Equipped, both sixteen-relay bits, ExtraColumns and Inverter1, which is 0x01F; the
    // tests below add 0x0C0 and 0x100, so the key is 0x1DF.
    const quint16 version = ver[0];
    const quint16 options = ver[2];
    quint32 key = 0;
    // Boards with bit 0x40 in the version word say in the option bits what they carry.
    if (version & 0x40) {
        key |= Equipped;
        // Either of the two bits gives sixteen relays, and both together give sixteen extra ones
        // as well. The extra columns depend on 0x2000 alone, so a board with just 0x1000 has
        // sixteen relays and no extra columns.
        if (options & 0x3000)
            key |= SixteenRelays;
        if ((options & 0x3000) == 0x3000)
            key |= SixteenExtraRelays;
        if (options & 0x2000)
            key |= ExtraColumns;
        if (options & 0x8000)
            key |= Inverter1;
        if (options & 0x4000)
            key |= Inverter2;
    }
    // The whole option word is compared here, top bits included. This test and the next one agree
    // for every value, so six coin lines and seven fiscal channels come together.
    if (options > 0x201)
        key |= SixCoinLines;
    if (options >= 0x202)
        key |= SevenFiscalChannels;
    // The popup messages came with version 2.01.
    if (version >= 0x201)
        key |= Popups;
    return key;
}

void DevVqControler2_0::buildLists()
{
    const quint32 key = layoutKey();

    buttonInputs = bitRun(6, 8);
    extraRelays.clear();
    extraRelayNames.clear();
    if (key & Equipped) {
        relays = bitRun((key & SixteenRelays) ? 16 : 8);
        extraRelays = bitRun((key & SixteenExtraRelays) ? 16 : 8);
        for (int n = 0; n < extraRelays.size(); ++n)
            extraRelayNames << QString::number(n + 17);
    } else {
        relays = bitRun(6);
    }
    extraColumns = (key & ExtraColumns) != 0;
    inverter1 = (key & Inverter1) != 0;
    inverter2 = (key & Inverter2) != 0;
}

void DevVqControler2_0::buildSections()
{
    buildLists();
    DevVqFixed::buildSections();
}

QList<unsigned short> DevVqControler2_0::bitList(int)
{
    return relays;
}

void DevVqControler2_0::describe(Table &t)
{
    const QList<unsigned short> inputs = bitRun(6, 8);
    const QList<unsigned short> sixLines{0x40, 0x04, 0x01, 0x02, 0x20, 0x10};
    const QList<unsigned short> fourLines{0x40, 0x02, 0x20, 0x10};

    t.section(QT_TR_NOOP("Coin validator ccTalk"));
    t.mask(7334, {0x01}, 0x00FF, QT_TR_NOOP("Options"))
        .bitNames({QT_TR_NOOP("Load coin nominals from device")});
    t.mask(7332, bitRun(16), 0, QT_TR_NOOP("Coin channel inhibit"));
    t.groups(16, QT_TR_NOOP("Coin code %1"));
    t.slider(7300, 1, 10000, 100, QT_TR_NOOP("Coin %1 value [cents]")).every(2).coverAll();
    t.end();

    t.section(QT_TR_NOOP("Coin validator Parallel"));
    t.groups(16, QT_TR_NOOP("Coin code %1")).keepOwnHelp();
    t.mask(7172, sixLines, 0, QT_TR_NOOP("Coin validator channel"))
        .every(8).perRecord({0x40, 0x04, 0x01, 0x02, 0x20, 0x10}).inMode(0).when(SixCoinLines);
    t.mask(7172, fourLines, 0, QT_TR_NOOP("Coin validator channel"))
        .every(8).perRecord({0x40, 0x02, 0x20, 0x10}).bitNames({"1", "4", "5", "6"}).inMode(0)
        .unless(SixCoinLines);
    t.slider(7174, 10, 2000, 40, QT_TR_NOOP("Min pulse period [ms]")).every(8);
    t.slider(7176, 10, 2000, 800, QT_TR_NOOP("Max pulse period [ms]")).every(8);
    t.slider(7178, 1, 10000, 100, QT_TR_NOOP("Coin value [cents]")).every(8);
    t.end();

    t.section(QT_TR_NOOP("Buttons and Relays")).wrapTitles();
    t.slider(7170, 1, 100, 30, QT_TR_NOOP("Button jitter [ms]"));
    t.mask(7168, inputs, 0x0800, QT_TR_NOOP("Button signal invert"));
    t.mask(7166, {}, 0, QT_TR_NOOP("Relay signal invert")).bitsFrom(Relays);
    t.slider(7158, 10, 10000, 500, QT_TR_NOOP("Relay transaction delay [ms]"));
    t.slider(7154, 0, 3600, 300, QT_TR_NOOP("Credit reset timeout in pause [sec]"));
    t.slider(6774, 0, 3600, 300, QT_TR_NOOP("Auto pause for long running program [sec]"));
    t.mask(7162, {}, 0x003F, QT_TR_NOOP("Relay active time mask")).bitsFrom(Relays);
    t.repeat(2).recordsNeed({Inverter1, Inverter2});
    t.mask(6540, {}, 0, QT_TR_NOOP("Relays to switch on together with the Inverter %1"))
        .every(2).coverAll().bitsFrom(Relays);
    t.slider(6544, 0, 60000, 0,
             QT_TR_NOOP("Delay the relays turn off after the Inverter %1 switch off [ms]"))
        .every(2).coverAll();
    t.end();
    t.mask(7160, inputs, 0x2000, QT_TR_NOOP("Operator mode button input"));
    t.mask(7148, {}, 0, QT_TR_NOOP("Pipe discharge relay")).bitsFrom(Relays);
    t.slider(7150, 0, 3600, 300, QT_TR_NOOP("Discharge timeout after last activity [sec]"));
    t.slider(7152, 0, Edition::dischargePeriodMax, 2000,
             QT_TR_NOOP("Discharge active period [ms]"));

    t.section(QT_TR_NOOP("Programs"));
    t.slider(7164, 1, 16, 1, QT_TR_NOOP("Startup program"));
    t.slider(0x8000 | nvmCoinTime, 1, 3600, 150, QT_TR_NOOP("Coin default time [sec]"));
    t.custom(ProgramsGrid, 0, nullptr);
    // The grid's fields, one word of each program; an inverter word holds both inverters
    // of a program, whose labels label() tells.
    t.repeat(16);
    t.named(6548, nullptr).every(2);
    t.named(6580, nullptr).every(2);
    t.named(6612, nullptr).every(2);
    t.named(6644, QT_TR_NOOP("Toggle relays (time A) - extra boards")).every(2).coverAll();
    t.named(6676, QT_TR_NOOP("Toggle relays (time B) - extra boards")).every(2).coverAll();
    t.named(6708, QT_TR_NOOP("Relays to keep unchanged - extra boards")).every(2).coverAll();
    t.named(6740, QT_TR_NOOP("Relays to turn on - extra boards")).every(2).coverAll();
    t.named(6796, QT_TR_NOOP("Active view color 3")).every(2).coverAll();
    t.named(6828, QT_TR_NOOP("Active view color 4")).every(2).coverAll();
    t.named(6860, QT_TR_NOOP("Name")).every(2).coverAll();
    t.named(6892, QT_TR_NOOP("Individual time [sec]")).every(2).coverAll();
    t.named(6924, QT_TR_NOOP("After timeout A [sec]")).every(2).coverAll();
    t.named(6956, QT_TR_NOOP("Toggle relays (time A)")).every(2).coverAll();
    t.named(6988, QT_TR_NOOP("After timeout B [sec]")).every(2).coverAll();
    t.named(7020, QT_TR_NOOP("Toggle relays (time B)")).every(2).coverAll();
    t.named(7052, QT_TR_NOOP("Relays to keep unchanged")).every(2).coverAll();
    t.named(7084, QT_TR_NOOP("Relays to turn on")).every(2).coverAll();
    t.named(7116, QT_TR_NOOP("Button input")).every(2).coverAll();
    t.end();

    t.section(QT_TR_NOOP("Fiscal signals"));
    t.mask(6786, {0x40, 0x04, 0x01, 0x02, 0x20, 0x10, 0x80}, 0,
           QT_TR_NOOP("Channel for fiscal pulses"))
        .bitNames({"1", "2", "3", "4", "5", "6", "R"}).inMode(0).when(SevenFiscalChannels);
    t.mask(6786, {0x40, 0x02, 0x20, 0x10, 0x80}, 0x0010, QT_TR_NOOP("Channel for fiscal pulses"))
        .bitNames({"1", "4", "5", "6", "R"}).inMode(0).unless(SevenFiscalChannels);
    t.slider(6784, 1, 200, 100, QT_TR_NOOP("Value [cents]"));

    t.section(QT_TR_NOOP("Operator view"));
    t.background(7336, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Operator view background"));
    t.lines(7342, QT_TR_NOOP("OPERATOR"), QT_TR_NOOP("Operator view line %1"));

    t.section(QT_TR_NOOP("Out of order view"));
    t.background(7470, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Out of order view background"));
    t.lines(7476, QT_TR_NOOP("OUT OF ORDER"), QT_TR_NOOP("Out of order view line %1"));

    t.sections(4, QT_TR_NOOP("Idle view %1"));
    t.slider(7604, 0, 600, 5, QT_TR_NOOP("View timeout [sec]")).every(2).coverAll();
    t.background(7612, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Idle view background"))
        .every(6).coverAll();
    t.lines(7636, QT_TR_NOOP("INSERT COIN"), QT_TR_NOOP("Idle view line %1")).every(128);
    t.end();

    t.section(QT_TR_NOOP("Coins view"));
    t.background(8148, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Coins view background"));
    t.colours(8154, 8156, white, qRgb(0, 255, 0), QT_TR_NOOP("Coins view text"),
              QT_TR_NOOP("Coins view new coins"));
    t.slider(7156, 10, 60000, 5000, QT_TR_NOOP("Credit change display timeout [ms]"));
    t.mask(8158, {0x01, 0x02, 0x04, 0x80}, 0x00FF, QT_TR_NOOP("Coins view customization"))
        .bitNames({QT_TR_NOOP("Show Credit"), QT_TR_NOOP("Show Time"),
                   QT_TR_NOOP("Remember the credit at power failure"),
                   QT_TR_NOOP("Charge cards on scan")});
    t.slider(6782, 0, 10000, 0, QT_TR_NOOP("Minimum start credit [cents]"));
    t.slider(6780, 10, 3600, 300, QT_TR_NOOP("Wait for start credit timeout [s]"));
    t.colours(6778, 6776, qRgb(255, 0, 0), white, QT_TR_NOOP("Reset progress"),
              QT_TR_NOOP("Reset text"));
    // The popup messages came with version 2.01.
    t.slider(6772, 1, 600, 5, QT_TR_NOOP("Popup messages timout [sec]")).when(Popups);

    t.section(QT_TR_NOOP("Active view"));
    t.timerBackground(8162, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Active view background"));
    t.colours(8168, 8170, qRgb(128, 192, 128), qRgb(0, 192, 0), QT_TR_NOOP("Active view color 1"),
              QT_TR_NOOP("Active view color 2"));
    t.colours(8172, 8174, white, white, QT_TR_NOOP("Active view timer"),
              QT_TR_NOOP("Active view mode"));
    t.colours(8176, 8178, qRgb(255, 255, 0), qRgb(255, 0, 0),
              QT_TR_NOOP("Active view transaction progress"),
              QT_TR_NOOP("Active view pause timeout"));
    t.mask(8160, {0x01, 0x02}, 0x00FF, QT_TR_NOOP("Active view customization"))
        .bitNames({QT_TR_NOOP("Show Credit"), QT_TR_NOOP("Show Time")});

    t.section(QT_TR_NOOP("WiFi connection"));
    t.text(6788, nullptr, QT_TR_NOOP("SSID"));
    t.text(6790, nullptr, QT_TR_NOOP("Password")).hidden();
    t.text(6792, nullptr, QT_TR_NOOP("Write access key")).hidden();

    t.unlisted(QT_TR_NOOP("Parameter %1"));
}

void DevVqControler2_0::customRow(QWidget *parent, const Row &, int)
{
    programs(parent);
}

bool DevVqControler2_0::eventFilter(QObject *watched, QEvent *event)
{
    // The programs' section is styled when it first opens, just before it is laid out:
    // the grid takes the size of its styled editors then.
    if (event->type() == QEvent::Polish) {
        // One pass is enough. The filter takes itself off the section, so a later Polish event no
        // longer touches the grid's size.
        watched->removeEventFilter(this);
        // The search goes down through the section's children. If it finds no scroll area, or one
        // without a widget, nothing is resized.
        auto *scroll = watched->findChild<QScrollArea *>();
        if (QWidget *grid = scroll ? scroll->widget() : nullptr)
            grid->resize(grid->sizeHint());
    }
    // The event is only watched here, and the base class decides whether it goes on to the
    // section.
    return DevVqFixed::eventFilter(watched, event);
}

void DevVqControler2_0::programs(QWidget *section)
{
    auto *row = new QHBoxLayout;
    static_cast<QVBoxLayout *>(columnOf(section))->addLayout(row);
    // The names are made on the widget that keeps them: moving a finished editor to
    // another parent restyles it and makes each of its combo boxes build its popup.
    auto *nameColumn = new QWidget(section);
    nameColumn->setProperty("hideTitle", 1);
    auto *names = new QVBoxLayout(nameColumn);
    names->setContentsMargins(2, 3, 2, 18);
    names->setSpacing(1);
    row->addWidget(nameColumn);

    auto *scroll = new QScrollArea(section);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameStyle(0);
    QScroller::grabGesture(scroll, QScroller::LeftMouseButtonGesture);

    // The editors made on this widget leave out their titles: the headers stand above.
    auto *grid = new QWidget(section);
    grid->setProperty("hideTitle", 1);
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(2, 2, 2, 2);
    cells->setHorizontalSpacing(1);
    cells->setVerticalSpacing(1);
    // Given to the scroll area while empty and sized to its contents when the section is
    // first styled (eventFilter): measuring it now would style every editor in it.
    scroll->setWidget(grid);
    section->installEventFilter(this);

    names->addWidget(new QLabel(tr("Name"), nameColumn));
    for (int p = 0; p < 16; ++p)
        programRow(grid, cells, nameColumn, p);

    row->addWidget(scroll);
}

void DevVqControler2_0::programRow(QWidget *grid, QGridLayout *cells, QWidget *names, int p)
{
    // Appended at the end of the column, so the programs have to be added in ascending order.
    names->layout()->addWidget(new ParText(names, u16(6860 + 2 * p), cfgImage, QString()));

    // Counts up with each cell, so the order of the calls below is the order of the columns. The
    // flags are the same for each program, which keeps the rows aligned. Without extras, Time is
    // column 0 and Colors column 7; with the extra columns and one inverter, Colors moves to 13.
    int column = 0;
    // The header goes into row 0 together with program 0's cell.
    auto cell = [&](QWidget *editor, const QString &header, int span = 1) {
        if (p == 0 && !header.isEmpty())
            cells->addWidget(new QLabel(header, grid), 0, column, 1, span, Qt::Alignment());
        cells->addWidget(editor, p + 1, column++, Qt::Alignment());
    };
    // An inverter level is a single byte, not a word. The callers pass an even offset for inverter
    // 1 and the next odd one for inverter 2.
    auto inverter = [&](int offset, const QString &header) {
        cell(new ParInverter(grid, cfgImage + offset, cfgImage), header);
    };
    // Signed, so a delay can be set from -1800 to 1800 in the same two bytes.
    auto delay = [&](int offset, const QString &header) {
        cell(new ParSlider2s(grid, reinterpret_cast<short *>(cfgImage + offset), cfgImage,
                             -1800, 1800, 0, 0),
             header);
    };
    // Adds one cell, or two when the board has extra relays, whose bits lie in a separate word.
    // The value 0x10000 is above the 16 bits of a relay list, so it cannot be mistaken for a
    // relay.
    auto change = [&](int offset, int extraOffset, const QString &header) {
        cell(new ParBitmaskButton(grid, u16(offset), cfgImage, relays, 0x10000, QStringList(),
                                  nullptr),
             header, extraColumns ? 2 : 1);
        if (extraColumns) {
            cell(new ParBitmaskButton(grid, u16(extraOffset), cfgImage, extraRelays, 0x10000,
                                      extraRelayNames, nullptr),
                 QString());
        }
    };
    // Byte distance of program p within each array of words. For p = 15 it is 30, so the times end
    // with the word at 6922, the last one in the range 6892 to 6923.
    const int e = 2 * p;

    cell(new ParSlider2(grid, u16(6892 + e), cfgImage, 0, 3600, 0, 0), tr("Time"));
    cell(new ParBitmaskButton(grid, u16(7116 + e), cfgImage, buttonInputs,
                              p < buttonInputs.size() ? buttonInputs[p] : 0, QStringList(),
                              nullptr),
         tr("Buttons"));
    // One button edits two words: the relays to turn on at 7084 and the relays to keep unchanged
    // at 7052. The first six programs default to one relay each, 0x01 to 0x20, and even the
    // smallest board has these six bits.
    cell(new ParBitmaskButton(grid, u16(7084 + e), cfgImage, relays, p < 6 ? 1u << p : 0u,
                              QStringList(), u16(7052 + e)),
         tr("Relays"), extraColumns ? 2 : 1);
    if (extraColumns) {
        // The same pair of words for the extra relays, 6740 to turn on and 6708 to keep. None is
        // switched on by default.
        cell(new ParBitmaskButton(grid, u16(6740 + e), cfgImage, extraRelays, 0,
                                  extraRelayNames, u16(6708 + e)),
             QString());
    }
    if (inverter1)
        inverter(6612 + e, tr("Inverter 1"));
    if (inverter2)
        inverter(6613 + e, tr("Inverter 2"));

    // Steps A and B each have a delay, the relay change and the inverter levels, in the same order
    // but in separate arrays.
    delay(6924 + e, tr("Delay A"));
    change(6956 + e, 6644 + e, tr("Change relays A"));
    if (inverter1)
        inverter(6548 + e, tr("Inverter 1 A"));
    if (inverter2)
        inverter(6549 + e, tr("Inverter 2 A"));

    delay(6988 + e, tr("Delay B"));
    change(7020 + e, 6676 + e, tr("Change relays B"));
    if (inverter1)
        inverter(6580 + e, tr("Inverter 1 B"));
    if (inverter2)
        inverter(6581 + e, tr("Inverter 2 B"));

    // The two colours come from separate arrays, 6796 and 6828, but share one cell.
    cell(new ParColor2(grid, u16(6796 + e), u16(6828 + e), cfgImage, qRgb(192, 128, 128),
                       qRgb(192, 0, 0)),
         tr("Colors"));
}

QString DevVqControler2_0::label(unsigned int id)
{
    // Inverter 2's level is the odd byte of each program's pair.
    const QString inverter = (id % 2) ? QStringLiteral("2") : QStringLiteral("1");
    if (id >= 6548 && id <= 6579)
        return tr("Inverter %1 (time A)").arg(inverter);
    if (id >= 6580 && id <= 6611)
        return tr("Inverter %1 (time B)").arg(inverter);
    if (id >= 6612 && id <= 6643)
        return tr("Inverter %1").arg(inverter);
    return DevVqFixed::label(id);
}
