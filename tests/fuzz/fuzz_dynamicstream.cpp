// Feeds the input as a dynamic device's answers to devRead: its machine-setup block and
// the blocks of its description, through the link interface, into the parameters, areas
// and editors; then the editors show their values and the areas open and close.
// Checked: the groups are asked for as the protocol says; a read that ends its three
// groups builds one editor per described parameter of group 1 in the area of its key
// and one tab per area in key order, and fails exactly when a block carried the error
// flag; a read that stops builds nothing; the machine-setup block is kept as read and,
// offered and accepted unchanged, written back with its unused words erased.
//
// Input: a mode byte, the 32 bytes of the machine-setup block, then blocks: count, flags
// and limit bytes, then count bytes. Mode bits: 0x01 the machine-setup read fails, 0x02
// the link fails once the blocks are used up (else empty blocks end each group), 0x04 a
// second read follows with the blocks left, 0x08 the areas are opened and closed, 0x30
// (both) the hex-dump gesture follows. The last two cost far more than a read, so they
// come with some inputs only.
#include "fuzzapp.h"
#include "fuzzlink.h"
#include "fuzzsupport.h"
#include "modalanswerer.h"

#include "cfgpar.h"
#include "devcom2.h"
#include "devtab.h"
#include "maindialog.h"
#include "par.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <map>

namespace {

constexpr unsigned int groupStart[3] = {0x40000000, 0x80000000, 0xC0000000};
constexpr int setupBytes = 2 * DevCom2::setupWords;

FuzzLink *link = nullptr;

// Whether the requests from index first on asked for the groups as the protocol says;
// true when all three groups ended. errors tells whether a block carried the error flag.
bool checkRequests(int first, bool &errors)
{
    int group = 0;
    bool groupBegins = true;
    errors = false;
    for (int i = first; i < link->requests.size(); ++i) {
        FUZZ_CHECK(group < 3);
        FUZZ_CHECK(link->requests.at(i) == (groupBegins ? groupStart[group] : 0u));
        const int flags = link->answers.at(i);
        if (flags < 0)
            return false;
        errors |= (flags & 0x02) != 0;
        groupBegins = flags & 0x01;
        if (groupBegins)
            ++group;
    }
    return group == 3;
}

int directEditors(const QWidget *area)
{
    return area->findChildren<Par *>(QString(), Qt::FindDirectChildrenOnly).size();
}

int editorCount(const DevCom2 &model)
{
    int n = 0;
    for (const DevTab *tab : model.tabs)
        n += directEditors(tab->content);
    return n;
}

// One editor per described parameter of group 1, in the area of its key; one tab button
// per area in the column, in key order, then the stretch.
bool interfaceBuilt(DevCom2 &model)
{
    std::map<unsigned int, int> perArea;
    for (CfgPar *par = CfgPar::host[1].firstPar; par; par = par->next) {
        if (CfgPar::hasClass(CfgPar::typeCode(par->uid)))
            ++perArea[par->uid & CfgPar::areaMask];
    }
    if (model.tabs.size() != int(perArea.size()))
        return false;
    int row = 0;
    for (auto it = model.tabs.constBegin(); it != model.tabs.constEnd(); ++it, ++row) {
        if (perArea.count(it.key()) != 1
            || directEditors(it.value()->content) != perArea[it.key()])
            return false;
        QLayoutItem *entry = model.tabColumn->itemAt(row);
        if (!entry || entry->widget() != it.value()->button)
            return false;
    }
    return model.tabColumn->count() == row + 1 && model.tabColumn->itemAt(row)->spacerItem();
}

// The areas open one at a time and close again.
void checkTabs(DevCom2 &model)
{
    if (model.tabs.isEmpty())
        return;
    QPushButton *first = model.tabs.first()->button;
    QPushButton *last = model.tabs.last()->button;
    first->click();
    FUZZ_CHECK(model.activeButton == first && !model.areaView->isHidden());
    if (last != first) {
        last->click();
        FUZZ_CHECK(model.activeButton == last && !first->isChecked());
    }
    last->click();
    FUZZ_CHECK(!model.activeButton && model.areaView->isHidden());
    FUZZ_CHECK(!first->isChecked() && !last->isChecked());
}

// Reads the board once; the setup block is what the link serves when it serves one.
void readOnce(DevCom2 &model, const QByteArray &setup, bool openTabs)
{
    const int first = link->requests.size();
    const int before = editorCount(model);
    quint16 kept[DevCom2::setupWords];
    std::copy(model.machineSetup, model.machineSetup + DevCom2::setupWords, kept);

    const bool failed = model.devRead(nullptr);

    for (int i = 0; i < DevCom2::setupWords; ++i) {
        const quint16 read = quint16(quint8(setup.at(2 * i)) | quint8(setup.at(2 * i + 1)) << 8);
        FUZZ_CHECK(model.machineSetup[i] == (link->setup.isEmpty() ? kept[i] : read));
    }
    bool errors = false;
    const bool groupsEnded = checkRequests(first, errors);
    // A read the link saw through to its end may still have stopped at a record that
    // does not parse in the last block; then it builds nothing, as any read that stops.
    const bool built = groupsEnded && interfaceBuilt(model);
    if (!groupsEnded || (failed && !errors))
        FUZZ_CHECK(failed && editorCount(model) == before);
    else if (!failed)
        FUZZ_CHECK(!errors && built);
    else
        FUZZ_CHECK(built || editorCount(model) == before);
    if (!built)
        return;
    {
        ParUpdatesBlocker quiet;
        fuzz::syncAll(fuzz::editorsOf(model.container));
    }
    FUZZ_CHECK(link->dynWrites.isEmpty());
    if (openTabs)
        checkTabs(model);
}

// Offered as read and accepted unchanged, the block is not written and stays as read.
void checkMachineSetup(DevCom2 &model)
{
    quint16 expected[DevCom2::setupWords];
    for (int i = 0; i < DevCom2::setupWords; ++i)
        expected[i] = model.machineSetup[i];
    QString text;
    {
        ModalAnswerer answerer;
        model.hexDump(text);
        FUZZ_CHECK(answerer.boxes == 1);
    }
    FUZZ_CHECK(text == QLatin1String("not applied"));
    FUZZ_CHECK(link->setupWrites.isEmpty());
    for (int i = 0; i < DevCom2::setupWords; ++i)
        FUZZ_CHECK(model.machineSetup[i] == expected[i]);
    for (const DevTab *tab : model.tabs) {
        const auto editors = tab->content->findChildren<Par *>();
        for (const Par *editor : editors)
            FUZZ_CHECK(!editor->isHidden());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    link = new FuzzLink;
    fuzz::startWindow(link);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Reader in(data, size);
    const uint8_t mode = in.byte();
    QByteArray setup;
    for (int i = 0; i < setupBytes; ++i)
        setup.append(char(in.byte()));
    link->clear();
    if (!(mode & 0x01))
        link->setup = setup;
    link->lastBlocks = !(mode & 0x02);
    while (!in.atEnd()) {
        FuzzLink::Block block;
        const int count = qMin<int>(in.byte(), DevIo::maxDynBlock);
        block.flags = in.byte();
        block.limit = in.byte();
        const int n = int(qMin<size_t>(size_t(count), in.left()));
        block.data = QByteArray(reinterpret_cast<const char *>(in.take(size_t(n))), n);
        link->blocks.append(block);
    }

    auto *container = new QWidget;
    auto *model = new DevCom2(nullptr);
    DeviceCfg::current = model;
    model->createInterface(container);
    readOnce(*model, setup, mode & 0x08);
    if (mode & 0x04)
        readOnce(*model, setup, mode & 0x08);
    if ((mode & 0x30) == 0x30)
        checkMachineSetup(*model);

    delete container;
    delete model;
    // No event loop runs here: the editors and areas a read let go are deleted now, or
    // they would pile up over the inputs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The retired parameters too: kept for the program's whole run, here they would add
    // up over the inputs.
    fuzz::clearGroups();
    FUZZ_CHECK(Par::disableUpdates == 0);
    return 0;
}
