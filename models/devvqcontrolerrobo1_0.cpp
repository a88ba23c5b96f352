#include "devvqcontrolerrobo1_0.h"

#include <QGroupBox>
#include <QLayout>

namespace {

const DevVqFixed::Layout familyLayout{
    {0x0100, 0x0100, 0x0400}, // triple
    DevVqFixed::Layout::Marker::Qword, // marker
    0x1FF8, // markerOffset
    0x2000, // checksumOffset
    0x2008, // zeroedOffset
    false, // checksumInFile
    false, // systemFlag
    7042, // relayWord
    -1, // nvmWord
    0, // poolStart
    6864, // poolCapacity
    true, // poolReversed
    "help_robo_bg", // helpFile
    "help_robo_bg" // helpSaveFile
};

constexpr int programCount = 16;
constexpr int programActive = 6864;
constexpr int programDuration = 6908;
constexpr int programName = 6940;
constexpr int programCost = 6972;
constexpr int programPulse = 7004;
constexpr int banknotes = 7052;
constexpr int coins = 7088;
constexpr int idleLines = 7622;
constexpr int idleBackgrounds = 8134;
constexpr int idleTimeouts = 8158;

// The idle views share the help texts of the first view.
const DevVqFixed::Records folded[] = {
    {6864, 6895, 1}, {6908, 6939, 1}, {6940, 6971, 1}, {6972, 7003, 1},
    {7004, 7035, 1}, {7052, 7083, 1}, {7088, 7119, 1}, {7136, 7199, 8},
    {7208, 7335, 8}, {7354, 7481, 8}, {7488, 7615, 8}, {7622, 8133, 8},
    {8134, 8157, 6}, {8158, 8165, 1},
};

} // namespace

DevVqControlerRobo1_0::DevVqControlerRobo1_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

QString DevVqControlerRobo1_0::name()
{
    return tr("vqControler - Robo");
}

void DevVqControlerRobo1_0::buildSections()
{
    usualBitLists();

    const QRgb white = qRgb(255, 255, 255);
    coinValidator(newSection(tr("Coin validator")));
    banknoteValidator(newSection(tr("Banknote validator")));
    hoppers(newSection(tr("Hoppers")));
    programs(newSection(tr("Programs, Buttons and Relays")));
    timeouts(newSection(tr("Timeout delays")));
    fiscalSignals(newSection(tr("Fiscal signals")));
    startupView(newSection(tr("Statup view")));
    lineView(newSection(tr("Out of order view")), 7482, qRgb(128, 0, 0), qRgb(192, 0, 192), 7354,
             16, tr("OUT OF ORDER"));
    lineView(newSection(tr("Limited function view")), 7616, qRgb(128, 128, 0),
             qRgb(128, 128, 64), 7488, 16, tr("LIMITED FUNCTIONALITY"));
    for (int v = 0; v < 4; ++v) {
        QWidget *idle = newSection(tr("Idle view %1").arg(v + 1));
        slider(idle, idleTimeouts + 2 * v, 0, 600, 5);
        lineView(idle, idleBackgrounds + 6 * v, qRgb(0, 0, 128), qRgb(192, 0, 192),
                 idleLines + 128 * v, 16, tr("CHOOSE PROGRAM"));
    }
    creditView(newSection(tr("Credit view")));
    QWidget *prepare = newSection(tr("Prepare view"));
    background(prepare, 7336, qRgb(128, 0, 0), qRgb(192, 0, 192));
    colours(prepare, 7206, -1, white, white);
    lineView(prepare, -1, 0, 0, 7208, 16, tr("PREPARE"));
    QWidget *wash = newSection(tr("Wash view"));
    background(wash, 7200, qRgb(128, 0, 0), qRgb(192, 0, 192));
    colours(wash, 7134, -1, white, white);
    lineView(wash, -1, 0, 0, 7136, 8, tr("Washing"));
    cardView(newSection(tr("Card view")));
}

void DevVqControlerRobo1_0::coinValidator(QWidget *section)
{
    mask(section, 7122, {0x0001}, 0x00FF, {tr("Load coin nominals from device")});
    mask(section, 7120, channels, 0);
    for (int k = 0; k < 16; ++k) {
        QGroupBox *box = group(section, tr("Coin code %1").arg(k + 1));
        slider(box, coins + 2 * k, 1, 10000, 100);
        columnOf(section)->addWidget(box);
    }
}

void DevVqControlerRobo1_0::banknoteValidator(QWidget *section)
{
    mask(section, 7086, {0x0001}, 0x00FF, {tr("Load note nominals from device")});
    mask(section, 7084, channels, 0);
    for (int k = 0; k < 16; ++k) {
        QGroupBox *box = group(section, tr("Banknote code %1").arg(k + 1));
        slider(box, banknotes + 2 * k, 1, 50000, 100);
        columnOf(section)->addWidget(box);
    }
}

void DevVqControlerRobo1_0::hoppers(QWidget *section)
{
    slider(section, 7050, 1, 10000, 100);
    slider(section, 7048, 0, 1000, 40);
}

void DevVqControlerRobo1_0::programs(QWidget *section)
{
    slider(section, 7046, 1, 100, 30);
    mask(section, 7044, buttonInputs, 0x0800);
    mask(section, 7042, relays, 0);
    for (int k = 0; k < programCount; ++k) {
        QGroupBox *box = group(section, tr("Program %1").arg(k + 1));
        text(box, programName + 2 * k, QString());
        slider(box, programCost + 2 * k, 1, 60000, 1000);
        slider(box, programDuration + 2 * k, 1, 3600, 60);
        mask(box, programPulse + 2 * k, relays, k < relays.size() ? relays[k] : 0);
        mask(box, programActive + 2 * k, relays, 0);
        columnOf(section)->addWidget(box);
    }
}

void DevVqControlerRobo1_0::timeouts(QWidget *section)
{
    slider(section, 7040, 0, 3600, 10);
    slider(section, 7038, 0, 3600, 30);
    slider(section, 7036, 0, 3600, 3);
}

void DevVqControlerRobo1_0::fiscalSignals(QWidget *section)
{
    // The names are the numbers of the board's outputs.
    mask(section, 6898, {0x0002, 0x0020}, 0x0020, {QStringLiteral("4"), QStringLiteral("5")});
    slider(section, 6896, 1, 200, 100);
}

void DevVqControlerRobo1_0::startupView(QWidget *section)
{
    background(section, 8174, qRgb(0, 64, 0), qRgb(32, 128, 32));
    colours(section, 8172, 8170, qRgb(0, 255, 0), qRgb(255, 255, 255));
    colours(section, 8168, 8166, qRgb(0, 255, 0), qRgb(255, 0, 0));
}

void DevVqControlerRobo1_0::lineView(QWidget *section, int bgr, unsigned int bgrCol0,
                                     unsigned int bgrCol1, int firstLine, int count,
                                     const QString &firstText)
{
    if (bgr >= 0)
        background(section, bgr, bgrCol0, bgrCol1);
    lines(section, firstLine, firstText, count);
}

void DevVqControlerRobo1_0::creditView(QWidget *section)
{
    background(section, 7348, qRgb(0, 0, 128), qRgb(192, 0, 192));
    colours(section, 7346, -1, qRgb(255, 255, 255), qRgb(255, 255, 255));
    colours(section, 7344, 7342, qRgb(255, 255, 255), qRgb(0, 255, 0));
}

void DevVqControlerRobo1_0::cardView(QWidget *section)
{
    background(section, 7128, qRgb(0, 0, 128), qRgb(192, 0, 192));
    colours(section, 7126, -1, qRgb(255, 255, 255), qRgb(255, 255, 255));
    slider(section, 7124, 0, 3600, 3);
}

QString DevVqControlerRobo1_0::label(unsigned int id)
{
    auto in = [id](unsigned int first, unsigned int last) {
        return id >= first && id <= last;
    };
    if (in(6864, 6895))
        return tr("Relays while active");
    if (in(6908, 6939))
        return tr("Duration [sec]");
    if (in(6940, 6971))
        return tr("Name");
    if (in(6972, 7003))
        return tr("Cost [cents]");
    if (in(7004, 7035))
        return tr("Relays to pulse");
    if (in(7052, 7083))
        return tr("Banknote %1 value [cents]").arg((id - 7050) / 2);
    if (in(7088, 7119))
        return tr("Coin %1 value [cents]").arg((id - 7086) / 2);
    if (in(7136, 7199))
        return tr("Wash view line %1").arg((id - 7128) / 8);
    if (in(7208, 7335))
        return tr("Prepare view line %1").arg((id - 7200) / 8);
    if (in(7354, 7481))
        return tr("Out of order view line %1").arg((id - 7346) / 8);
    if (in(7488, 7615)) {
        // The lines below the first four tell of the change, banknotes and coins.
        const unsigned int n = (id - 7488) / 8;
        if (n < 4)
            return tr("Limited view line %1").arg(n + 1);
        if (n < 6)
            return tr("No change line %1").arg(n - 3);
        if (n < 8)
            return tr("Valid change line %1").arg(n - 5);
        if (n < 10)
            return tr("No banknote line %1").arg(n - 7);
        if (n < 12)
            return tr("Valid banknote line %1").arg(n - 9);
        if (n < 14)
            return tr("No coin line %1").arg(n - 11);
        return tr("Valid coin line %1").arg(n - 13);
    }
    if (in(7622, 8133))
        return tr("Idle view line %1").arg((id - 7622) / 8 % 16 + 1);
    if (in(8134, 8157))
        return tr("Idle view background");
    if (in(8158, 8165))
        return tr("View timeout [sec]");

    switch (id) {
    case 6896: return tr("Value [cents]");
    case 6898: return tr("Channel for fiscal pulses");
    case 6900: return tr("SSID");
    case 6902: return tr("Password");
    case 6904: return tr("Write access key");
    case 6906: return tr("Server URL");
    case 7036: return tr("Timeout for machine in use message [sec]");
    case 7038: return tr("Prepare to enter timeout [sec]");
    case 7040: return tr("Timeout to reset button selection [sec]");
    case 7042: return tr("Relay signal invert");
    case 7044: return tr("Button signal invert");
    case 7046: return tr("Button jitter [ms]");
    case 7048: return tr("Remaining change at low level");
    case 7050: return tr("Change coin value [cents]");
    case 7084: return tr("Banknote channel inhibit");
    case 7086: return tr("Options");
    case 7120: return tr("Coin channel inhibit");
    case 7122: return tr("Options");
    case 7124: return tr("Card view hide timeout");
    case 7126: return tr("Card view text");
    case 7128: return tr("Card view background");
    case 7134: return tr("Timer color");
    case 7200: return tr("Wash view background");
    case 7206: return tr("Timer color");
    case 7336: return tr("Prepare view background");
    case 7342: return tr("Required text");
    case 7344: return tr("Available text");
    case 7346: return tr("Text color");
    case 7348: return tr("Credit view background");
    case 7482: return tr("Out of order view background");
    case 7616: return tr("Limited view background");
    case 8166: return tr("Startup fail");
    case 8168: return tr("Startup pass");
    case 8170: return tr("Startup text");
    case 8172: return tr("Startup progress");
    case 8174: return tr("Startup background");
    default: break;
    }
    return tr("Parameter %1").arg(id);
}

QString DevVqControlerRobo1_0::help(unsigned int id)
{
    return foldedHelp(id, folded);
}
