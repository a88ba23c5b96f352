#include "fixedtable.h"

using Kind = FixedTable::Row::Kind;

int FixedTable::Row::width() const
{
    switch (kind) {
    case Kind::Slider8:
    case Kind::Mask8: return 1;
    case Kind::Background:
    case Kind::TimerBackground: return 6;
    case Kind::Lines: return 8;
    default: return 2;
    }
}

FixedTable::Row &FixedTable::add(Row::Kind kind, int offset, const char *label)
{
    Row row{};
    row.kind = kind;
    row.offset = offset;
    row.label = label;
    all.push_back(row);
    return all.back();
}

FixedTable::Row &FixedTable::section(const char *title)
{
    return add(Row::Kind::Section, 0, title);
}

FixedTable::Row &FixedTable::groups(int count, const char *title)
{
    Row &row = add(Row::Kind::Groups, 0, title);
    row.count = count;
    return row;
}

FixedTable::Row &FixedTable::sections(int count, const char *title)
{
    Row &row = add(Row::Kind::Sections, 0, title);
    row.count = count;
    return row;
}

FixedTable::Row &FixedTable::repeat(int count)
{
    Row &row = add(Row::Kind::Repeat, 0, nullptr);
    row.count = count;
    return row;
}

FixedTable::Row &FixedTable::end()
{
    return add(Row::Kind::End, 0, nullptr);
}

namespace {

FixedTable::Row &ranged(FixedTable::Row &row, int min, int max, int def)
{
    row.min = min;
    row.max = max;
    row.def = def;
    return row;
}

} // namespace

FixedTable::Row &FixedTable::slider(int offset, int min, int max, int def,
                                           const char *label)
{
    return ranged(add(Row::Kind::Slider, offset, label), min, max, def);
}

FixedTable::Row &FixedTable::slider8(int offset, int min, int max, int def,
                                            const char *label)
{
    return ranged(add(Row::Kind::Slider8, offset, label), min, max, def);
}

FixedTable::Row &FixedTable::signedSlider(int offset, int min, int max, int def,
                                                 const char *label)
{
    return ranged(add(Row::Kind::SignedSlider, offset, label), min, max, def);
}

FixedTable::Row &FixedTable::mask(int offset, const QList<unsigned short> &bits, int def,
                                         const char *label)
{
    Row &row = add(Row::Kind::Mask, offset, label);
    row.bits = bits;
    row.def = def;
    return row;
}

FixedTable::Row &FixedTable::mask8(int offset, const QList<unsigned short> &bits,
                                          int def, const char *label)
{
    Row &row = mask(offset, bits, def, label);
    row.kind = Row::Kind::Mask8;
    return row;
}

FixedTable::Row &FixedTable::colour(int offset, QRgb col0, QRgb col1, const char *label)
{
    Row &row = add(Row::Kind::Colours, offset, label);
    row.col0 = col0;
    row.col1 = col1;
    return row;
}

FixedTable::Row &FixedTable::colours(int offset0, int offset1, QRgb col0, QRgb col1,
                                            const char *label0, const char *label1)
{
    Row &row = colour(offset0, col0, col1, label0);
    row.offset1 = offset1;
    row.label1 = label1;
    return row;
}

FixedTable::Row &FixedTable::background(int offset, QRgb col0, QRgb col1,
                                               const char *label)
{
    Row &row = colour(offset, col0, col1, label);
    row.kind = Row::Kind::Background;
    return row;
}

FixedTable::Row &FixedTable::timerBackground(int offset, QRgb col0, QRgb col1,
                                                    const char *label)
{
    Row &row = colour(offset, col0, col1, label);
    row.kind = Row::Kind::TimerBackground;
    return row;
}

FixedTable::Row &FixedTable::lines(int first, const char *firstLine, const char *label,
                                          int count)
{
    Row &row = add(Row::Kind::Lines, first, label);
    row.text = firstLine;
    row.count = count;
    return row;
}

FixedTable::Row &FixedTable::text(int offset, const char *def, const char *label)
{
    Row &row = add(Row::Kind::Text, offset, label);
    row.text = def;
    return row;
}

FixedTable::Row &FixedTable::named(int offset, const char *label)
{
    return add(Row::Kind::Named, offset, label);
}

FixedTable::Row &FixedTable::custom(int tag, int offset, const char *label)
{
    Row &row = add(Row::Kind::Custom, offset, label);
    row.count = tag;
    return row;
}

FixedTable::Row &FixedTable::unlisted(const char *label)
{
    return add(Row::Kind::Unlisted, 0, label);
}

void FixedTable::name(unsigned int id, const char *text, int number, int width)
{
    if (!text)
        return;
    for (int b = 0; b < width; ++b) {
        if (!labels.contains(id + unsigned(b)))
            labels.insert(id + unsigned(b), Label{text, number});
    }
}

void FixedTable::finish()
{
    int count = 1;
    bool ownHelp = false;
    for (const Row &row : all) {
        if (row.isRun()) {
            count = row.count;
            ownHelp = row.ownHelp;
            continue;
        }
        if (row.kind == Kind::End) {
            count = 1;
            ownHelp = false;
            continue;
        }
        if (row.kind == Kind::Unlisted && !unlistedLabel)
            unlistedLabel = row.label;
        if (!row.isField())
            continue;
        const int width = row.width();
        for (int k = 0; k < count; ++k) {
            const unsigned int at = unsigned(row.offset + k * row.step);
            if (row.kind == Kind::Lines) {
                QList<Row::LineRun> runs = row.runs;
                if (runs.isEmpty())
                    runs << Row::LineRun{row.label, row.count};
                int line = 0;
                for (const Row::LineRun &run : runs) {
                    for (int n = 0; n < run.count; ++n, ++line)
                        name(at + 8u * unsigned(line), run.label, n + 1, width);
                }
                continue;
            }
            name(at, row.label, k + 1, row.whole ? width : 1);
            if (row.offset1 >= 0)
                name(unsigned(row.offset1 + k * row.step), row.label1, k + 1,
                     row.whole ? width : 1);
        }
        if (ownHelp)
            continue;
        if (row.kind == Kind::Lines) {
            folds.push_back({row.offset, row.offset + (count - 1) * row.step
                                             + row.count * width - 1, width});
        } else if (count > 1) {
            const int size = row.step == width && width <= 2 ? 1 : row.step;
            for (int first : {row.offset, row.offset1}) {
                if (first >= 0)
                    folds.push_back({first, first + (count - 1) * row.step + width - 1, size});
            }
        } else if (row.sharedHelp && row.offset1 >= 0) {
            folds.push_back({row.offset, row.offset1, row.offset1 - row.offset});
        }
    }
}


FixedTable::Label FixedTable::labelOf(unsigned int id) const
{
    return labels.value(id, Label{unlistedLabel, -1});
}

unsigned int FixedTable::helpOf(unsigned int id) const
{
    for (const Fold &r : folds) {
        if (id >= unsigned(r.first) && id <= unsigned(r.last))
            return unsigned(r.first) + (id - unsigned(r.first)) % unsigned(r.size);
    }
    return id;
}
