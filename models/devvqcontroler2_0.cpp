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

constexpr int nvmCoinTime = 232;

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
enum Equipment : quint32 {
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

const DevVqFixed::Records folded[] = {
    {6540, 6543, 1}, {6544, 6547, 1},
    // The per-program arrays; an inverter array holds both inverters of a program.
    {6548, 6579, 1}, {6580, 6611, 1}, {6612, 6643, 1}, {6644, 6675, 1}, {6676, 6707, 1},
    {6708, 6739, 1}, {6740, 6771, 1}, {6796, 6827, 1}, {6828, 6859, 1}, {6860, 6891, 1},
    {6892, 6923, 1}, {6924, 6955, 1}, {6956, 6987, 1}, {6988, 7019, 1}, {7020, 7051, 1},
    {7052, 7083, 1}, {7084, 7115, 1}, {7116, 7147, 1},
    {7300, 7331, 1}, {7342, 7469, 8}, {7476, 7603, 8}, {7604, 7611, 1}, {7612, 7635, 6},
    {7636, 8147, 8},
};

} // namespace

DevVqControler2_0::DevVqControler2_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

bool DevVqControler2_0::isCompatible(quint16 a, quint16 b, quint16 c)
{
    // The third word carries the board's option bits, which the layout reads.
    ver[0] = a;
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
    const quint16 version = ver[0];
    const quint16 options = ver[2];
    quint32 key = 0;
    // Boards with bit 0x40 in the version word say in the option bits what they carry.
    if (version & 0x40) {
        key |= Equipped;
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

    usualBitLists();

    if (key & SixCoinLines) {
        coinLines = {0x40, 0x04, 0x01, 0x02, 0x20, 0x10};
        coinLineNames.clear();
    } else {
        coinLines = {0x40, 0x02, 0x20, 0x10};
        coinLineNames = QStringList{"1", "4", "5", "6"};
    }
    if (key & SevenFiscalChannels) {
        fiscalChannels = {0x40, 0x04, 0x01, 0x02, 0x20, 0x10, 0x80};
        fiscalNames = QStringList{"1", "2", "3", "4", "5", "6", "R"};
    } else {
        fiscalChannels = {0x40, 0x02, 0x20, 0x10, 0x80};
        fiscalNames = QStringList{"1", "4", "5", "6", "R"};
    }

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

    ccTalkValidator(newSection(tr("Coin validator ccTalk")));
    parallelValidator(newSection(tr("Coin validator Parallel")));
    buttonsAndRelays(newSection(tr("Buttons and Relays")));
    programs(newSection(tr("Programs")));
    fiscalSignals(newSection(tr("Fiscal signals")));
    view(newSection(tr("Operator view")), 7336, qRgb(128, 0, 0), tr("OPERATOR"));
    view(newSection(tr("Out of order view")), 7470, qRgb(128, 0, 0), tr("OUT OF ORDER"));
    for (int k = 0; k < 4; ++k)
        idleView(newSection(tr("Idle view %1").arg(k + 1)), k);
    coinsView(newSection(tr("Coins view")));
    activeView(newSection(tr("Active view")));
    wifi(newSection(tr("WiFi connection")));
}

void DevVqControler2_0::ccTalkValidator(QWidget *section)
{
    mask(section, 7334, {0x01}, 0x00FF, {tr("Load coin nominals from device")});
    mask(section, 7332, channels, 0);
    for (int i = 0; i < 16; ++i) {
        QGroupBox *box = group(section, tr("Coin code %1").arg(i + 1));
        slider(box, 7300 + 2 * i, 1, 10000, 100);
        columnOf(section)->addWidget(box);
    }
}

void DevVqControler2_0::parallelValidator(QWidget *section)
{
    for (int i = 0; i < 16; ++i) {
        QGroupBox *box = group(section, tr("Coin code %1").arg(i + 1));
        const int record = 7172 + 8 * i;
        mask(box, record, coinLines, i < coinLines.size() ? coinLines[i] : 0, coinLineNames, 0);
        slider(box, record + 2, 10, 2000, 40);
        slider(box, record + 4, 10, 2000, 800);
        slider(box, record + 6, 1, 10000, 100);
        columnOf(section)->addWidget(box);
    }
}

void DevVqControler2_0::buttonsAndRelays(QWidget *section)
{
    slider(section, 7170, 1, 100, 30);
    mask(section, 7168, buttonInputs, 0x0800);
    mask(section, 7166, relays, 0);
    slider(section, 7158, 10, 10000, 500);
    slider(section, 7154, 0, 3600, 300);
    slider(section, 6774, 0, 3600, 300);
    mask(section, 7162, relays, 0x003F);
    if (inverter1) {
        mask(section, 6540, relays, 0);
        slider(section, 6544, 0, 60000, 0);
    }
    if (inverter2) {
        mask(section, 6542, relays, 0);
        slider(section, 6546, 0, 60000, 0);
    }
    mask(section, 7160, buttonInputs, 0x2000);
    mask(section, 7148, relays, 0);
    slider(section, 7150, 0, 3600, 300);
    slider(section, 7152, 0, Edition::dischargePeriodMax, 2000);
    // Titles such as the inverters' delays are longer than the window is wide in some
    // languages: they wrap, so that every value box and button stays in sight.
    for (QLabel *title : section->findChildren<QLabel *>(QStringLiteral("label")))
        title->setWordWrap(true);
}

bool DevVqControler2_0::eventFilter(QObject *watched, QEvent *event)
{
    // The programs' section is styled when it first opens, just before it is laid out:
    // the grid takes the size of its styled editors then.
    if (event->type() == QEvent::Polish) {
        watched->removeEventFilter(this);
        auto *scroll = watched->findChild<QScrollArea *>();
        if (QWidget *grid = scroll ? scroll->widget() : nullptr)
            grid->resize(grid->sizeHint());
    }
    return DevVqFixed::eventFilter(watched, event);
}

void DevVqControler2_0::programs(QWidget *section)
{
    slider(section, 7164, 1, 16, 1);
    slider(section, nvmCoinTime, 1, 3600, 150, 0x8000);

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
    names->layout()->addWidget(new ParText(names, u16(6860 + 2 * p), cfgImage, QString()));

    int column = 0;
    // The header goes into row 0 together with program 0's cell.
    auto cell = [&](QWidget *editor, const QString &header, int span = 1) {
        if (p == 0 && !header.isEmpty())
            cells->addWidget(new QLabel(header, grid), 0, column, 1, span, Qt::Alignment());
        cells->addWidget(editor, p + 1, column++, Qt::Alignment());
    };
    auto inverter = [&](int offset, const QString &header) {
        cell(new ParInverter(grid, cfgImage + offset, cfgImage), header);
    };
    auto delay = [&](int offset, const QString &header) {
        cell(new ParSlider2s(grid, reinterpret_cast<short *>(cfgImage + offset), cfgImage,
                             -1800, 1800, 0, 0),
             header);
    };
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
    const int e = 2 * p;

    cell(new ParSlider2(grid, u16(6892 + e), cfgImage, 0, 3600, 0, 0), tr("Time"));
    cell(new ParBitmaskButton(grid, u16(7116 + e), cfgImage, buttonInputs,
                              p < buttonInputs.size() ? buttonInputs[p] : 0, QStringList(),
                              nullptr),
         tr("Buttons"));
    cell(new ParBitmaskButton(grid, u16(7084 + e), cfgImage, relays, p < 6 ? 1u << p : 0u,
                              QStringList(), u16(7052 + e)),
         tr("Relays"), extraColumns ? 2 : 1);
    if (extraColumns) {
        cell(new ParBitmaskButton(grid, u16(6740 + e), cfgImage, extraRelays, 0,
                                  extraRelayNames, u16(6708 + e)),
             QString());
    }
    if (inverter1)
        inverter(6612 + e, tr("Inverter 1"));
    if (inverter2)
        inverter(6613 + e, tr("Inverter 2"));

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

    cell(new ParColor2(grid, u16(6796 + e), u16(6828 + e), cfgImage, qRgb(192, 128, 128),
                       qRgb(192, 0, 0)),
         tr("Colors"));
}

void DevVqControler2_0::fiscalSignals(QWidget *section)
{
    mask(section, 6786, fiscalChannels, fiscalChannels.size() == 7 ? 0 : 0x0010, fiscalNames,
         0);
    slider(section, 6784, 1, 200, 100);
}

void DevVqControler2_0::view(QWidget *section, int bgr, unsigned int col0,
                             const QString &firstLine)
{
    background(section, bgr, col0);
    lines(section, bgr + 6, firstLine);
}

void DevVqControler2_0::idleView(QWidget *section, int k)
{
    slider(section, 7604 + 2 * k, 0, 600, 5);
    background(section, 7612 + 6 * k, qRgb(0, 0, 128));
    lines(section, 7636 + 128 * k, tr("INSERT COIN"));
}

void DevVqControler2_0::coinsView(QWidget *section)
{
    background(section, 8148, qRgb(0, 0, 128));
    colours(section, 8154, 8156, qRgb(255, 255, 255), qRgb(0, 255, 0));
    slider(section, 7156, 10, 60000, 5000);
    mask(section, 8158, {0x01, 0x02, 0x04, 0x80}, 0x00FF,
         {tr("Show Credit"), tr("Show Time"), tr("Remember the credit at power failure"),
          tr("Charge cards on scan")});
    slider(section, 6782, 0, 10000, 0);
    slider(section, 6780, 10, 3600, 300);
    colours(section, 6778, 6776, qRgb(255, 0, 0), qRgb(255, 255, 255));
    if (layoutKey() & Popups)
        slider(section, 6772, 1, 600, 5);
}

void DevVqControler2_0::activeView(QWidget *section)
{
    columnOf(section)->addWidget(new ParBackground(
        section, reinterpret_cast<ViewBgr *>(cfgImage + 8162), cfgImage,
        ParBackground::Solid | ParBackground::Waves | ParBackground::Timer, ParBackground::Timer,
        qRgb(0, 0, 128), qRgb(192, 0, 192)));
    colours(section, 8168, 8170, qRgb(128, 192, 128), qRgb(0, 192, 0));
    colours(section, 8172, 8174, qRgb(255, 255, 255), qRgb(255, 255, 255));
    colours(section, 8176, 8178, qRgb(255, 255, 0), qRgb(255, 0, 0));
    mask(section, 8160, {0x01, 0x02}, 0x00FF, {tr("Show Credit"), tr("Show Time")});
}

void DevVqControler2_0::wifi(QWidget *section)
{
    text(section, 6788, QString());
    text(section, 6790, QString(), true);
    text(section, 6792, QString(), true);
}

QString DevVqControler2_0::label(unsigned int id)
{
    auto in = [id](unsigned int first, unsigned int last) {
        return id >= first && id <= last;
    };
    // Inverter 2's level is the odd byte of each program's pair.
    const QString inverter = (id % 2) ? QStringLiteral("2") : QStringLiteral("1");

    if (in(6540, 6543))
        return tr("Relays to switch on together with the Inverter %1").arg((id - 6540) / 2 + 1);
    if (in(6544, 6547)) {
        return tr("Delay the relays turn off after the Inverter %1 switch off [ms]")
            .arg((id - 6544) / 2 + 1);
    }
    if (in(6548, 6579))
        return tr("Inverter %1 (time A)").arg(inverter);
    if (in(6580, 6611))
        return tr("Inverter %1 (time B)").arg(inverter);
    if (in(6612, 6643))
        return tr("Inverter %1").arg(inverter);
    if (in(6644, 6675))
        return tr("Toggle relays (time A) - extra boards");
    if (in(6676, 6707))
        return tr("Toggle relays (time B) - extra boards");
    if (in(6708, 6739))
        return tr("Relays to keep unchanged - extra boards");
    if (in(6740, 6771))
        return tr("Relays to turn on - extra boards");
    if (in(6796, 6827))
        return tr("Active view color 3");
    if (in(6828, 6859))
        return tr("Active view color 4");
    if (in(6860, 6891))
        return tr("Name");
    if (in(6892, 6923))
        return tr("Individual time [sec]");
    if (in(6924, 6955))
        return tr("After timeout A [sec]");
    if (in(6956, 6987))
        return tr("Toggle relays (time A)");
    if (in(6988, 7019))
        return tr("After timeout B [sec]");
    if (in(7020, 7051))
        return tr("Toggle relays (time B)");
    if (in(7052, 7083))
        return tr("Relays to keep unchanged");
    if (in(7084, 7115))
        return tr("Relays to turn on");
    if (in(7116, 7147))
        return tr("Button input");
    if (in(7172, 7299)) {
        switch ((id - 7172) % 8) {
        case 0: return tr("Coin validator channel");
        case 2: return tr("Min pulse period [ms]");
        case 4: return tr("Max pulse period [ms]");
        case 6: return tr("Coin value [cents]");
        default: break;
        }
        return tr("Parameter %1").arg(id);
    }
    if (in(7300, 7331))
        return tr("Coin %1 value [cents]").arg((id - 7298) / 2);
    if (in(7342, 7469))
        return tr("Operator view line %1").arg((id - 7334) / 8);
    if (in(7476, 7603))
        return tr("Out of order view line %1").arg((id - 7468) / 8);
    if (in(7604, 7611))
        return tr("View timeout [sec]");
    if (in(7612, 7635))
        return tr("Idle view background");
    if (in(7636, 8147))
        return tr("Idle view line %1").arg((id - 7636) / 8 % 16 + 1);

    switch (id) {
    case 6772: return tr("Popup messages timout [sec]");
    case 6774: return tr("Auto pause for long running program [sec]");
    case 6776: return tr("Reset text");
    case 6778: return tr("Reset progress");
    case 6780: return tr("Wait for start credit timeout [s]");
    case 6782: return tr("Minimum start credit [cents]");
    case 6784: return tr("Value [cents]");
    case 6786: return tr("Channel for fiscal pulses");
    case 6788: return tr("SSID");
    case 6790: return tr("Password");
    case 6792: return tr("Write access key");
    case 7148: return tr("Pipe discharge relay");
    case 7150: return tr("Discharge timeout after last activity [sec]");
    case 7152: return tr("Discharge active period [ms]");
    case 7154: return tr("Credit reset timeout in pause [sec]");
    case 7156: return tr("Credit change display timeout [ms]");
    case 7158: return tr("Relay transaction delay [ms]");
    case 7160: return tr("Operator mode button input");
    case 7162: return tr("Relay active time mask");
    case 7164: return tr("Startup program");
    case 7166: return tr("Relay signal invert");
    case 7168: return tr("Button signal invert");
    case 7170: return tr("Button jitter [ms]");
    case 7332: return tr("Coin channel inhibit");
    case 7334: return tr("Options");
    case 7336: return tr("Operator view background");
    case 7470: return tr("Out of order view background");
    case 8148: return tr("Coins view background");
    case 8154: return tr("Coins view text");
    case 8156: return tr("Coins view new coins");
    case 8158: return tr("Coins view customization");
    case 8160: return tr("Active view customization");
    case 8162: return tr("Active view background");
    case 8168: return tr("Active view color 1");
    case 8170: return tr("Active view color 2");
    case 8172: return tr("Active view timer");
    case 8174: return tr("Active view mode");
    case 8176: return tr("Active view transaction progress");
    case 8178: return tr("Active view pause timeout");
    case 0x8000 | nvmCoinTime: return tr("Coin default time [sec]");
    default: break;
    }
    return tr("Parameter %1").arg(id);
}

QString DevVqControler2_0::help(unsigned int id)
{
    return foldedHelp(id, folded);
}
