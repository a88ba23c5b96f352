#pragma once

#include <QHash>
#include <QList>
#include <qrgb.h>

#include <vector>

// The layout of a fixed-layout family as the rows of a table, in the order the interface
// shows them, and what follows from the rows alone: the label of every id and the id
// whose help text it shares.
class FixedTable
{
public:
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

        bool isRun() const
        {
            return kind == Kind::Groups || kind == Kind::Sections || kind == Kind::Repeat;
        }
        // Whether the row is a field of the image, with or without an editor.
        bool isField() const
        {
            return kind != Kind::Section && kind != Kind::End && kind != Kind::Unlisted
                   && !isRun();
        }
        // The bytes of one field.
        int width() const;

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
        bool wrap = false;          // of a section: its editors' titles wrap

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
        Row &wrapTitles() { wrap = true; return *this; }
    };

    // Where an id's label comes from: a row's label text and the number it shows.
    struct Label
    {
        const char *text;
        int number;
    };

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

    // Derives the labels and the help folding once the rows are written.
    void finish();
    // The label of a row's field, else the unlisted label with no number.
    Label labelOf(unsigned int id) const;
    // The id whose help text `id` shows: a field repeated in a run shares the help of
    // the field in the first record; an array of single values folds whole onto its
    // first value, a record byte by byte; a view's lines fold onto its first line.
    unsigned int helpOf(unsigned int id) const;

    const std::vector<Row> &rows() const { return all; }

private:
    // A run of repeated records, [first, last], of `size` bytes each.
    struct Fold
    {
        int first;
        int last;
        int size;
    };

    Row &add(Row::Kind kind, int offset, const char *label);
    void name(unsigned int id, const char *text, int number, int width);

    std::vector<Row> all;
    QHash<unsigned int, Label> labels;
    const char *unlistedLabel = nullptr;
    std::vector<Fold> folds;
};
