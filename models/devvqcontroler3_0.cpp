#include "devvqcontroler3_0.h"

#include "edition.h"
#include "modelwindow.h"

namespace {

// Within the image, 232 is a byte of the pool, so the slider and label mark this number with
// 0x8000.
constexpr int nvmDefaultPrice = 232;

// The pool takes 0 to 6987, directly below the first field at 6988. The first word of the triple
// is the same edition constant that isCompatible uses as its upper limit.
const DevVqFixed::Layout familyLayout{
    {Edition::totalizerVersion, 0x0100, 0x0201}, // triple
    DevVqFixed::Layout::Marker::FlagWord, // marker
    0x1FF4, // markerOffset
    0x1FF8, // checksumOffset
    -1, // zeroedOffset
    true, // checksumInFile
    true, // systemFlag
    7172, // relayWord
    nvmDefaultPrice, // nvmWord
    0, // poolStart
    6988, // poolCapacity
    true, // poolReversed
    "help_bg", // helpFile
    "help_cnt30_bg" // helpSaveFile
};

constexpr int costSteps = 14;

// What a board's version word selects.
constexpr quint32 HasCosts = 0x1;

// The editors the table leaves to the family.
enum Special { CreditFlags, ServerUrl };

const QRgb white = qRgb(255, 255, 255);
const QRgb magenta = qRgb(192, 0, 192);

} // namespace

// wifi looks up this setting and falls back to the default below.
const char DevVqControler3_0::remoteServerKey[] = "remoteServer";
const char DevVqControler3_0::remoteServerDefault[] = "http://remote.example.com";

DevVqControler3_0::DevVqControler3_0(QObject *parent)
    : DevVqFixed(parent, familyLayout)
{
}

bool DevVqControler3_0::isCompatible(quint16 a, quint16 b, quint16 c)
{
    // Kept even if the test fails; layoutKey and creditView read it later.
    ver[0] = a;
    return a >= 0x0300 && a <= Edition::totalizerVersion && b == ver[1] && c >= 201
           && c <= 0x0202;
}

QString DevVqControler3_0::name()
{
    return tr("vqControler Totalizer");
}

// The costs and the credit flags make every version word a layout of its own.
quint32 DevVqControler3_0::layoutKey()
{
    return ver[0];
}

quint32 DevVqControler3_0::features()
{
    return hasCosts() ? HasCosts : 0;
}

void DevVqControler3_0::describe(Table &t)
{
    const QList<unsigned short> buttonInputs = bitRun(6, 8);
    const QList<unsigned short> relays = bitRun(6);

    t.section(QT_TR_NOOP("Coin validator"));
    t.mask(7212, {0x0001}, 0x00FF, QT_TR_NOOP("Options"))
        .bitNames({QT_TR_NOOP("Load coin nominals from device")});
    t.mask(7210, bitRun(16), 0, QT_TR_NOOP("Coin channel inhibit"));
    t.groups(16, QT_TR_NOOP("Coin code %1"));
    t.slider(7178, 1, 10000, 100, QT_TR_NOOP("Coin %1 value [cents]")).every(2).coverAll();
    t.end();

    t.section(QT_TR_NOOP("Buttons and Programs"));
    t.slider(7176, 1, 100, 30, QT_TR_NOOP("Button jitter [ms]"));
    t.mask(7174, buttonInputs, 0x0800, QT_TR_NOOP("Button signal invert"));
    t.mask(7172, relays, 0, QT_TR_NOOP("Relay signal invert"));
    t.slider(7168, 10, 10000, 500, QT_TR_NOOP("Relay pulse duration [ms]"));
    t.groups(16, QT_TR_NOOP("Button code %1"));
    t.text(7000, nullptr, QT_TR_NOOP("Name")).every(2).coverAll();
    // Costs by time bought replace the first fourteen program prices and times.
    t.slider(7064, 0, 3600, 0, QT_TR_NOOP("Time [sec]")).every(2).coverAll().unless(HasCosts);
    t.slider(7064, 0, 3600, 0, QT_TR_NOOP("Time [sec]"))
        .every(2).when(HasCosts).fromRecord(costSteps);
    t.slider(7032, 0, 10000, 100, QT_TR_NOOP("Price")).every(2).coverAll().unless(HasCosts);
    t.slider(7032, 0, 10000, 100, QT_TR_NOOP("Price"))
        .every(2).when(HasCosts).fromRecord(costSteps);
    t.mask(7128, buttonInputs, 0, QT_TR_NOOP("Button input")).every(2).coverAll().perRecord(
        {0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000});
    t.mask(7096, relays, 0, QT_TR_NOOP("Relays to turn on")).every(2).coverAll().perRecord(
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20});
    t.end();
    t.mask(7170, buttonInputs, 0x2000, QT_TR_NOOP("Operator mode button input"));
    t.slider(0x8000 | nvmDefaultPrice, 0, 3600, 150, QT_TR_NOOP("Default price [cents]"));

    // Their labels tell the time each cost is for; see label().
    t.section(QT_TR_NOOP("Costs")).when(HasCosts);
    t.repeat(costSteps);
    t.slider(7032, 0, 10000, 600, nullptr).every(2);
    t.end();
    t.repeat(costSteps);
    t.slider(7064, 0, 10000, 600, nullptr).every(2);
    t.end();

    t.section(QT_TR_NOOP("Fiscal signals"));
    // The channel names are the board's terminal numbers.
    t.mask(6990, {0x0002, 0x0020}, 0x0020, QT_TR_NOOP("Channel for fiscal pulses"))
        .bitNames({"4", "5"});
    t.slider(6988, 1, 200, 100, QT_TR_NOOP("Value [cents]"));

    t.section(QT_TR_NOOP("Operator view"));
    t.background(7214, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Operator view background"));
    t.lines(7220, QT_TR_NOOP("OPERATOR"), QT_TR_NOOP("Operator view line %1"));

    t.section(QT_TR_NOOP("Out of order view"));
    t.background(7348, qRgb(128, 0, 0), magenta, QT_TR_NOOP("Out of order view background"));
    t.lines(7354, QT_TR_NOOP("OUT OF ORDER"), QT_TR_NOOP("Out of order view line %1"));

    t.sections(4, QT_TR_NOOP("Idle view %1"));
    t.slider(7482, 0, 600, 5, QT_TR_NOOP("View timeout [sec]")).every(2).coverAll();
    t.background(7490, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Idle view background"))
        .every(6).coverAll();
    t.lines(7514, QT_TR_NOOP("INSERT COIN"), QT_TR_NOOP("Idle view line %1")).every(128);
    t.end();

    t.section(QT_TR_NOOP("Credit view"));
    t.background(8028, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Coins view background"));
    t.colour(8026, white, white, QT_TR_NOOP("Text color"));
    t.colours(8034, 8036, white, qRgb(0, 255, 0), QT_TR_NOOP("Required text"),
              QT_TR_NOOP("Available text"));
    t.colours(8038, 8040, white, qRgb(0, 255, 0), QT_TR_NOOP("Progress bar"),
              QT_TR_NOOP("Remaining time"));
    t.slider(7166, 0, 3600, 5, QT_TR_NOOP("Timeout to reset selection [sec]"));
    t.slider(7164, 0, 3600, 30, QT_TR_NOOP("Timeout for loading the required credit"));
    t.custom(CreditFlags, 7162, QT_TR_NOOP("Credit flags"));

    t.section(QT_TR_NOOP("Timer view"));
    t.background(8042, qRgb(0, 0, 128), magenta, QT_TR_NOOP("Timer view background"));
    t.colours(8176, 8178, white, white, QT_TR_NOOP("Timer"), QT_TR_NOOP("Program"));
    t.lines(8048, QT_TR_NOOP("Washing"), QT_TR_NOOP("Timer view line %1"));
    t.slider(7160, 0, 3600, 3, QT_TR_NOOP("Message display time [sec]"));

    t.section(QT_TR_NOOP("WiFi connection"));
    t.text(6992, nullptr, QT_TR_NOOP("SSID"));
    t.text(6994, nullptr, QT_TR_NOOP("Password")).hidden();
    t.text(6996, nullptr, QT_TR_NOOP("Write access key")).hidden();
    t.custom(ServerUrl, 6998, QT_TR_NOOP("Server URL"));

    t.unlisted(QT_TR_NOOP("Parameter %1"));
}

void DevVqControler3_0::customRow(QWidget *parent, const Row &row, int)
{
    if (row.count == CreditFlags) {
        creditFlags(parent, row.offset);
        return;
    }
    const QString host =
        ModelWindow::current
            ? ModelWindow::current->setting(remoteServerKey, remoteServerDefault).toString()
            : QString(remoteServerDefault);
    text(parent, row.offset, host + QStringLiteral("/rem"));
}

void DevVqControler3_0::creditFlags(QWidget *section, int offset)
{
    // Each firmware version has its own set of credit options, from bit 0x0001 up.
    const QStringList flags{tr("Clear credit after wait time"),
                            tr("Clear credit after program execute"),
                            tr("Allow coins in idle"),
                            tr("Allow buttons in idle"),
                            tr("Select program without enough credit"),
                            tr("POS activated after program selection"),
                            tr("Program counters are ressetable"),
                            tr("Autostart the first program"),
                            tr("Alternative currency")};
    const quint16 v = ver[0];
    QList<unsigned short> bits;
    QStringList names;
    int bit = 0;
    for (const Edition::VersionRange &offered : Edition::totalizerCreditFlags) {
        if (v >= offered.from && v <= offered.to) {
            bits << static_cast<unsigned short>(1 << bit);
            names << flags[bit];
        }
        ++bit;
    }
    mask(section, offset, bits, 0, names);
}

QString DevVqControler3_0::costLabel(const QString &sentence, int step)
{
    // The last step is open-ended and repeats the limit of the one before it: step 0 is "under
    // 10", step 12 "under 130" and step 13 "over 130".
    const bool last = step == costSteps - 1;
    // The first arg fills %1 with the word and the second fills %2 with the minutes, so the
    // sentence needs both markers.
    return sentence.arg(last ? tr("over") : tr("under"))
        .arg(last ? 130 : 10 * (step + 1));
}

QString DevVqControler3_0::label(unsigned int id)
{
    const int k = int(id - (id < 7064 ? 7032 : 7064)) / 2;
    if (hasCosts() && id >= 7032 && id <= 7095 && k < costSteps) {
        return costLabel(id < 7064 ? tr("Cost for wahing time %1 %2 minutes [cents]")
                                   : tr("Cost for drying time %1 %2 minutes [cents]"),
                         k);
    }
    return DevVqFixed::label(id);
}
