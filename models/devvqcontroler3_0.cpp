/*
 * Builds the editors for a controller family that sells programs for credit. The version word that
 * isCompatible stores in ver[0] is the layout key, and creditView uses it to choose the credit
 * options. Two arrays of words have a double use: where hasCosts() holds, their first fourteen
 * elements are washing and drying costs, otherwise they are prices and times of the programs.
 * buttonsAndPrograms, costs and label all have to draw that line at the same element.
 */
#include "devvqcontroler3_0.h"

#include "edition.h"
#include "modelwindow.h"

#include <QGroupBox>
#include <QLayout>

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

// Sets the length of the per-program arrays, which are 16 words or 32 bytes each; the names, for
// example, run from 7000 to 7031.
constexpr int programs = 16;
// Smaller than the number of programs, so the last two elements of the price and time arrays, at
// 7060 and 7062 and at 7092 and 7094, never hold costs.
constexpr int costSteps = 14;
constexpr int idleViews = 4;

const DevVqFixed::Records folded[] = {
    {7000, 7031, 1}, {7032, 7063, 1}, {7064, 7095, 1}, {7096, 7127, 1},
    {7128, 7159, 1}, {7178, 7209, 1}, {7220, 7347, 8}, {7354, 7481, 8},
    {7482, 7489, 1}, {7490, 7513, 6}, {7514, 8025, 8}, {8048, 8175, 8},
};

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

void DevVqControler3_0::buildSections()
{
    // Fills the bit lists before the builders read them for choices and defaults.
    usualBitLists();

    coinValidator(newSection(tr("Coin validator")));
    buttonsAndPrograms(newSection(tr("Buttons and Programs")));
    if (hasCosts())
        costs(newSection(tr("Costs")));
    fiscalSignals(newSection(tr("Fiscal signals")));
    // The -1 says that this view has no timeout field, unlike the idle views, which pass an offset
    // there.
    view(newSection(tr("Operator view")), -1, 7214, 7220, qRgb(128, 0, 0), tr("OPERATOR"));
    view(newSection(tr("Out of order view")), -1, 7348, 7354, qRgb(128, 0, 0),
         tr("OUT OF ORDER"));
    for (int v = 0; v < idleViews; ++v) {
        view(newSection(tr("Idle view %1").arg(v + 1)), 7482 + 2 * v, 7490 + 6 * v,
             7514 + 128 * v, qRgb(0, 0, 128), tr("INSERT COIN"));
    }
    creditView(newSection(tr("Credit view")));
    timerView(newSection(tr("Timer view")));
    wifi(newSection(tr("WiFi connection")));
}

void DevVqControler3_0::coinValidator(QWidget *section)
{
    mask(section, 7212, {0x0001}, 0x00FF, {tr("Load coin nominals from device")});
    mask(section, 7210, channels, 0);
    for (int k = 0; k < 16; ++k) {
        QGroupBox *box = group(section, tr("Coin code %1").arg(k + 1));
        slider(box, 7178 + 2 * k, 1, 10000, 100);
        columnOf(section)->addWidget(box);
    }
}

void DevVqControler3_0::buttonsAndPrograms(QWidget *section)
{
    slider(section, 7176, 1, 100, 30);
    mask(section, 7174, buttonInputs, 0x0800);
    mask(section, 7172, relays, 0);
    slider(section, 7168, 10, 10000, 500);
    for (int k = 0; k < programs; ++k) {
        QGroupBox *box = group(section, tr("Button code %1").arg(k + 1));
        text(box, 7000 + 2 * k, QString());
        // Where there are costs, the first fourteen words of both arrays are edited in the costs
        // section, and a second editor here would share their bytes. Programs 15 and 16 keep their
        // time and price, for k = 14 at 7092 and 7060.
        if (!hasCosts() || k >= costSteps) {
            slider(box, 7064 + 2 * k, 0, 3600, 0);
            slider(box, 7032 + 2 * k, 0, 10000, 100);
        }
        mask(box, 7128 + 2 * k, buttonInputs, k < buttonInputs.size() ? buttonInputs[k] : 0);
        mask(box, 7096 + 2 * k, relays, k < relays.size() ? relays[k] : 0);
        columnOf(section)->addWidget(box);
    }
    mask(section, 7170, buttonInputs, 0x2000);
    slider(section, nvmDefaultPrice, 0, 3600, 150, 0x8000);
}

void DevVqControler3_0::costs(QWidget *section)
{
    // Two loops and not one, so that all the washing costs stand before the drying costs.
    for (int k = 0; k < costSteps; ++k)
        slider(section, 7032 + 2 * k, 0, 10000, 600);
    for (int k = 0; k < costSteps; ++k)
        slider(section, 7064 + 2 * k, 0, 10000, 600);
}

void DevVqControler3_0::fiscalSignals(QWidget *section)
{
    // The channel names are the board's terminal numbers.
    mask(section, 6990, {0x0002, 0x0020}, 0x0020, {QStringLiteral("4"), QStringLiteral("5")});
    slider(section, 6988, 1, 200, 100);
}

void DevVqControler3_0::view(QWidget *section, int timeout, int bgr, int firstLine,
                             unsigned int col0, const QString &firstText)
{
    // A negative offset means no timeout editor; 0 would count as a real offset.
    if (timeout >= 0)
        slider(section, timeout, 0, 600, 5);
    background(section, bgr, col0);
    lines(section, firstLine, firstText);
}

void DevVqControler3_0::creditView(QWidget *section)
{
    background(section, 8028, qRgb(0, 0, 128));
    // There is one colour here, so -1 stands in the place of the second offset: the bytes after
    // 8026 already belong to the background at 8028.
    colours(section, 8026, -1, qRgb(255, 255, 255), qRgb(255, 255, 255));
    colours(section, 8034, 8036, qRgb(255, 255, 255), qRgb(0, 255, 0));
    colours(section, 8038, 8040, qRgb(255, 255, 255), qRgb(0, 255, 0));
    slider(section, 7166, 0, 3600, 5);
    slider(section, 7164, 0, 3600, 30);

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
    // Each entry of the edition's table stands for the option with the same index in flags, so the
    // table's order has to match and no offered entry may come after the ninth.
    for (const Edition::VersionRange &offered : Edition::totalizerCreditFlags) {
        if (v >= offered.from && v <= offered.to) {
            bits << static_cast<unsigned short>(1 << bit);
            names << flags[bit];
        }
        // Counted for entries that are not offered too, so an option keeps its bit in every
        // version: if the second is missing, the third is still 0x0004.
        ++bit;
    }
    mask(section, 7162, bits, 0, names);
}

void DevVqControler3_0::timerView(QWidget *section)
{
    // The background ends at 8047 and the sixteen lines follow from 8048 to 8175, so the two
    // colours of this view come behind them, at 8176 and 8178.
    background(section, 8042, qRgb(0, 0, 128));
    colours(section, 8176, 8178, qRgb(255, 255, 255), qRgb(255, 255, 255));
    lines(section, 8048, tr("Washing"));
    slider(section, 7160, 0, 3600, 3);
}

void DevVqControler3_0::wifi(QWidget *section)
{
    // The setting can only be asked for while there is a current window; otherwise the built-in
    // default is used.
    const QString host =
        ModelWindow::current
            ? ModelWindow::current->setting(remoteServerKey, remoteServerDefault).toString()
            : QString(remoteServerDefault);
    text(section, 6992, QString());
    text(section, 6994, QString(), true);
    text(section, 6996, QString(), true);
    // The host only makes up the default text of this field.
    text(section, 6998, host + QStringLiteral("/rem"));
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
    auto in = [id](unsigned int first, unsigned int last) {
        return id >= first && id <= last;
    };
    if (in(7000, 7031))
        return tr("Name");
    if (in(7032, 7063)) {
        // Both bytes of a word give the same index: 7060 and 7061 give 14, the first element that
        // is a price in every version.
        const int k = int(id - 7032) / 2;
        if (hasCosts() && k < costSteps)
            return costLabel(tr("Cost for wahing time %1 %2 minutes [cents]"), k);
        return tr("Price");
    }
    if (in(7064, 7095)) {
        const int k = int(id - 7064) / 2;
        if (hasCosts() && k < costSteps)
            return costLabel(tr("Cost for drying time %1 %2 minutes [cents]"), k);
        return tr("Time [sec]");
    }
    if (in(7096, 7127))
        return tr("Relays to turn on");
    if (in(7128, 7159))
        return tr("Button input");
    // The base is one word before the array, so 7178 is coin 1 and 7208 coin 16.
    if (in(7178, 7209))
        return tr("Coin %1 value [cents]").arg((id - 7176) / 2);
    if (in(7220, 7347))
        return tr("Operator view line %1").arg((id - 7212) / 8);
    if (in(7354, 7481))
        return tr("Out of order view line %1").arg((id - 7346) / 8);
    if (in(7482, 7489))
        return tr("View timeout [sec]");
    if (in(7490, 7513))
        return tr("Idle view background");
    if (in(7514, 8025))
        return tr("Idle view line %1").arg((id - 7514) / 8 % 16 + 1);
    if (in(8048, 8175))
        return tr("Timer view line %1").arg((id - 8040) / 8);

    switch (id) {
    case 6988: return tr("Value [cents]");
    case 6990: return tr("Channel for fiscal pulses");
    case 6992: return tr("SSID");
    case 6994: return tr("Password");
    case 6996: return tr("Write access key");
    case 6998: return tr("Server URL");
    case 7160: return tr("Message display time [sec]");
    case 7162: return tr("Credit flags");
    case 7164: return tr("Timeout for loading the required credit");
    case 7166: return tr("Timeout to reset selection [sec]");
    case 7168: return tr("Relay pulse duration [ms]");
    case 7170: return tr("Operator mode button input");
    case 7172: return tr("Relay signal invert");
    case 7174: return tr("Button signal invert");
    case 7176: return tr("Button jitter [ms]");
    case 7210: return tr("Coin channel inhibit");
    case 7212: return tr("Options");
    case 7214: return tr("Operator view background");
    case 7348: return tr("Out of order view background");
    case 8026: return tr("Text color");
    case 8028: return tr("Coins view background");
    case 8034: return tr("Required text");
    case 8036: return tr("Available text");
    case 8038: return tr("Progress bar");
    case 8040: return tr("Remaining time");
    case 8042: return tr("Timer view background");
    case 8176: return tr("Timer");
    case 8178: return tr("Program");
    case 0x8000 | nvmDefaultPrice: return tr("Default price [cents]");
    default: break;
    }
    return tr("Parameter %1").arg(id);
}

QString DevVqControler3_0::help(unsigned int id)
{
    return foldedHelp(id, folded);
}
