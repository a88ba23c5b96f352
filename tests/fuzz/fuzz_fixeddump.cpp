// Loads the input as the dump file of one fixed-layout family, as Load does: readFile,
// then the editors show the image (reporting on). What the format promises:
// - a file shorter than the image is refused, and the bytes read stay in the image;
// - the system flag, in the families that keep one, is memory's whatever the file;
// - a file that loads and is saved again gives back its image, except that flag and
//   the reserved word, which a save writes as zero;
// - the same image with its marker and checksum stamped always loads;
// - the image as the editors left it saves into a file that loads again, and showing it
//   once more changes nothing;
// - nothing past the image changes while the editors show it.
// Showing all editors costs far more than loading, so each input shows one run of
// editors: the one a byte behind the image picks (a loaded file ignores such bytes), or
// without one the one its image's hash picks.
// VQ_FUZZ_FAMILY picks the family.
#include "fuzzapp.h"
#include "fuzzsupport.h"

#include "devvqcontroler1_1.h"
#include "devvqcontroler2_0.h"
#include "devvqcontroler3_0.h"
#include "devvqcontrolerrobo1_0.h"
#include "devvqexchange1_0.h"
#include "par.h"

#include <QFile>
#include <QHash>
#include <QWidget>

#include <cstring>

namespace {

constexpr int imageSize = DevVqFixed::imageSize;
constexpr int bufferSize = DevVqFixed::bufferSize;
constexpr int editorRun = 8;

// Bit 15 of the marker word is the board's system flag; its bit in the checksum word
// lies 8 bytes further on.
constexpr int flagByte = 0x1FF5;
constexpr int flagChecksumByte = flagByte + 8;

struct Family
{
    DevVqFixed *(*make)();
    bool systemFlag;  // a loaded file keeps the flag that memory holds
    int reserved;     // the qword a save writes as zero, -1 for none within the image
    int checksum;     // the checksum qword that covers it
};

template<typename Model>
DevVqFixed *make()
{
    return new Model(nullptr);
}

const Family families[] = {
    {make<DevVqControler1_1>, true, -1, -1},
    {make<DevVqControler2_0>, false, -1, -1},
    {make<DevVqControler3_0>, true, -1, -1},
    {make<DevVqControlerRobo1_0>, false, -1, -1},
    {make<DevVqExchange1_0>, false, 0x1FD8, 0x1FD0},
};
const Family &family = families[VQ_FUZZ_FAMILY];

DevVqFixed *model = nullptr;
QList<Par *> editors;
QByteArray baseline;  // the whole buffer once the interface is built

QByteArray image()
{
    return QByteArray(reinterpret_cast<const char *>(model->cfgImage), imageSize);
}

QByteArray tail()
{
    return QByteArray(reinterpret_cast<const char *>(model->cfgImage) + imageSize,
                      bufferSize - imageSize);
}

bool load(const QByteArray &bytes)
{
    QFile file(fuzz::writeFile("dump.bin", bytes));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return model->readFile(file);
}

QByteArray save()
{
    const QString path = fuzz::writeFile("saved.bin", QByteArray());
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(model->writeFile(file));
    }
    const QByteArray bytes = fuzz::readFile(path);
    FUZZ_CHECK(bytes.size() == imageSize);
    return bytes;
}

// The bytes with the system flag that memory holds.
QByteArray withFlag(QByteArray bytes, unsigned int flagInMemory)
{
    if (family.systemFlag && bytes.size() > flagByte)
        bytes[flagByte] = char((bytes.at(flagByte) & 0x7F) | flagInMemory << 7);
    return bytes;
}

// A loaded file saved again: its own image, with the system flag that memory held and
// the reserved word written as zero (a save always writes it so).
void checkRoundTrip(const QByteArray &file, unsigned int flagInMemory)
{
    const QByteArray read = file.left(imageSize);
    QByteArray expected = withFlag(read, flagInMemory);
    if (family.systemFlag) {
        FUZZ_CHECK(model->getFlags() == flagInMemory);
        const char moved = char((read.at(flagByte) ^ expected.at(flagByte)) & 0x80);
        expected[flagChecksumByte] = char(expected.at(flagChecksumByte) ^ moved);
    }
    if (family.reserved >= 0) {
        // The checksum changes by what the zeros take away.
        for (int i = 0; i < 8; ++i) {
            const char word = expected.at(family.reserved + i);
            expected[family.reserved + i] = 0;
            expected[family.checksum + i] = char(expected.at(family.checksum + i) ^ word);
        }
    }
    FUZZ_CHECK(save() == expected);
}

// Loads bytes into the model as it was before; true when the file was taken.
bool loadAndCheck(const QByteArray &bytes, unsigned int flagInMemory)
{
    std::memcpy(model->cfgImage, baseline.constData(), size_t(bufferSize));
    if (family.systemFlag)
        model->setFlags(flagInMemory);
    const bool ok = load(bytes);
    if (bytes.size() < imageSize)
        FUZZ_CHECK(!ok);
    if (ok) {
        checkRoundTrip(bytes, flagInMemory);
    } else {
        // What was read stays in the image, but for the system flag, which is the board's.
        const QByteArray kept = withFlag(bytes.left(imageSize), flagInMemory);
        FUZZ_CHECK(std::memcmp(model->cfgImage, kept.constData(), size_t(kept.size())) == 0);
        if (family.systemFlag)
            FUZZ_CHECK(model->getFlags() == flagInMemory);
    }
    return ok;
}

void show(const QList<Par *> &run)
{
    const QByteArray after = tail();
    fuzz::syncAll(run);
    FUZZ_CHECK(tail() == after);
}

// What the editors left saves into a file that loads again and stays as it is. An image
// the editors left alone would only repeat itself.
void showAndCheck(const QList<Par *> &run)
{
    const QByteArray loaded = image();
    show(run);
    if (image() == loaded)
        return;
    const QByteArray shown = save();
    FUZZ_CHECK(load(shown));
    show(run);
    FUZZ_CHECK(save() == shown);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startApplication();
    model = family.make();
    DeviceCfg::current = model;
    auto *container = new QWidget;
    model->createInterface(container);
    editors = fuzz::editorsOf(container);
    FUZZ_CHECK(!editors.isEmpty());
    baseline = QByteArray(reinterpret_cast<const char *>(model->cfgImage), bufferSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const uint pick = bytes.size() > imageSize ? quint8(bytes.at(imageSize))
                                               : qHash(bytes.left(imageSize));
    const unsigned int flag = pick >> 7 & 1;
    if (!loadAndCheck(bytes, flag)) {
        if (bytes.size() < imageSize)
            return 0;
        // The same image stamped as a save stamps it is always taken.
        model->setChecksum();
        FUZZ_CHECK(loadAndCheck(image() + bytes.mid(imageSize), flag));
    }
    const int runs = (editors.size() + editorRun - 1) / editorRun;
    showAndCheck(editors.mid(int(pick % uint(runs)) * editorRun, editorRun));
    return 0;
}
