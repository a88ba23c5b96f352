/*
 * Maps a configuration image of fixed byte offsets onto editor widgets for one controller family.
 * isCompatible stores the board's version word in ver[0], and that word decides which optional
 * fields the section builders add and which key layoutKey returns, so it must be right before
 * buildSections runs. buildSections fills the bit lists first and then hands each new section to a
 * builder that places editors at literal offsets. label and help go by the same offsets, so a
 * moved field has to change in its builder, in label and, for repeated records, in the folded
 * table.
 */
#include "devvqcontroler1_1.h"

#include "parbackground.h"
#include "parslider2s.h"
#include "partext.h"

#include <QGroupBox>
#include <QLayout>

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

// Each row gives the first and last byte of a run of equal records and the record length: 176 to
// 271 is 96 bytes, sixteen button records of 6. The ranges have to agree with those in label.
const DevVqFixed::Records folded[] = {
    {6, 165, 10},   {176, 271, 6},  {284, 411, 8},   {418, 545, 8},
    {552, 679, 8},  {706, 833, 8},  {8048, 8175, 8},
};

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

quint32 DevVqControler1_1::layoutKey()
{
    // The key consists of the two version tests that the section builders use: 0x0101 gives 0,
    // 0x0102 gives 1 and 0x0103 gives 3. A new field that depends on the version needs a bit of
    // its own here.
    return (startCredit() ? 1u : 0u) | (signedTimeouts() ? 2u : 0u);
}

QString DevVqControler1_1::name()
{
    return tr("vqControler");
}

void DevVqControler1_1::buildSections()
{
    // The lists are filled before the sections, because the builders take both the offered bits
    // and the default values from them.
    usualBitLists();
    // The position in this list is the coin number: coin code 1 defaults to 0x40, code 3 to 0x01,
    // and the codes from 7 on to 0.
    coinLines = {0x40, 0x04, 0x01, 0x02, 0x20, 0x10};
    coinValidator(newSection(tr("Coin validator")));
    buttonsAndRelays(newSection(tr("Buttons and Relays")));
    view(newSection(tr("Operator view")), 278, qRgb(128, 0, 0), tr("OPERATOR"));
    view(newSection(tr("Out of order view")), 412, qRgb(128, 0, 0), tr("OUT OF ORDER"));
    view(newSection(tr("Idle view")), 546, qRgb(0, 0, 128), tr("INSERT COIN"));
    coinsView(newSection(tr("Coins view")));
    activeView(newSection(tr("Active view")));
}

void DevVqControler1_1::coinValidator(QWidget *section)
{
    slider(section, 0, 1, 100, 10);
    slider(section, 2, 10, 10000, 1000);
    mask(section, 4, coinLines, 0);
    for (int i = 0; i < 16; ++i) {
        QGroupBox *box = group(section, tr("Coin code %1").arg(i + 1));
        // A record has 10 bytes. The words at +0 to +6 are edited here, and the one at +8 is the
        // mode time that activeView edits. Record 16 starts at 156 and ends at 165, directly
        // before the button jitter at 166.
        const int record = 6 + 10 * i;
        mask(box, record, coinLines, i < coinLines.size() ? coinLines[i] : 0);
        slider(box, record + 2, 10, 2000, 40);
        slider(box, record + 4, 10, 2000, 800);
        slider(box, record + 6, 1, 10000, 100);
        columnOf(section)->addWidget(box);
    }
}

void DevVqControler1_1::buttonsAndRelays(QWidget *section)
{
    const bool isSigned = signedTimeouts();
    // Both editors cover the same two bytes and differ in how they read them. A stored -5 would be
    // 65531 to an unsigned editor, far above its limit of 1800.
    auto timeout = [&](QWidget *box, int offset) {
        if (isSigned) {
            columnOf(box)->addWidget(new ParSlider2s(
                box, reinterpret_cast<short *>(cfgImage + offset), cfgImage, -1800, 1800, 0, 0));
        } else {
            slider(box, offset, 0, 1800, 0);
        }
    };

    slider(section, 166, 1, 100, 30);
    mask(section, 168, buttonInputs, 0x0800);
    mask(section, 170, relays, 0);
    mask(section, 172, relays, 0);
    slider(section, 276, 10, 10000, 500);
    slider(section, 8046, 0, 3600, 300);
    mask(section, 174, relays, 0x003F);
    for (int i = 0; i < 16; ++i) {
        QGroupBox *box = group(section, tr("Button code %1").arg(i + 1));
        // One button is spread over two arrays with the same index: input and relays in 6-byte
        // records from 176, the two timeouts in 8-byte records from 8048. For i = 15 they start at
        // 266 and 8168 and end just before 272 and 8176.
        const int button = 176 + 6 * i;
        const int times = 8048 + 8 * i;
        mask(box, button, buttonInputs, i < buttonInputs.size() ? buttonInputs[i] : 0);
        mask(box, button + 2, relays, 0);
        mask(box, button + 4, relays, i < relays.size() ? 1 << i : 0);
        timeout(box, times);
        mask(box, times + 2, relays, 0);
        timeout(box, times + 4);
        mask(box, times + 6, relays, 0);
        columnOf(section)->addWidget(box);
    }
    mask(section, 272, buttonInputs, 0x2000);
    mask(section, 8038, relays, 0);
    slider(section, 8040, 0, 3600, 300);
    slider(section, 8042, 0, 10000, 2000);
}

void DevVqControler1_1::view(QWidget *section, int bgr, unsigned int col0,
                             const QString &firstLine)
{
    // A background takes 6 bytes and the text lines follow at once: 278 + 6 = 284, where label's
    // operator lines begin.
    background(section, bgr, col0);
    lines(section, bgr + 6, firstLine);
}

void DevVqControler1_1::coinsView(QWidget *section)
{
    background(section, 680, qRgb(0, 0, 128));
    colours(section, 686, 688, qRgb(255, 255, 255), qRgb(0, 255, 0));
    slider(section, 274, 10, 60000, 5000);
    // The default 0x00FF contains the three offered bits, so each option starts switched on.
    mask(section, 8176, {0x01, 0x02, 0x04}, 0x00FF,
         {tr("Show Credit"), tr("Show Time"), tr("Remember the credit at power failure")});
    if (startCredit()) {
        slider(section, 8030, 0, 10000, 0);
        slider(section, 8032, 10, 3600, 300);
        colours(section, 8034, 8036, qRgb(255, 0, 0), qRgb(255, 255, 255));
    }
}

void DevVqControler1_1::activeView(QWidget *section)
{
    columnOf(section)->addWidget(new ParBackground(
        section, reinterpret_cast<ViewBgr *>(cfgImage + 690), cfgImage,
        ParBackground::Solid | ParBackground::Waves | ParBackground::Timer, ParBackground::Timer,
        qRgb(0, 0, 128), qRgb(192, 0, 192)));
    colours(section, 696, 698, qRgb(128, 192, 128), qRgb(0, 192, 0));
    colours(section, 700, 702, qRgb(255, 255, 255), qRgb(255, 255, 255));
    // The second colour is at 8044, since the bytes after 704 already belong to the first mode
    // record at 706.
    colours(section, 704, 8044, qRgb(255, 255, 0), qRgb(255, 0, 0));
    mask(section, 8178, {0x01, 0x02}, 0x00FF, {tr("Show Credit"), tr("Show Time")});
    for (int m = 0; m < 16; ++m) {
        QGroupBox *box = group(section, tr("Active view mode %1").arg(m + 1));
        const int mode = 706 + 8 * m;
        // The relays are shifted by one: mode 1 starts with none, mode 2 with the first relay, and
        // modes past the end of the list with none again.
        mask(box, mode, relays, m >= 1 && m <= relays.size() ? relays[m - 1] : 0);
        text(box, mode + 2, QString());
        colours(box, mode + 4, mode + 6, qRgb(192, 128, 128), qRgb(192, 0, 0));
        // A mode's own time lives in the coin record of the same number.
        slider(box, 14 + 10 * m, 0, 3600, 0);
        columnOf(section)->addWidget(box);
    }
    slider(section, nvmCoinTime, 1, 3600, 150, 0x8000);
}

QString DevVqControler1_1::label(unsigned int id)
{
    auto inRecords = [id](unsigned int first, unsigned int last) {
        return id >= first && id <= last;
    };
    // An offset inside a record that has no text of its own, such as an odd one, breaks out of the
    // switch and gets the numbered fallback at the end.
    if (inRecords(6, 165)) {
        switch ((id - 6) % 10) {
        case 0: return tr("Coin validator channel");
        case 2: return tr("Min pulse period [ms]");
        case 4: return tr("Max pulse period [ms]");
        case 6: return tr("Coin value [cents]");
        case 8: return tr("Mode individual time [sec]");
        default: break;
        }
    } else if (inRecords(176, 271)) {
        switch ((id - 176) % 6) {
        case 0: return tr("Button input");
        case 2: return tr("Relays to keep unchanged");
        case 4: return tr("Relays to turn on");
        default: break;
        }
    } else if (inRecords(284, 411)) {
        // The base lies one record before the first line, so that counting starts at 1: 284 gives
        // (284 - 276) / 8 = 1 and 411 gives 16.
        return tr("Operator view line %1").arg((id - 276) / 8);
    } else if (inRecords(418, 545)) {
        return tr("Out of order view line %1").arg((id - 410) / 8);
    } else if (inRecords(552, 679)) {
        return tr("Idle view line %1").arg((id - 544) / 8);
    } else if (inRecords(706, 833)) {
        switch ((id - 706) % 8) {
        case 0: return tr("Relays state");
        case 2: return tr("Name");
        case 4: return tr("Active view color 3");
        case 6: return tr("Active view color 4");
        default: break;
        }
    } else if (inRecords(8048, 8175)) {
        // No base has to be subtracted, because 8048 is a multiple of 8: 8052 % 8 is 4, timeout B.
        switch (id % 8) {
        case 0: return tr("After timeout A [sec]");
        case 2: return tr("Toggle relays (time A)");
        case 4: return tr("After timeout B [sec]");
        case 6: return tr("Toggle relays (time B)");
        default: break;
        }
    } else {
        switch (id) {
        case 0: return tr("Coin pulse jitter [ms]");
        case 2: return tr("Coin pulse timeout [ms]");
        case 4: return tr("Coin channel inhibit");
        case 166: return tr("Button jitter [ms]");
        case 168: return tr("Button signal invert");
        case 170: return tr("Relay signal invert");
        case 172: return tr("Relay initial state");
        case 174: return tr("Relay active time mask");
        case 272: return tr("Operator mode button input");
        case 274: return tr("Credit change display timeout [ms]");
        case 276: return tr("Relay transaction delay [ms]");
        case 278: return tr("Operator view background");
        case 412: return tr("Out of order view background");
        case 546: return tr("Idle view background");
        case 680: return tr("Coins view background");
        case 686: return tr("Coins view text");
        case 688: return tr("Coins view new coins");
        case 690: return tr("Active view background");
        case 696: return tr("Active view color 1");
        case 698: return tr("Active view color 2");
        case 700: return tr("Active view timer");
        case 702: return tr("Active view mode");
        case 704: return tr("Active view transaction progress");
        case 8030: return tr("Minimum start credit [cents]");
        case 8032: return tr("Wait for start credit timeout [s]");
        case 8034: return tr("Reset progress");
        case 8036: return tr("Reset text");
        case 8038: return tr("Pipe discharge relay");
        case 8040: return tr("Discharge timeout after last activity [sec]");
        case 8042: return tr("Discharge active period [ms]");
        case 8044: return tr("Active view pause timeout");
        case 8046: return tr("Credit reset timeout in pause [sec]");
        case 8176: return tr("Coins view customization");
        case 8178: return tr("Active view customization");
        case 0x8000 | nvmCoinTime: return tr("Coin default time [sec]");
        default: break;
        }
    }
    return tr("Parameter %1").arg(id);
}

QString DevVqControler1_1::help(unsigned int id)
{
    return foldedHelp(id, folded);
}
