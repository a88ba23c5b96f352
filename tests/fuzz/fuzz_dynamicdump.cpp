// Loads the input as a dynamic-device dump file into the parameters a board described,
// under an ordinary name or under one with "_hset_" (the input's hash picks), as Load
// does: readFile, then every editor shows its parameter (reporting on). What the format
// promises:
// - a file without the header, or with nothing after it, is refused;
// - under an ordinary name the hidden set keeps its values;
// - what loaded saves into a file that loads again and saves the same;
// - after the editors showed it, the same holds and showing it again changes nothing.
#include "fuzzapp.h"
#include "fuzzdescription.h"
#include "fuzzlink.h"
#include "fuzzsupport.h"

#include "devcom2.h"
#include "maindialog.h"
#include "par.h"

#include <QFile>
#include <QHash>
#include <QWidget>

namespace {

FuzzLink *link = nullptr;
DevCom2 *model = nullptr;
QList<Par *> editors;
QByteArray described;   // every group-1 value as the board described it
QByteArray hiddenSet;   // the hidden set's values alone

bool load(const QByteArray &bytes, const QString &name)
{
    QFile file(fuzz::writeFile(name, bytes));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return model->readFile(file);
}

QByteArray save(const QString &name)
{
    const QString path = fuzz::writeFile(name, QByteArray());
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(!model->writeFile(file));
    }
    return fuzz::readFile(path);
}

// Saved, loaded with every record applied and saved again: the same file.
QByteArray checkSavedLoads()
{
    const QByteArray saved = save("saved.bin");
    FUZZ_CHECK(saved.startsWith(QByteArray(DevCom2::fileHeader, sizeof DevCom2::fileHeader)));
    if (saved.size() > int(sizeof DevCom2::fileHeader)) {
        FUZZ_CHECK(load(saved, "saved_hset_.bin"));
        FUZZ_CHECK(save("saved.bin") == saved);
    }
    return saved;
}

void loadAndCheck(const QByteArray &bytes, const QString &name)
{
    FUZZ_CHECK(load(described, "described_hset_.bin"));
    const bool ok = load(bytes, name);
    if (!bytes.startsWith(QByteArray(DevCom2::fileHeader, sizeof DevCom2::fileHeader))
        || bytes.size() <= int(sizeof DevCom2::fileHeader))
        FUZZ_CHECK(!ok);
    if (!name.contains("_hset_"))
        FUZZ_CHECK(save("hidden_hset_.bin") == hiddenSet);
    if (!ok)
        return;
    const QByteArray loaded = checkSavedLoads();
    fuzz::syncAll(editors);
    link->dynWrites.clear();
    // Values the editors left alone would only repeat themselves.
    const QByteArray shown = save("shown.bin");
    if (shown == loaded)
        return;
    checkSavedLoads();
    fuzz::syncAll(editors);
    link->dynWrites.clear();
    FUZZ_CHECK(save("shown.bin") == shown);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    link = new FuzzLink;
    MainDialog *window = fuzz::startWindow(link);
    model = new DevCom2(window);
    DeviceCfg::current = model;
    auto *container = new QWidget;
    model->createInterface(container);
    link->setup = QByteArray(32, char(0xFF));
    for (int group = 1; group <= 3; ++group)
        link->blocks += fuzz::blocksOf(fuzz::description(group), DevIo::maxPayload);
    FUZZ_CHECK(!model->devRead(nullptr));
    editors = fuzz::editorsOf(container);
    FUZZ_CHECK(!editors.isEmpty());
    described = save("described.bin");
    hiddenSet = save("described_hset_.bin");
    FUZZ_CHECK(hiddenSet.size() > int(sizeof DevCom2::fileHeader));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    loadAndCheck(bytes, qHash(bytes) & 1 ? "dump_hset_.bin" : "dump.bin");
    FUZZ_CHECK(Par::disableUpdates == 0);
    return 0;
}
