#include "devcom2.h"

#include "cfgpar.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgpararr.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"
#include "datastream.h"
#include "boardio.h"
#include "devtab.h"
#include "edition.h"
#include "littleendian.h"
#include "modelwindow.h"
#include "parbgr.h"
#include "parcol.h"
#include "parm16.h"
#include "parm32.h"
#include "parstr.h"
#include "paru16.h"
#include "paru16a16.h"
#include "parviewtext16.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The top two bits of a uid are its group, so 0x40000000 >> 30 = 1 belongs to CfgPar::host[1], and
// the other two starts to host[2] and host[3]. Array index and list index thus differ by one.
constexpr unsigned int groupStart[3] = {0x40000000, 0x80000000, 0xC0000000};
// Bits of the flags byte that readDynCfg fills in: lastBlock ends the group, while blockError only
// marks the read as failed and lets it go on.
constexpr unsigned char lastBlock = 0x01;
constexpr unsigned char blockError = 0x02;
// A board that never ends its group would keep the read going for ever.
constexpr int maxBlocksPerGroup = 0x10000;
constexpr int writeChunk = 60;
constexpr int fileChunk = 512;

// Area kinds, UID bits 20-23.
enum AreaKind : unsigned {
    coinArea = 1, noteArea, hopperArea, viewArea, wifiArea, controllerArea = 15
};

// Parameters with layout hints by area kind and item, in every instance of the area.
constexpr unsigned int kindAndItem = 0xF00FFF;
constexpr unsigned int coinOptions = 0x100001;
constexpr unsigned int noteOptions = 0x200001;
constexpr unsigned int coinsDisabled = 0x100003;
constexpr unsigned int coinsDisabledAlternative = 0x100004;
constexpr unsigned int notesDisabled = 0x200003;
constexpr unsigned int notesDisabledAlternative = 0x200004;
constexpr unsigned int coinProtection = 0x100800;
constexpr unsigned int noteProtection = 0x200800;
constexpr unsigned int hopperProtection = 0x300800;
constexpr unsigned int hopperOptions = 0x300003;
constexpr unsigned int viewBackground = 0x400001;
constexpr unsigned int wifiOptions = 0x500004;
// The tables of a validator's channel values, which name its disabled channels; the
// instance is the validator's.
constexpr unsigned long coinValues = 0xC8100002;
constexpr unsigned long noteValues = 0xC8200002;
// Parameters with layout hints in one instance of the controller's areas.
constexpr unsigned int areaAndItem = 0xFFFFFF;
constexpr unsigned int controllerOptions = 0xF01001;
constexpr unsigned int controllerLanguage = 0xF0100A;
constexpr unsigned int controllerCurrency = 0xF0100B;
constexpr unsigned int fiscalChannel = 0xF02001;
constexpr unsigned int buttonsClosed = 0xF03001;

// The three helpers split the low 24 bits of a uid. 0x42F0100A gives kind 0xF, instance 0x01 and
// item 0x00A, which label turns into "Language".
unsigned areaKind(unsigned int uid)
{
    return (uid >> 20) & 0xF;
}

unsigned instance(unsigned int uid)
{
    return (uid >> 12) & 0xFF;
}

unsigned item(unsigned int uid)
{
    return uid & 0xFFF;
}

// Labels of the items numbered from 1.
const char *const viewStartup[] = {
    QT_TRANSLATE_NOOP("DevCom2", "Background"), QT_TRANSLATE_NOOP("DevCom2", "Pass"),
    QT_TRANSLATE_NOOP("DevCom2", "Fail"), QT_TRANSLATE_NOOP("DevCom2", "Text"),
    QT_TRANSLATE_NOOP("DevCom2", "Progress")};
const char *const viewIdle[] = {QT_TRANSLATE_NOOP("DevCom2", "Background"),
                                QT_TRANSLATE_NOOP("DevCom2", "Text"),
                                QT_TRANSLATE_NOOP("DevCom2", "Timer")};
const char *const viewCredit[] = {
    QT_TRANSLATE_NOOP("DevCom2", "Background"), QT_TRANSLATE_NOOP("DevCom2", "Credit"),
    QT_TRANSLATE_NOOP("DevCom2", "Token"), QT_TRANSLATE_NOOP("DevCom2", "Changer")};
const char *const viewCard[] = {QT_TRANSLATE_NOOP("DevCom2", "Background"),
                                QT_TRANSLATE_NOOP("DevCom2", "Text")};
const char *const wifi[] = {
    QT_TRANSLATE_NOOP("DevCom2", "Wifi SSID"), QT_TRANSLATE_NOOP("DevCom2", "WiFi Password"),
    QT_TRANSLATE_NOOP("DevCom2", "Server write key"), QT_TRANSLATE_NOOP("DevCom2", "Options")};
// The position is the item number, so an entry inserted in the middle would shift the later
// labels. Language is tenth and Currency eleventh, matching items 0x00A and 0x00B in parHelper.
const char *const controller[] = {
    QT_TRANSLATE_NOOP("DevCom2", "Options"),
    QT_TRANSLATE_NOOP("DevCom2", "Selection timeout [sec]"),
    QT_TRANSLATE_NOOP("DevCom2", "Max selection quantity"),
    QT_TRANSLATE_NOOP("DevCom2", "Variable costs for quantity [cents]"),
    QT_TRANSLATE_NOOP("DevCom2", "Card info timeout [sec]"),
    QT_TRANSLATE_NOOP("DevCom2", "Money to card timeout [sec]"),
    QT_TRANSLATE_NOOP("DevCom2", "Clear unused credit timeout [sec]"),
    QT_TRANSLATE_NOOP("DevCom2", "Card charge amount [$]"),
    QT_TRANSLATE_NOOP("DevCom2", "Card bonus amount [$]"),
    QT_TRANSLATE_NOOP("DevCom2", "Language"), QT_TRANSLATE_NOOP("DevCom2", "Currency"),
    QT_TRANSLATE_NOOP("DevCom2", "Custom currency (uu)<br>Format: "
                                 "symbol/subsymbol/decimals/scale (EUR/c/2/0)")};
const char *const fiscal[] = {QT_TRANSLATE_NOOP("DevCom2", "Parallel interface channel"),
                              QT_TRANSLATE_NOOP("DevCom2", "Pulse cost [cents]")};
const char *const buttons[] = {QT_TRANSLATE_NOOP("DevCom2", "Normally closed type"),
                               QT_TRANSLATE_NOOP("DevCom2", "Noise filter [ms]")};
const char *const coinValidator[] = {
    QT_TRANSLATE_NOOP("DevCom2", "Options"),
    QT_TRANSLATE_NOOP("DevCom2", "Coin value - when not used validator set [cents]"),
    QT_TRANSLATE_NOOP("DevCom2", "Disabled coins [channel]"),
    QT_TRANSLATE_NOOP("DevCom2", "Disabled coins (alternative set) [channel]")};
const char *const noteValidator[] = {
    QT_TRANSLATE_NOOP("DevCom2", "Options"),
    QT_TRANSLATE_NOOP("DevCom2", "Note value - when not used validator set [cents]"),
    QT_TRANSLATE_NOOP("DevCom2", "Disabled notes [channel]"),
    QT_TRANSLATE_NOOP("DevCom2", "Disabled notes (alternative set) [channel]")};
const char *const hopper[] = {
    QT_TRANSLATE_NOOP("DevCom2", "Left tokens/coins at low level signal [qty]"),
    QT_TRANSLATE_NOOP("DevCom2", "Single token/coin cost [cents]"),
    QT_TRANSLATE_NOOP("DevCom2", "Options")};

template<size_t N>
const char *pick(const char *const (&texts)[N], unsigned number)
{
    // Item 0 and items past the end give null, which label turns into its numbered fallback; 0 - 1
    // would otherwise wrap to a huge index.
    return number >= 1 && number <= N ? texts[number - 1] : nullptr;
}

void packWords(const quint16 *words, unsigned char *bytes, int count)
{
    for (int i = 0; i < count; ++i)
        LittleEndian::writeU16(bytes + 2 * i, words[i]);
}

} // namespace

const char DevCom2::fileHeader[8] = {'D', 'e', 'v', 'C', 'o', 'm', '2', '\0'};

DevCom2::DevCom2(QObject *parent)
    : DeviceCfg(parent)
{
    ver[0] = 0xFFFF;
    ver[1] = deviceClass;
    ver[2] = 0xFFFF;
    for (quint16 &w : machineSetup)
        w = 0xFFFF;
}

// Only the middle word decides. The other two are stored before the comparison, so a call changes
// ver even when it returns false.
bool DevCom2::isCompatible(quint16 a, quint16 b, quint16 c)
{
    ver[0] = a;
    ver[2] = c;
    return b == deviceClass;
}

QString DevCom2::name()
{
    return tr("Dynamic Device");
}

unsigned char *DevCom2::textBase()
{
    return nullptr;
}

bool DevCom2::hsetFile(const QFileDevice &file)
{
    return QFileInfo(file.fileName()).fileName().contains(QLatin1String("_hset_"));
}

bool DevCom2::readFile(QFile &file)
{
    if (file.read(sizeof fileHeader) != QByteArray(fileHeader, sizeof fileHeader))
        return false;
    // Read one byte past the largest dump: a file that has it is none.
    QByteArray data = file.read(maxDump + 1);
    if (data.size() > maxDump)
        return false;
    // The dump of a board without such parameters holds no record, and changes nothing.
    if (data.isEmpty())
        return file.error() == QFileDevice::NoError;
    DataStream ds;
    ds.loadBegin();
    // An ordinary dump never changes the hidden set.
    if (!hsetFile(file))
        ds.streamFlags |= DataStream::dsHset;
    // A dump holds one record per parameter of group 1, and no more parameters than that
    // are ever held.
    ds.recordsLeft = CfgParHost::maxHeld;
    ds.loadFrom(reinterpret_cast<unsigned char *>(data.data()), data.size(), data.size());
    return !ds.error();
}

bool DevCom2::writeFile(QFileDevice &file)
{
    bool failed = file.write(fileHeader, sizeof fileHeader) != qint64(sizeof fileHeader);
    DataStream ds;
    ds.storeBegin(groupStart[0]);
    if (hsetFile(file))
        ds.streamFlags |= DataStream::dsHset;
    unsigned char chunk[fileChunk];
    do {
        const int n = ds.storeTo(chunk, fileChunk);
        if (file.write(reinterpret_cast<const char *>(chunk), n) != n || ds.error())
            failed = true;
    } while (ds.curPar || ds.buffFill > 0);
    return failed;
}

// Makes no dump: the text is fixed, and the call serves to open the setup dialog and then call
// showAll on the tabs, also when the dialog was cancelled.
void DevCom2::hexDump(QString &text)
{
    text = "not applied";
    changeMachineSetup();
    for (DevTab *tab : qAsConst(tabs))
        tab->showAll();
}

bool DevCom2::devRead(QProgressBar *bar)
{
    if (bar)
        bar->setMaximum(0);
    BoardIo *io = ModelWindow::link();
    if (!io)
        return true;
    // Another board's block is not offered to this one.
    for (quint16 &w : machineSetup)
        w = 0xFFFF;
    unsigned char setup[2 * setupWords];
    if (io->readMachineSetup(setup, sizeof setup)) {
        for (int i = 0; i < setupWords; ++i)
            machineSetup[i] = LittleEndian::readU16(setup + 2 * i);
    }

    QSet<CfgPar *> described;
    bool err = false;
    int listed[4];
    for (int group = 0; group < 4; ++group)
        listed[group] = CfgPar::host[group].parCount;
    QSet<CfgPar *> retiredBefore;
    for (CfgPar *par = CfgParHost::retired.firstPar; par; par = par->next)
        retiredBefore.insert(par);
    // A read that stops has not heard the whole description: what it has not reached yet
    // may still be there, so the interface stays as it was. Nor does a description too
    // large to hold leave anything behind.
    if (!readDescription(io, &described, &err)) {
        undoListing(listed, retiredBefore);
        return true;
    }
    // What this board did not describe is neither shown, nor written, nor saved.
    dropUndescribed(described);

    if (!container) {
        qDebug("no container");
        return true;
    }
    // A later read finds most parameters with their editors; only new ones get one.
    for (CfgPar *par = CfgPar::host[1].firstPar; par; par = par->next) {
        if (editors.contains(par))
            continue;
        if (Par *editor = createEditor(par)) {
            editors.insert(par, editor);
            devTab(par->uid)->addWidget(editor);
        }
    }
    for (DevTab *tab : qAsConst(tabs)) {
        tab->addStretch();
        connect(tab, &DevTab::slectedArea, this, &DevCom2::setAreaWidget,
                Qt::UniqueConnection);
    }
    fillTabColumn();
    polishWhenShown();
    return err;
}

bool DevCom2::readDescription(BoardIo *io, QSet<CfgPar *> *described, bool *err)
{
    DataStream ds;
    ds.named = described;
    unsigned char block[BoardIo::maxDynBlock];
    for (unsigned int start : groupStart) {
        ds.loadBegin();
        ds.streamFlags |= DataStream::dsSerialize;
        unsigned int req = start;
        for (int blocks = 0;; ++blocks) {
            if (blocks == maxBlocksPerGroup)
                return false;
            unsigned char count = 0;
            unsigned char flags = 0;
            unsigned char limit = 0;
            if (!io->readDynCfg(block, req, &count, &flags, &limit))
                return false;
            req = 0;
            if (flags & blockError)
                *err = true;
            ds.loadFrom(block, qMin(int(count), int(sizeof block)), limit);
            if (ds.error())
                return false;
            ModelWindow::letEventsRun();
            if (flags & lastBlock)
                break;
        }
    }
    return true;
}

void DevCom2::dropUndescribed(const QSet<CfgPar *> &described)
{
    // An area left open by an earlier read is closed, so one click opens a tab again,
    // and an area about to go is no longer in the view.
    if (activeButton)
        activeButton->setChecked(false);
    activeButton = nullptr;

    for (int group = 1; group < 4; ++group) {
        CfgParHost &list = CfgPar::host[group];
        for (CfgPar *par = list.firstPar; par;) {
            CfgPar *next = par->next;
            if (!described.contains(par)) {
                list.removePar(par);
                CfgParHost::retired.addPar(par);
                if (Par *editor = editors.take(par))
                    ModelWindow::discard(editor);
            }
            par = next;
        }
    }
    for (auto it = tabs.begin(); it != tabs.end();) {
        DevTab *tab = it.value();
        if (!tab->content->findChildren<Par *>().isEmpty()) {
            ++it;
            continue;
        }
        ModelWindow::discard(tab->button);
        ModelWindow::discard(tab->content);
        tab->deleteLater();
        it = tabs.erase(it);
    }
}

void DevCom2::undoListing(const int (&listed)[4], const QSet<CfgPar *> &retiredBefore)
{
    for (int group = 0; group < 4; ++group) {
        CfgParHost &list = CfgPar::host[group];
        CfgPar *par = list.firstPar;
        for (int i = 0; i < listed[group] && par; ++i)
            par = par->next;
        // The read only appended.
        while (par) {
            CfgPar *next = par->next;
            list.removePar(par);
            if (retiredBefore.contains(par))
                CfgParHost::retired.addPar(par);
            else
                delete par;
            par = next;
        }
    }
}

Par *DevCom2::createEditor(CfgPar *par)
{
    const unsigned int uid = par->uid;
    // Without an editor for 32-bit masks such a parameter takes no area.
    if (!Edition::mask32Editor && CfgPar::typeCode(uid) == CfgPar::typeM32) {
        qDebug("Cannot visualize %lx", static_cast<unsigned long>(uid));
        return nullptr;
    }
    QWidget *area = devTab(uid)->content;
    switch (CfgPar::typeCode(uid)) {
    case CfgPar::typeU16:
        return new ParU16(area, static_cast<CfgParN<unsigned short, 0x2000000> *>(par));
    case CfgPar::typeM16:
        return new ParM16(area, static_cast<CfgParM<unsigned short, 0x5000000> *>(par));
    case CfgPar::typeM32:
        // Not even named in a program without the editor.
        if constexpr (Edition::mask32Editor)
            return new ParM32(area, static_cast<CfgParM<unsigned long, 0x6000000> *>(par));
        return nullptr;
    case CfgPar::typeString:
        // The editor masks the WiFi password and the server write key itself.
        return new ParStr(area, static_cast<CfgParStr *>(par));
    case CfgPar::typeU16Array:
        return new ParU16A16(
            area, static_cast<CfgParValArr<unsigned short, 16, 0x8000000> *>(par));
    case CfgPar::typeBgr:
        return new ParBgr(area, static_cast<CfgParArr<unsigned short, 3, 0x9000000> *>(par));
    case CfgPar::typeColour:
        return new ParCol(area, static_cast<CfgParM<unsigned short, 0xA000000> *>(par));
    case CfgPar::typeViewText:
        return new ParViewText16(area,
                                 static_cast<CfgParArr<CtViewText, 16, 0xB000000> *>(par));
    default:
        return nullptr;
    }
}

void DevCom2::fillTabColumn()
{
    // Deleting a layout item leaves its widget alive, so the buttons can be added again below in
    // the order of tabs, with the stretch last.
    while (QLayoutItem *entry = tabColumn->takeAt(0))
        delete entry;
    for (DevTab *tab : qAsConst(tabs))
        tabColumn->addWidget(tab->button);
    tabColumn->addStretch();
}

void DevCom2::devWrite(QProgressBar *bar)
{
    if (bar)
        bar->setMaximum(0);
    DataStream ds;
    ds.storeBegin(groupStart[0]);
    unsigned char chunk[writeChunk];
    unsigned char seq = 1;
    do {
        const int n = ds.storeTo(chunk, writeChunk);
        // Asked for each chunk, as the board may have gone meanwhile.
        if (BoardIo *io = ModelWindow::link())
            io->writeDynCfg(chunk, n, seq, ds.chunkComplete);
        ModelWindow::letEventsRun();
        seq = 2;
    } while (ds.curPar || ds.buffFill > 0);
}

void DevCom2::devWriteText(QProgressBar *, int)
{
}

void DevCom2::createInterface(QWidget *parent)
{
    container = parent;
    auto *row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    tabColumn = new QVBoxLayout;
    row->addLayout(tabColumn);
    areaView = new QScrollArea(container);
    areaView->setWidgetResizable(true);
    row->addWidget(areaView);
    areaView->hide();
}

DevTab *DevCom2::devTab(unsigned int uid)
{
    const unsigned int key = uid & CfgPar::areaMask;
    if (DevTab *tab = tabs.value(key))
        return tab;
    const unsigned n = instance(uid);
    QString full;
    QString shortName;
    switch (areaKind(uid)) {
    case coinArea:
        full = tr("Coin validator");
        if (n != 2)
            full += QString(" %1").arg(n);
        shortName = tr("C");
        break;
    case noteArea:
        full = tr("Banknote validator");
        if (n != 40)
            full += QString(" %1").arg(n);
        shortName = tr("B");
        break;
    case hopperArea:
        full = tr("Hopper ");
        if (n == 3) {
            full += tr("Token / Primary");
            shortName = tr("H1");
        } else if (n == 4) {
            full += tr("Change / Secondary");
            shortName = tr("H2");
        } else {
            full += QString::number(n);
            shortName = tr("H") + QString::number(n);
        }
        break;
    case viewArea:
        if (n == 1) {
            full = tr("View Startup");
            shortName = tr("VSt");
        } else if (n >= 2 && n <= 5) {
            full = tr("View Idle %1").arg(n - 1);
            shortName = tr("VI%1").arg(n - 1);
        } else if (n == 6) {
            full = tr("View Alert");
            shortName = tr("VAl");
        } else if (n == 7) {
            full = tr("View Limited");
            shortName = tr("VLm");
        } else if (n == 8) {
            full = tr("View System");
            shortName = tr("VSy");
        } else if (n == 9) {
            full = tr("View Credit");
            shortName = tr("VCr");
        } else if (n == 10) {
            full = tr("View Card");
            shortName = tr("VCd");
        } else {
            full = tr("View ID %1").arg(n);
            shortName = tr("V%1").arg(n);
        }
        break;
    case wifiArea:
        full = tr("WiFi module");
        shortName = tr("WF");
        break;
    case controllerArea:
        if (n == 1) {
            full = tr("System controller");
            shortName = tr("Cnt");
        } else if (n == 2) {
            full = tr("Fiscal");
            shortName = tr("Fis");
        } else if (n == 3) {
            full = tr("Buttons");
            shortName = tr("But");
        } else if (n == 4) {
            full = tr("POS terminal");
            shortName = tr("Pos");
        } else {
            full = tr("Device ID %1").arg(n);
            shortName = tr("D%1").arg(n);
        }
        break;
    default:
        full = tr("Unknown ID %1").arg(n);
        shortName = tr("U%1").arg(n);
        break;
    }
    auto *tab = new DevTab(full, shortName, container);
    tabs.insert(key, tab);
    return tab;
}

// Handles opening and closing alike. With A open and B clicked, unchecking A runs a nested call
// that takes A's area out, hides the view and clears activeButton; the outer call then shows the
// view again with B's area. When A itself is clicked it is already unchecked, so only the closing
// half runs.
void DevCom2::setAreaWidget(QWidget *area, QPushButton *button)
{
    if (!areaView || !button)
        return;
    // Unchecking the open tab re-enters here for it first and closes its area.
    if (activeButton)
        activeButton->setChecked(false);
    // takeWidget must come before setWidget, which would delete the area still in the view.
    if (QWidget *shown = areaView->takeWidget()) {
        // Taken out, the area would be nobody's child; it stays the container's.
        shown->setParent(container);
        shown->hide();
    }
    if (!button->isChecked()) {
        activeButton = nullptr;
        areaView->hide();
        for (DevTab *tab : qAsConst(tabs))
            tab->setShort(false);
        return;
    }
    activeButton = button;
    if (areaView->isHidden()) {
        areaView->show();
        for (DevTab *tab : qAsConst(tabs))
            tab->setShort(true);
    }
    areaView->setWidget(area);
}

QString DevCom2::label(unsigned int id)
{
    const unsigned k = areaKind(id);
    const unsigned n = instance(id);
    const unsigned p = item(id);
    const char *text = nullptr;
    switch (k) {
    case coinArea:
    case noteArea:
    case hopperArea:
        if (Edition::validatorProtection && p == CfgPar::hsetBit)
            text = QT_TR_NOOP("Protection");
        else if (k == coinArea)
            text = pick(coinValidator, p);
        else if (k == noteArea)
            text = pick(noteValidator, p);
        else
            text = pick(hopper, p);
        break;
    case viewArea:
        if (n == 1)
            text = pick(viewStartup, p);
        else if (n >= 2 && n <= 7)
            text = p == CfgPar::hsetBit ? QT_TR_NOOP("Producer string") : pick(viewIdle, p);
        else if (n == 9)
            text = pick(viewCredit, p);
        else if (n == 10)
            text = pick(viewCard, p);
        break;
    case wifiArea:
        text = pick(wifi, p);
        break;
    case controllerArea:
        if (n == 1)
            text = pick(controller, p);
        else if (n == 2)
            text = pick(fiscal, p);
        else if (n == 3)
            text = pick(buttons, p);
        break;
    default:
        break;
    }
    if (text)
        return tr(text);
    return tr("Parameter %1").arg(id, 0, 16);
}

QVariant DevCom2::parHelper(const QString &key, unsigned int id)
{
    const unsigned int s = id & kindAndItem;
    switch (s) {
    case coinOptions:
    case noteOptions:
        if (key == QLatin1String("MaskOrder"))
            return 1;
        if (key == QLatin1String("MaskNames"))
            return QStringList{tr("Use the values from validator")};
        break;
    case coinsDisabled:
    case coinsDisabledAlternative:
    case notesDisabled:
    case notesDisabledAlternative:
        if (key == QLatin1String("MaskNames")) {
            const unsigned long table =
                (areaKind(s) == coinArea ? coinValues : noteValues) | (id & 0xFF000);
            using Values = CfgParValArr<unsigned short, 16, 0x8000000>;
            if (auto *values = static_cast<Values *>(CfgPar::host[3].findItem(table))) {
                QStringList names;
                for (unsigned short v : values->vals)
                    names << QString::number(v);
                return names;
            }
        }
        break;
    case coinProtection:
    case noteProtection:
    case hopperProtection:
        if (Edition::validatorProtection && key == QLatin1String("MaskOrder"))
            return 3;
        break;
    case hopperOptions:
        if (key == QLatin1String("MaskOrder"))
            return 1;
        if (key == QLatin1String("MaskNames"))
            return QStringList{tr("Operate with tokens (fiscalized, disable machine if empty)")};
        break;
    case viewBackground:
        if (key == QLatin1String("BgrModes"))
            return 3;
        break;
    case wifiOptions:
        if (key == QLatin1String("MaskOrder"))
            return 1;
        if (key == QLatin1String("MaskNames"))
            return QStringList{
                tr("Delay after big data (woraround for NV10 and Evolution hopper)")};
        break;
    default:
        break;
    }

    const bool order = key == QLatin1String("MaskOrder");
    const bool names = key == QLatin1String("MaskNames");
    const bool bits = key == QLatin1String("MaskBits");
    switch (id & areaAndItem) {
    case controllerOptions:
        if (order)
            return 1;
        if (names)
            return QStringList{tr("Variable cost for quantity"), tr("Alternative currency set")};
        break;
    case controllerLanguage:
        if (order)
            return 2;
        if (names)
            return QStringList{"BG", "EN"};
        if (bits)
            return QByteArray("BGEN");
        break;
    case controllerCurrency:
        if (order)
            return 2;
        if (names)
            return QStringList{"uu", "LV", "EU"};
        if (bits)
            return QByteArray("uuLVEU");
        break;
    case fiscalChannel:
        if (order)
            return 0;
        if (names)
            return QStringList{"Ch 1", "Ch 4", "Ch 5", "Ch 6"};
        if (bits)
            return QByteArray("\x06\x01\x05\x04", 4);
        break;
    case buttonsClosed:
        if (order)
            return 0;
        if (names)
            return QStringList{"Bt. +", "Bt. -"};
        if (bits)
            return QByteArray("\x08\x09", 2);
        break;
    default:
        break;
    }
    return QVariant();
}

QString DevCom2::help(unsigned int)
{
    return "unused";
}

void DevCom2::saveHelp()
{
}

// id is a uid carried in an int, and the second argument is not used. Unlike devWrite it asks for
// the link once and lets no events run between chunks.
void DevCom2::memoryChange(int id, int)
{
    BoardIo *io = ModelWindow::link();
    DataStream ds;
    // A uid of group 2 or 3 is negative as an int; the cast to quint32 keeps the sign from
    // spreading if the value is widened.
    ds.storeBegin(static_cast<quint32>(id));
    unsigned char chunk[writeChunk];
    unsigned char seq = 1;
    do {
        const int n = ds.storeTo(chunk, writeChunk);
        if (io)
            io->writeDynCfg(chunk, n, seq, ds.chunkComplete);
        seq = 2;
    } while (ds.curPar || ds.buffFill > 0);
}

void DevCom2::clearNvm()
{
    for (CfgPar *par = CfgPar::host[2].firstPar; par; par = par->next) {
        qDebug("clearing %lx", par->uid);
        if (CfgPar::typeCode(par->uid) == CfgPar::typeM32) {
            *static_cast<CfgParM<unsigned long, 0x6000000> *>(par) = 0;
            memoryChange(int(par->uid), 0);
        } else {
            qDebug("Cannot clear %lx", par->uid);
        }
    }
}

void DevCom2::relayTest(quint16)
{
}

void DevCom2::changeMachineSetup()
{
    int last = 0;
    for (int i = 1; i < setupWords; ++i) {
        if (machineSetup[i] != 0 && machineSetup[i] != 0xFFFF)
            last = i;
    }
    unsigned char bytes[2 * setupWords];
    packWords(machineSetup, bytes, setupWords);
    QStringList pairs;
    for (int i = 0; i < 2 * (last + 1); ++i)
        pairs << QString("%1").arg(bytes[i], 2, 16, QChar('0'));
    const quint64 asked = ModelWindow::session();
    const QString answer = QInputDialog::getText(container, tr("Machine setup"),
                                                 tr("Setup keyword"), QLineEdit::Normal,
                                                 pairs.join(' '));
    if (answer.isEmpty())
        return;
    // The block shown was the board's that was connected when the prompt opened.
    if (!ModelWindow::stillFor(asked, container,
                               tr("The device connected changed while the prompt was open, "
                                  "so no machine setup was written.")))
        return;
    const QByteArray decoded = QByteArray::fromHex(answer.toUtf8());
    // OK on the bytes offered changes nothing: the words not shown are 0 or erased, and
    // writing them erased would change a board that nobody meant to change.
    if (decoded == QByteArray(reinterpret_cast<const char *>(bytes), 2 * (last + 1)))
        return;
    const int words = qMin(decoded.size() / 2, setupWords);
    for (int i = 0; i < words; ++i)
        machineSetup[i] = LittleEndian::readU16(decoded.constData() + 2 * i);
    if (decoded.size() < 2 * setupWords) {
        for (int i = words; i < setupWords; ++i)
            machineSetup[i] = 0xFFFF;
    }
    packWords(machineSetup, bytes, setupWords);
    ModelWindow::Acting write(asked, ModelWindow::Use::Command);
    if (BoardIo *io = ModelWindow::link())
        io->writeMachineSetup(bytes, sizeof bytes);
}
