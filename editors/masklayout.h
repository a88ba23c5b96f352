#pragma once

#include <QByteArray>
#include <QStringList>

class ParMask;
class QGridLayout;
class QWidget;

// The parts ParM16 and ParM32 share: the layout hints a model gives for a mask
// parameter, and the bit buttons and code combo built from them.
namespace MaskLayout {

enum Order { Grid = 0, Combo = 2, Numbers = 3 };

struct Hints
{
    int order = Grid;
    QStringList names;
    QByteArray bits;
};

// Asks the current model; names default to 1..width.
Hints read(unsigned int uid, int width);

// One checkable button per name, in rows of eight (grid) or one column (list). A
// button's "id" is its bit mask (QVariant of an int for 16 bits, of an unsigned int
// for 32); toggled(bool) goes to the editor's itemChecked(bool).
void addButtons(ParMask *editor, QGridLayout *grid, const Hints &hints, bool asGrid,
                quint32 value, int width);

// Item k's code is the little-endian pair of bytes 2k, 2k + 1 of the bits hint; the
// combo's currentIndexChanged(int) goes to the editor's comboChanged().
void addCombo(ParMask *editor, QGridLayout *grid, const Hints &hints, quint32 value,
              int width);

// The buttons' texts from the model's names, which a later read may change (the coin
// values of a validator's table).
void syncNames(QWidget *editor, unsigned int uid, int width);

// Buttons checked by the value, then each combo moved to the last item of the value;
// neither runs the editor's slots, so what they cannot show stays in the parameter.
void syncButtons(QWidget *editor, quint32 value);
void syncCombos(QWidget *editor, quint32 value);

} // namespace MaskLayout
