#pragma once

#include "boardio.h"
#include "devicecfg.h"
#include "fixedtable.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <qrgb.h>


class QGroupBox;
class QLayout;
class QVBoxLayout;

// What the five fixed-layout controller families share: an 8192-byte configuration
// image with a format marker and an XOR checksum, the image of the board's non-volatile
// memory, the transfers, the live write of an edit and the frame of the interface.
class DevVqFixed : public DeviceCfg
{
    Q_OBJECT

public:
    static constexpr int imageSize = 8192;
    static constexpr int bufferSize = 16384;
    static constexpr int nvmSize = 256;
    // The part of the non-volatile memory that is read from and cleared on the board.
    static constexpr int nvmReadSize = 128;
    // Image bytes 8184 to 8191 are never written to the board.
    static constexpr int imageWriteSize = 8184;

    // Where a family keeps its header, pool and relay word.
    struct Layout
    {
        enum class Marker { FlagWord, Qword };
        quint16 triple[3];      // what the model is created with
        Marker marker;
        int markerOffset;
        int checksumOffset;
        int zeroedOffset;       // a u64 cleared with the checksum, or -1
        bool checksumInFile;    // false: the checksum lies beyond the image
        // The board's system flag (bit 15 of the marker word) can be set from the service
        // menu, and a loaded file does not change it.
        bool systemFlag;
        int relayWord;          // "Relay signal invert", or -1
        // A u16 of the non-volatile memory that the layout edits beyond the bytes read
        // with the rest, read on its own; -1 for none.
        int nvmWord;
        int poolStart;          // image offset of the text pool
        int poolCapacity;
        bool poolReversed;
        // The help texts the interface is built with, while the authoring folder holds no
        // helpSaveFile, which "#save" writes there.
        const char *helpFile;
        const char *helpSaveFile;
    };

    using Row = FixedTable::Row;
    using Table = FixedTable;

    DevVqFixed(QObject *parent, const Layout &layout);
    ~DevVqFixed() override;

    unsigned char *textBase() override;
    bool readFile(QFile &file) override;
    bool writeFile(QFileDevice &file) override;
    void hexDump(QString &text) override;
    bool devRead(QProgressBar *bar) override;
    void devWrite(QProgressBar *bar) override;
    void devWriteText(QProgressBar *bar, int count) override;
    void createInterface(QWidget *parent) override;
    using DeviceCfg::saveHelp;
    void saveHelp() override;
    void memoryChange(int id, int size) override;
    void clearNvm() override;
    // The masks go to the board only: the image keeps the user's setting of the word.
    void relayTest(quint16 mask) override;
    void relayTestDone() override;
    unsigned int getFlags() override;
    void setFlags(unsigned int flags) override;
    // From the family's table.
    QString label(unsigned int id) override;
    QString help(unsigned int id) override;

    void setChecksum();
    bool checkChecksum() const;

    unsigned char *cfgImage;
    unsigned char *nvmImage;

protected:
    // Builds the family's sections inside the frame, while reporting is off; each section
    // comes from newSection(). By default, the table's rows in order.
    virtual void buildSections();
    // Writes the family's rows; called once.
    virtual void describe(Table &table);
    // Builds a Custom row's editors for the record `index` of its run.
    virtual void customRow(QWidget *parent, const Row &row, int index);
    const Table &table();
    // What the rows' conditions test; by default the layout key.
    virtual quint32 features();
    // The bits of a row's bitsFrom(list), which the board's equipment decides.
    virtual QList<unsigned short> bitList(int list);

    // A new tab of the frame with a column for the section's editors; only while
    // buildSections() runs.
    QWidget *newSection(const QString &title);

    quint16 word(int offset) const;
    void setWord(int offset, quint16 value);

    // The builders of the sections. Each adds its editor to the column of `parent`.
    static QLayout *columnOf(QWidget *section);
    unsigned short *u16(int offset) const;
    // flags & 0x8000: the value lives in the non-volatile memory image.
    void slider(QWidget *parent, int offset, int min, int max, int def, int flags = 0);
    void mask(QWidget *parent, int offset, const QList<unsigned short> &bits, int def,
              const QStringList &names = QStringList(), int mode = -1);
    // offset1 < 0: a single colour.
    void colours(QWidget *parent, int offset0, int offset1, unsigned int col0,
                 unsigned int col1);
    // A view background of solid colour or waves.
    void background(QWidget *parent, int offset, unsigned int col0,
                    unsigned int col1 = qRgb(192, 0, 192));
    // The centred lines of a view, 8 bytes each; only the first has a default text.
    void lines(QWidget *parent, int first, const QString &firstLine, int count = 16);
    void text(QWidget *parent, int offset, const QString &def, bool masked = false);
    QGroupBox *group(QWidget *section, const QString &title);

    // One bit each, from bit `shift` up.
    static QList<unsigned short> bitRun(int count, int shift = 0);

private:
    void buildRow(QWidget *parent, const Row &row, int index);
    QString translated(const char *text) const;

    void stampHeader();
    // Writes count bytes of the image at offset; true when they arrived.
    bool writeImage(BoardIo *io, int offset, int count);
    // After a read while a relay test's mask may be in force on the board that held
    // before.
    void relayMaskReadBack(const QByteArray &before);
    quint64 imageXor() const;
    quint64 qword(int offset) const;
    void setQword(int offset, quint64 value);
    bool markerValid() const;

    const Layout layout;
    QWidget *sectionParent = nullptr;
    QVBoxLayout *sectionTop = nullptr;
    // What the board read last holds in its configuration memory, as its read and the
    // writes since that arrived tell; empty without one.
    QByteArray boardImage;
    // A relay test's mask reached the board and the user's setting of the word, userRelay
    // (which the image keeps), has not been written back yet.
    bool relayMasked = false;
    quint16 userRelay = 0;
    Table rows;
    bool described = false;
};
