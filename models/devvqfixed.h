#pragma once

#include "boardio.h"
#include "devicecfg.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <qrgb.h>

#include <cstddef>
#include <vector>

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

    // A run of repeated records, [first, last], of `size` bytes each: an id inside it
    // shares the help text of the same field of the first record. Arrays of one word per
    // record have size 1, so each of their ids folds onto the first.
    struct Records
    {
        int first;
        int last;
        int size;
    };

    // One row of a family's table: a section, the start or end of a run of repeated
    // records, or a field with its editor, range, default and label. Offsets with 0x8000
    // lie in the non-volatile memory image. Labels and texts are source texts in the
    // family's translation context.
    struct Row
    {
        enum class Kind {
            Section,    // a new tab titled `label`
            Groups,     // up to End, `count` records, each in a group box titled `label`
            Sections,   // up to End, `count` records, each a tab titled `label`
            Repeat,     // up to End, `count` records, in the section itself
            End,
            Slider,
            Slider8,    // a value of one byte
            SignedSlider,
            Mask,
            Mask8,      // a bit mask of one byte
            Colours,    // one colour, or two with offset1 and label1
            Background,
            TimerBackground, // a background that may also show a timer
            Lines,      // `count` centred lines of 8 bytes
            Text,
            Named,      // a field the layout labels but shows no editor for
            Custom,     // built by the family's customRow(), with `count` as its tag
            Unlisted,   // the label of an id no row has
        };
        // A run of lines that share a label, numbered from 1.
        struct LineRun
        {
            const char *label;
            int count;
        };

        Kind kind;
        int offset = 0;
        int offset1 = -1;
        int step = 0;       // what a record of the enclosing run adds to the offsets
        int count = 0;
        int min = 0;
        int max = 0;
        int def = 0;
        QRgb col0 = 0;
        QRgb col1 = 0;
        const char *label = nullptr;
        const char *label1 = nullptr;
        const char *text = nullptr; // a text's default; a view's first line
        QList<unsigned short> bits;
        QList<int> defaults;        // the default of each record; `def` beyond them
        QList<const char *> names;
        QList<LineRun> runs;
        int mode = -1;
        int firstRecord = 0;        // in a run, the first record that has the field
        int bitList = -1;           // bits from the family's bitList(), not `bits`
        QList<quint32> recordNeeds; // of a run: the feature bits each record needs
        quint32 need = 0;           // feature bits the row needs
        quint32 without = 0;        // feature bits that leave it out
        bool whole = false;         // the label covers every byte of the field
        bool sharedHelp = false;    // a colour pair's second colour shares the first's help
        bool masked = false;        // a text shown masked
        bool ownHelp = false;       // of a run: each record has help texts of its own

        Row &every(int bytes) { step = bytes; return *this; }
        Row &coverAll() { whole = true; return *this; }
        Row &when(quint32 bits) { need = bits; return *this; }
        Row &unless(quint32 bits) { without = bits; return *this; }
        Row &bitNames(const QList<const char *> &texts) { names = texts; return *this; }
        Row &inMode(int m) { mode = m; return *this; }
        Row &perRecord(const QList<int> &values) { defaults = values; return *this; }
        Row &lineRuns(const QList<LineRun> &list) { runs = list; return *this; }
        Row &helpShared() { sharedHelp = true; return *this; }
        Row &hidden() { masked = true; return *this; }
        Row &fromRecord(int record) { firstRecord = record; return *this; }
        Row &bitsFrom(int list) { bitList = list; return *this; }
        Row &recordsNeed(const QList<quint32> &bits) { recordNeeds = bits; return *this; }
        Row &keepOwnHelp() { ownHelp = true; return *this; }
    };

    // The rows of a family, in the order the interface shows them.
    class Table
    {
    public:
        Row &section(const char *title);
        Row &groups(int count, const char *title);
        Row &sections(int count, const char *title);
        Row &repeat(int count);
        Row &end();
        Row &slider(int offset, int min, int max, int def, const char *label);
        Row &slider8(int offset, int min, int max, int def, const char *label);
        Row &signedSlider(int offset, int min, int max, int def, const char *label);
        Row &mask(int offset, const QList<unsigned short> &bits, int def, const char *label);
        Row &mask8(int offset, const QList<unsigned short> &bits, int def, const char *label);
        Row &colour(int offset, QRgb col0, QRgb col1, const char *label);
        Row &colours(int offset0, int offset1, QRgb col0, QRgb col1, const char *label0,
                     const char *label1);
        Row &background(int offset, QRgb col0, QRgb col1, const char *label);
        Row &timerBackground(int offset, QRgb col0, QRgb col1, const char *label);
        Row &lines(int first, const char *firstLine, const char *label, int count = 16);
        Row &text(int offset, const char *def, const char *label);
        Row &named(int offset, const char *label);
        Row &custom(int tag, int offset, const char *label);
        Row &unlisted(const char *label);

        std::vector<Row> rows;

    private:
        Row &add(Row::Kind kind, int offset, const char *label);
    };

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
    // Builds the family's bit lists and sections inside the frame, while reporting is
    // off; each section comes from newSection(). By default, from the table.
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
    // Where an id's label comes from: a row's label text and the number it shows.
    struct Labelled
    {
        const char *text;
        int number;
    };
    void buildRow(QWidget *parent, const Row &row, int index);
    QString foldedHelp(unsigned int id, const Records *records, std::size_t count);
    QString translated(const char *text) const;
    void deriveLookup();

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
    bool derived = false;
    QHash<unsigned int, Labelled> labels;
    const char *unlistedLabel = nullptr;
    std::vector<Records> folds;
};
