#include "devvqcontrolerrobo1_0.h"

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

const QRgb white = qRgb(255, 255, 255);
const QRgb magenta = qRgb(192, 0, 192);

} // namespace

DevVqControlerRobo1_0::DevVqControlerRobo1_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

QString DevVqControlerRobo1_0::name()
{
    return tr("vqControler - Robo");
}

void DevVqControlerRobo1_0::describe(Table &t)
{
    const QList<unsigned short> channels = bitRun(16);
    const QList<unsigned short> relays = bitRun(6);

    t.section(QT_TR_NOOP("Coin validator"));
    t.mask(7122, {0x0001}, 0x00FF, QT_TR_NOOP("Options"))
        .bitNames({QT_TR_NOOP("Load coin nominals from device")});
    t.mask(7120, channels, 0, QT_TR_NOOP("Coin channel inhibit"));
    t.groups(16, QT_TR_NOOP("Coin code %1"));
    t.slider(7088, 1, 10000, 100, QT_TR_NOOP("Coin %1 value [cents]")).every(2).coverAll();
    t.end();

    t.section(QT_TR_NOOP("Banknote validator"));
    t.mask(7086, {0x0001}, 0x00FF, QT_TR_NOOP("Options"))
        .bitNames({QT_TR_NOOP("Load note nominals from device")});
    t.mask(7084, channels, 0, QT_TR_NOOP("Banknote channel inhibit"));
    t.groups(16, QT_TR_NOOP("Banknote code %1"));
    t.slider(7052, 1, 50000, 100, QT_TR_NOOP("Banknote %1 value [cents]"))
        .every(2).coverAll();
    t.end();

    t.section(QT_TR_NOOP("Hoppers"));
    t.slider(7050, 1, 10000, 100, QT_TR_NOOP("Change coin value [cents]"));
    t.slider(7048, 0, 1000, 40, QT_TR_NOOP("Remaining change at low level"));

    t.section(QT_TR_NOOP("Programs, Buttons and Relays"));
    t.slider(7046, 1, 100, 30, QT_TR_NOOP("Button jitter [ms]"));
    t.mask(7044, bitRun(6, 8), 0x0800, QT_TR_NOOP("Button signal invert"));
    t.mask(7042, relays, 0, QT_TR_NOOP("Relay signal invert"));
    t.groups(16, QT_TR_NOOP("Program %1"));
    t.text(6940, nullptr, QT_TR_NOOP("Name")).every(2).coverAll();
    t.slider(6972, 1, 60000, 1000, QT_TR_NOOP("Cost [cents]")).every(2).coverAll();
    t.slider(6908, 1, 3600, 60, QT_TR_NOOP("Duration [sec]")).every(2).coverAll();
    t.mask(7004, relays, 0, QT_TR_NOOP("Relays to pulse"))
        .every(2).coverAll().perRecord({0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    t.mask(6864, relays, 0, QT_TR_NOOP("Relays while active")).every(2).coverAll();
    t.end();

    t.section(QT_TR_NOOP("Timeout delays"));
    t.slider(7040, 0, 3600, 10, QT_TR_NOOP("Timeout to reset button selection [sec]"));
    t.slider(7038, 0, 3600, 30, QT_TR_NOOP("Prepare to enter timeout [sec]"));
    t.slider(7036, 0, 3600, 3, QT_TR_NOOP("Timeout for machine in use message [sec]"));

    t.section(QT_TR_NOOP("Fiscal signals"));
    // The names are the numbers of the board's outputs.
    t.mask(6898, {0x0002, 0x0020}, 0x0020, QT_TR_NOOP("Channel for fiscal pulses"))
        .bitNames({"4", "5"});
    t.slider(6896, 1, 200, 100, QT_TR_NOOP("Value [cents]"));

    t.section(QT_TR_NOOP("Statup view"));
    t.background(8174, qRgb(0, 64, 0), qRgb(32, 128, 32), QT_TR_NOOP("Startup background"));
    t.colours(8172, 8170, qRgb(0, 255, 0), white, QT_TR_NOOP("Startup progress"),
              QT_TR_NOOP("Startup text"));
    t.colours(8168, 8166, qRgb(0, 255, 0), qRgb(255, 0, 0), QT_TR_NOOP("Startup pass"),
              QT_TR_NOOP("Startup fail"));

    t.section(QT_TR_NOOP("Out of order view"));
    t.background(7482, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Out of order view background"));
    t.lines(7354, QT_TR_NOOP("OUT OF ORDER"), QT_TR_NOOP("Out of order view line %1"));

    t.section(QT_TR_NOOP("Limited function view"));
    t.background(7616, qRgb(128, 128, 0), qRgb(128, 128, 64),
                 QT_TR_NOOP("Limited view background"));
    // The lines below the first four tell of the change, banknotes and coins.
    t.lines(7488, QT_TR_NOOP("LIMITED FUNCTIONALITY"), nullptr)
        .lineRuns({{QT_TR_NOOP("Limited view line %1"), 4},
                   {QT_TR_NOOP("No change line %1"), 2},
                   {QT_TR_NOOP("Valid change line %1"), 2},
                   {QT_TR_NOOP("No banknote line %1"), 2},
                   {QT_TR_NOOP("Valid banknote line %1"), 2},
                   {QT_TR_NOOP("No coin line %1"), 2},
                   {QT_TR_NOOP("Valid coin line %1"), 2}});

    t.sections(4, QT_TR_NOOP("Idle view %1"));
    t.slider(8158, 0, 600, 5, QT_TR_NOOP("View timeout [sec]")).every(2).coverAll();
    t.background(8134, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Idle view background"))
        .every(6).coverAll();
    t.lines(7622, QT_TR_NOOP("CHOOSE PROGRAM"), QT_TR_NOOP("Idle view line %1")).every(128);
    t.end();

    t.section(QT_TR_NOOP("Credit view"));
    t.background(7348, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Credit view background"));
    t.colour(7346, white, white, QT_TR_NOOP("Text color"));
    t.colours(7344, 7342, white, qRgb(0, 255, 0), QT_TR_NOOP("Available text"),
              QT_TR_NOOP("Required text"));

    t.section(QT_TR_NOOP("Prepare view"));
    t.background(7336, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Prepare view background"));
    t.colour(7206, white, white, QT_TR_NOOP("Timer color"));
    t.lines(7208, QT_TR_NOOP("PREPARE"), QT_TR_NOOP("Prepare view line %1"));

    t.section(QT_TR_NOOP("Wash view"));
    t.background(7200, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Wash view background"));
    t.colour(7134, white, white, QT_TR_NOOP("Timer color"));
    t.lines(7136, QT_TR_NOOP("Washing"), QT_TR_NOOP("Wash view line %1"), 8);

    t.section(QT_TR_NOOP("Card view"));
    t.background(7128, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Card view background"));
    t.colour(7126, white, white, QT_TR_NOOP("Card view text"));
    t.slider(7124, 0, 3600, 3, QT_TR_NOOP("Card view hide timeout"));

    // The network settings have labels, but no editors in this layout.
    t.named(6900, QT_TR_NOOP("SSID"));
    t.named(6902, QT_TR_NOOP("Password"));
    t.named(6904, QT_TR_NOOP("Write access key"));
    t.named(6906, QT_TR_NOOP("Server URL"));

    t.unlisted(QT_TR_NOOP("Parameter %1"));
}
