#include "devvqfixed.h"

#include "boardio.h"
#include "modelwindow.h"
#include "par.h"
#include "parbackground.h"
#include "parbitmask.h"
#include "parcolor2.h"
#include "parslider2.h"
#include "parslider2s.h"
#include "partext.h"
#include "progresspacer.h"
#include "textslot.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int frame = BoardIo::maxPayload;
// Bits 0 to 14 of a FlagWord marker hold the format value; bit 15 is the system flag and has to
// survive each change of the others.
constexpr quint16 markerBits = 0x7FFF;

using Kind = FixedTable::Row::Kind;

} // namespace

// The layout is copied, but its help file names are plain pointers, so those strings must outlive
// the object. The image starts as 0xFF and the buffer behind it as zero.
DevVqFixed::DevVqFixed(QObject *parent, const Layout &layout)
    : DeviceCfg(parent)
    , cfgImage(new unsigned char[bufferSize])
    , nvmImage(new unsigned char[nvmSize])
    , layout(layout)
{
    std::memset(cfgImage, 0xFF, imageSize);
    std::memset(cfgImage + imageSize, 0, bufferSize - imageSize);
    std::memset(nvmImage, 0xFF, nvmSize);
    std::copy(layout.triple, layout.triple + 3, ver);
}

DevVqFixed::~DevVqFixed()
{
    delete[] cfgImage;
    delete[] nvmImage;
}

// Low byte first: bytes 0x34, 0x12 give 0x1234. The editors reach the same bytes through u16() in
// host order, so both agree on a little-endian host.
quint16 DevVqFixed::word(int offset) const
{
    return quint16(cfgImage[offset] | cfgImage[offset + 1] << 8);
}

void DevVqFixed::setWord(int offset, quint16 value)
{
    cfgImage[offset] = value & 0xFF;
    cfgImage[offset + 1] = value >> 8;
}

quint64 DevVqFixed::qword(int offset) const
{
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | cfgImage[offset + i];
    return value;
}

void DevVqFixed::setQword(int offset, quint64 value)
{
    for (int i = 0; i < 8; ++i, value >>= 8)
        cfgImage[offset + i] = value & 0xFF;
}

unsigned char *DevVqFixed::textBase()
{
    return cfgImage;
}

// Must run before the XOR is taken: the checksum field has to be zero while summing, or its old
// value would enter the new sum. In a FlagWord only the low 15 bits become 1, so 0xFFFF turns into
// 0x8001 and the system flag stays.
void DevVqFixed::stampHeader()
{
    if (layout.marker == Layout::Marker::FlagWord)
        setWord(layout.markerOffset, (word(layout.markerOffset) & ~markerBits) | 1);
    else
        setQword(layout.markerOffset, 1);
    setQword(layout.checksumOffset, 0);
    if (layout.zeroedOffset >= 0)
        setQword(layout.zeroedOffset, 0);
}

// XORs the 1024 little-endian quadwords of the image; the buffer beyond imageSize does not count.
quint64 DevVqFixed::imageXor() const
{
    quint64 sum = 0;
    for (int offset = 0; offset < imageSize; offset += 8)
        sum ^= qword(offset);
    return sum;
}

// Storing the XOR of everything else in the zeroed field makes the whole image XOR to 0, which is
// what checkChecksum() expects. The field cancels out only if it starts on a multiple of 8.
void DevVqFixed::setChecksum()
{
    stampHeader();
    setQword(layout.checksumOffset, imageXor());
}

bool DevVqFixed::markerValid() const
{
    if (layout.marker == Layout::Marker::FlagWord)
        return (word(layout.markerOffset) & markerBits) == 1;
    return qword(layout.markerOffset) == 1;
}

bool DevVqFixed::checkChecksum() const
{
    // With the checksum beyond the image a file does not carry it, so the marker alone decides.
    return markerValid() && (!layout.checksumInFile || imageXor() == 0);
}

bool DevVqFixed::writeFile(QFileDevice &file)
{
    setChecksum();
    return file.write(reinterpret_cast<const char *>(cfgImage), imageSize) == imageSize;
}

bool DevVqFixed::readFile(QFile &file)
{
    // Saved before the read below overwrites the marker word; either 0x8000 or 0.
    const quint16 flagBefore = layout.marker == Layout::Marker::FlagWord
                                   ? word(layout.markerOffset) & ~markerBits
                                   : 0;
    qint64 total = 0;
    while (total < imageSize) {
        const qint64 n = file.read(reinterpret_cast<char *>(cfgImage) + total,
                                   imageSize - total);
        // A read may deliver less than asked, so the loop goes on until the image is full; 0 is
        // the end of the file and a negative value an error.
        if (n <= 0)
            break;
        total += n;
    }
    const bool ok = total == imageSize && checkChecksum();
    // The flag is the board's, taken from no file, also from none that is refused.
    if (layout.systemFlag)
        setWord(layout.markerOffset, (word(layout.markerOffset) & markerBits) | flagBefore);
    return ok;
}

// Stores the checksum first, so the dump matches what writeFile() would save. Each byte takes six
// characters, as in "0xff, ", which gives the reserved size; every 32nd separator is a newline.
void DevVqFixed::hexDump(QString &text)
{
    setChecksum();
    text.reserve(text.size() + imageSize * 6);
    for (int i = 0; i < imageSize; ++i) {
        text += QString("0x%1,%2")
                    .arg(cfgImage[i], 2, 16, QLatin1Char('0'))
                    .arg(i % 32 == 31 ? QLatin1Char('\n') : QLatin1Char(' '));
    }
}

// The link is asked again for every transfer: a board may leave in the middle.
bool DevVqFixed::devRead(QProgressBar *bar)
{
    bool failed = false;
    bar->setMaximum(imageSize);
    ProgressPacer pace(bar);
    for (int off = 0; off < imageSize; off += frame) {
        bar->setValue(off);
        BoardIo *io = ModelWindow::link();
        failed |= !(io && io->readCfg(cfgImage + off, off, std::min(frame, imageSize - off)));
        ModelWindow::letEventsRun();
    }
    for (int off = 0; off < nvmReadSize; off += frame) {
        BoardIo *io = ModelWindow::link();
        failed |= !(io && io->readNvMem(nvmImage + off, off, std::min(frame, nvmReadSize - off)));
        ModelWindow::letEventsRun();
    }
    // Older boards may not answer for this value: it then keeps what it held, and the
    // read has not failed.
    if (layout.nvmWord >= 0) {
        unsigned char value[2];
        BoardIo *io = ModelWindow::link();
        if (io && io->readNvMem(value, layout.nvmWord, 2))
            std::memcpy(nvmImage + layout.nvmWord, value, sizeof value);
        ModelWindow::letEventsRun();
    }
    if (failed) {
        boardImage.clear();
        return true;
    }
    const QByteArray before = std::exchange(
        boardImage, QByteArray(reinterpret_cast<const char *>(cfgImage), imageSize));
    if (relayMasked)
        relayMaskReadBack(before);
    return false;
}

bool DevVqFixed::writeImage(BoardIo *io, int offset, int count)
{
    if (!io->writeCfg(cfgImage + offset, offset, count))
        return false;
    if (!boardImage.isEmpty())
        boardImage.replace(offset, count, reinterpret_cast<const char *>(cfgImage + offset), count);
    return true;
}

void DevVqFixed::relayMaskReadBack(const QByteArray &before)
{
    // A board that reads as the one tested held, but for its relay word, is that board
    // with a test mask in force: it gets the user's setting back at once. Any other board
    // never got a mask, and the one tested is not here.
    const int at = layout.relayWord;
    const bool same = before.size() == imageSize
                      && before.left(at) == boardImage.left(at)
                      && before.mid(at + 2) == boardImage.mid(at + 2);
    if (!same) {
        relayMasked = false;
        return;
    }
    setWord(at, userRelay);
    BoardIo *io = ModelWindow::link();
    if (io && writeImage(io, at, 2))
        relayMasked = false;
}

void DevVqFixed::devWrite(QProgressBar *bar)
{
    bar->setMaximum(imageSize);
    ProgressPacer pace(bar);
    for (int off = 0; off < imageSize; off += frame) {
        bar->setValue(off);
        if (BoardIo *io = ModelWindow::link())
            writeImage(io, off, std::min(frame, imageWriteSize - off));
        ModelWindow::letEventsRun();
    }
}

void DevVqFixed::devWriteText(QProgressBar *bar, int count)
{
    const int start = layout.poolReversed ? 0 : layout.poolStart;
    ProgressPacer pace(bar);
    for (int off = 0; off < count; off += frame) {
        bar->setValue(off);
        if (BoardIo *io = ModelWindow::link())
            writeImage(io, start + off, std::min(frame, count - off));
        ModelWindow::letEventsRun();
    }
}

void DevVqFixed::memoryChange(int id, int size)
{
    BoardIo *io = ModelWindow::link();
    if (!io)
        return;
    if (id & 0x8000) {
        const int offset = id & 0x7FFF;
        io->writeNvMem(nvmImage + offset, offset, size);
    } else {
        writeImage(io, id, size);
    }
}

// The image loses what the board loses: the bytes read from it, as far as their writes
// arrived. A value the layout edits beyond them (the board clears none) keeps its bytes.
void DevVqFixed::clearNvm()
{
    for (int i = 0; i < nvmReadSize; i += 4) {
        unsigned char zeros[4] = {};
        BoardIo *io = ModelWindow::link();
        if (io && io->writeNvMem(zeros, i, 4))
            std::memset(nvmImage + i, 0, 4);
    }
}

void DevVqFixed::relayTest(quint16 mask)
{
    if (layout.relayWord < 0)
        return;
    unsigned char bytes[2] = {static_cast<unsigned char>(mask & 0xFF),
                              static_cast<unsigned char>(mask >> 8)};
    BoardIo *io = ModelWindow::link();
    if (!io)
        return;
    const quint16 user = word(layout.relayWord);
    if (io->writeCfg(bytes, layout.relayWord, 2) && !relayMasked) {
        relayMasked = true;
        userRelay = user;
    }
}

void DevVqFixed::relayTestDone()
{
    if (layout.relayWord < 0)
        return;
    // A board that cannot be reached now gets the setting when it is read again.
    BoardIo *io = ModelWindow::link();
    if (io && writeImage(io, layout.relayWord, 2))
        relayMasked = false;
}

unsigned int DevVqFixed::getFlags()
{
    return layout.systemFlag ? word(layout.markerOffset) >> 15 : DeviceCfg::getFlags();
}

void DevVqFixed::setFlags(unsigned int flags)
{
    if (!layout.systemFlag) {
        DeviceCfg::setFlags(flags);
        return;
    }
    // Only bit 0 of flags counts: 1 becomes 0x8000, and higher bits are shifted out of the word by
    // the cast.
    setWord(layout.markerOffset, quint16((word(layout.markerOffset) & markerBits) | flags << 15));
    memoryChange(layout.markerOffset, 4);
}

void DevVqFixed::saveHelp()
{
    saveHelp(ModelWindow::authoringFolder + QString(layout.helpSaveFile));
}

void DevVqFixed::createInterface(QWidget *parent)
{
    // An interface built again for another board version packs only its own texts; the
    // editors of the earlier one are on their way out.
    TextSlot::texts.clear();
    if (layout.poolReversed)
        TextSlot::initRev(cfgImage + layout.poolStart, layout.poolCapacity);
    else
        TextSlot::init(cfgImage + layout.poolStart, layout.poolCapacity);

    auto *top = new QVBoxLayout(parent);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    {
        ParUpdatesBlocker quiet;
        sectionParent = parent;
        sectionTop = top;
        buildSections();
        sectionParent = nullptr;
        sectionTop = nullptr;
    }
    top->addStretch(0);
    polishWhenShown();
    // An image chosen offline is erased, but for the system flag: a dump made of it must
    // not set the flag on a board. A board's read brings the board's own.
    if (layout.marker == Layout::Marker::FlagWord)
        setWord(layout.markerOffset, word(layout.markerOffset) & markerBits);
    stampHeader();
    // The family's own texts, once authored, come back; until then the ones it shares.
    const QString authored = ModelWindow::authoringFolder + QString(layout.helpSaveFile);
    loadHelp(QFile::exists(authored) ? authored : ModelWindow::filePath(layout.helpFile));
}

QWidget *DevVqFixed::newSection(const QString &title)
{
    QWidget *contents = newTab(sectionParent, sectionTop, title);
    new QVBoxLayout(contents);
    return contents;
}

QLayout *DevVqFixed::columnOf(QWidget *section)
{
    return section->layout();
}

unsigned short *DevVqFixed::u16(int offset) const
{
    return reinterpret_cast<unsigned short *>(cfgImage + offset);
}

// The base goes along with the value's address, so both must come from the same image. Limits and
// default are cut to 16 bits: -1 arrives as 0xFFFF.
void DevVqFixed::slider(QWidget *parent, int offset, int min, int max, int def, int flags)
{
    unsigned char *base = flags & 0x8000 ? nvmImage : cfgImage;
    columnOf(parent)->addWidget(
        new ParSlider2(parent, reinterpret_cast<unsigned short *>(base + offset), base,
                       quint16(min), quint16(max), quint16(def), flags));
}

void DevVqFixed::mask(QWidget *parent, int offset, const QList<unsigned short> &bits, int def,
                      const QStringList &names, int mode)
{
    columnOf(parent)->addWidget(
        new ParBitmask(parent, u16(offset), cfgImage, bits, quint16(def), names, mode));
}

void DevVqFixed::colours(QWidget *parent, int offset0, int offset1, unsigned int col0,
                         unsigned int col1)
{
    columnOf(parent)->addWidget(new ParColor2(parent, u16(offset0),
                                              offset1 < 0 ? nullptr : u16(offset1), cfgImage,
                                              col0, col1));
}

void DevVqFixed::background(QWidget *parent, int offset, unsigned int col0, unsigned int col1)
{
    columnOf(parent)->addWidget(new ParBackground(
        parent, reinterpret_cast<ViewBgr *>(cfgImage + offset), cfgImage,
        ParBackground::Solid | ParBackground::Waves, ParBackground::Waves, col0, col1));
}

void DevVqFixed::lines(QWidget *parent, int first, const QString &firstLine, int count)
{
    for (int j = 0; j < count; ++j) {
        // Line j starts 8 * j bytes after the first, so the usual sixteen lines take 128 bytes.
        columnOf(parent)->addWidget(new ParText(
            parent, reinterpret_cast<ViewText *>(cfgImage + first + 8 * j), cfgImage,
            j == 0 ? firstLine : QString(), qRgb(255, 255, 255), 20 * j, j == 0 ? 1 : 0,
            ParText::Center));
    }
}

void DevVqFixed::text(QWidget *parent, int offset, const QString &def, bool masked)
{
    auto *editor = new ParText(parent, u16(offset), cfgImage, def);
    // Masked on screen only; the pool keeps the text as typed.
    if (masked) {
        if (auto *edit = editor->findChild<QLineEdit *>(QStringLiteral("lineEdit")))
            edit->setEchoMode(QLineEdit::Password);
    }
    columnOf(parent)->addWidget(editor);
}

// The box is a child of the section but is not put into its column; the caller does that. Its own
// layout lets it serve as the parent for the other builders.
QGroupBox *DevVqFixed::group(QWidget *section, const QString &title)
{
    auto *box = new QGroupBox(title, section);
    new QVBoxLayout(box);
    return box;
}

// bitRun(6, 8) gives 0x0100 to 0x2000. Keep count + shift within 16, as a higher bit is cut to 0.
QList<unsigned short> DevVqFixed::bitRun(int count, int shift)
{
    QList<unsigned short> bits;
    for (int n = 0; n < count; ++n)
        bits << static_cast<unsigned short>(1u << (n + shift));
    return bits;
}

void DevVqFixed::describe(Table &)
{
}

void DevVqFixed::customRow(QWidget *, const Row &, int)
{
}

quint32 DevVqFixed::features()
{
    return layoutKey();
}

QList<unsigned short> DevVqFixed::bitList(int)
{
    return {};
}

const DevVqFixed::Table &DevVqFixed::table()
{
    if (!described) {
        described = true;
        describe(rows);
        rows.finish();
    }
    return rows;
}

QString DevVqFixed::translated(const char *text) const
{
    return text ? QCoreApplication::translate(metaObject()->className(), text) : QString();
}

void DevVqFixed::buildSections()
{
    const std::vector<Row> &all = table().rows();
    const quint32 key = features();
    auto applies = [key](const Row &row) {
        return (key & row.need) == row.need && (key & row.without) == 0;
    };
    QWidget *section = nullptr;
    QList<QWidget *> wrapping;
    // A section left out takes its rows with it.
    bool skipping = false;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Row &row = all[i];
        std::size_t end = i;
        if (row.isRun()) {
            while (end < all.size() && all[end].kind != Kind::End)
                ++end;
        }
        if (row.kind == Kind::Section || row.kind == Kind::Sections)
            skipping = !applies(row);
        if (skipping || !applies(row)) {
            i = end;
            continue;
        }
        if (row.kind == Kind::Section) {
            section = newSection(translated(row.label));
            if (row.wrap)
                wrapping << section;
        } else if (row.isRun()) {
            const QString title = translated(row.label);
            for (int k = 0; k < row.count; ++k) {
                const quint32 need = k < row.recordNeeds.size() ? row.recordNeeds[k] : 0;
                if ((key & need) != need)
                    continue;
                QWidget *record = section;
                if (row.kind == Kind::Groups)
                    record = group(section, title.arg(k + 1));
                else if (row.kind == Kind::Sections)
                    section = record = newSection(title.arg(k + 1));
                for (std::size_t j = i + 1; j < end; ++j) {
                    if (applies(all[j]) && k >= all[j].firstRecord)
                        buildRow(record, all[j], k);
                }
                if (row.kind == Kind::Groups)
                    columnOf(section)->addWidget(record);
            }
            i = end;
        } else {
            buildRow(section, row, 0);
        }
    }
    // Titles longer than the window is wide in some languages wrap, so that every value
    // box and button stays in sight.
    for (QWidget *wrapped : wrapping) {
        for (QLabel *title : wrapped->findChildren<QLabel *>(QStringLiteral("label")))
            title->setWordWrap(true);
    }
}

void DevVqFixed::buildRow(QWidget *parent, const Row &row, int index)
{
    const int at = row.offset + index * row.step;
    const int at1 = row.offset1 < 0 ? -1 : row.offset1 + index * row.step;
    const int def = index < row.defaults.size() ? row.defaults[index] : row.def;
    const QList<unsigned short> bits = row.bitList < 0 ? row.bits : bitList(row.bitList);
    QStringList names;
    for (const char *name : row.names)
        names << translated(name);
    QLayout *column = columnOf(parent);
    switch (row.kind) {
    case Kind::Slider:
        slider(parent, at & 0x7FFF, row.min, row.max, def, at & 0x8000);
        break;
    case Kind::Slider8:
        column->addWidget(new ParSlider2(parent, cfgImage + at, cfgImage, quint8(row.min),
                                         quint8(row.max), quint8(def), 0));
        break;
    case Kind::SignedSlider:
        column->addWidget(new ParSlider2s(parent, reinterpret_cast<short *>(cfgImage + at),
                                          cfgImage, short(row.min), short(row.max),
                                          short(def), 0));
        break;
    case Kind::Mask:
        mask(parent, at, bits, def, names, row.mode);
        break;
    case Kind::Mask8: {
        QList<unsigned char> bytes;
        for (unsigned short bit : bits)
            bytes << static_cast<unsigned char>(bit);
        column->addWidget(new ParBitmask(parent, cfgImage + at, cfgImage, bytes,
                                         static_cast<unsigned char>(def), names, row.mode));
        break;
    }
    case Kind::Colours:
        colours(parent, at, at1, row.col0, row.col1);
        break;
    case Kind::Background:
        background(parent, at, row.col0, row.col1);
        break;
    case Kind::TimerBackground:
        column->addWidget(new ParBackground(
            parent, reinterpret_cast<ViewBgr *>(cfgImage + at), cfgImage,
            ParBackground::Solid | ParBackground::Waves | ParBackground::Timer,
            ParBackground::Timer, row.col0, row.col1));
        break;
    case Kind::Lines:
        lines(parent, at, translated(row.text), row.count);
        break;
    case Kind::Text:
        text(parent, at, translated(row.text), row.masked);
        break;
    case Kind::Custom:
        customRow(parent, row, index);
        break;
    default:
        break;
    }
}

QString DevVqFixed::label(unsigned int id)
{
    const FixedTable::Label found = table().labelOf(id);
    const QString text = translated(found.text);
    if (found.number < 0)
        return text.arg(id);
    return text.contains(QLatin1String("%1")) ? text.arg(found.number) : text;
}

QString DevVqFixed::help(unsigned int id)
{
    return DeviceCfg::help(table().helpOf(id));
}
