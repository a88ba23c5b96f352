#include "masklayout.h"

#include "devicecfg.h"
#include "editorinput.h"
#include "lazycombobox.h"
#include "parmask.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVariant>

namespace MaskLayout {

namespace {

QVariant maskData(quint32 mask, int width)
{
    // The cut to quint16 keeps bit 15 positive, 32768, in the int; the sync functions read both
    // forms with toUInt().
    if (width > 16)
        return QVariant(uint(mask));
    return QVariant(int(quint16(mask)));
}

QSpacerItem *spacer()
{
    return new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

Hints read(unsigned int uid, int width)
{
    Hints hints;
    hints.order = DeviceCfg::current->parHelper("MaskOrder", uid).toInt();
    hints.names = DeviceCfg::current->parHelper("MaskNames", uid).toStringList();
    if (hints.names.isEmpty()) {
        for (int i = 1; i <= width; ++i)
            hints.names << QString::number(i);
    }
    hints.bits = DeviceCfg::current->parHelper("MaskBits", uid).toByteArray();
    return hints;
}

void addButtons(ParMask *editor, QGridLayout *grid, const Hints &hints, bool asGrid,
                quint32 value, int width)
{
    if (asGrid)
        grid->addItem(spacer(), 0, 0);
    for (int i = 0; i < hints.names.size(); ++i) {
        auto *button = new QPushButton(hints.names[i], editor);
        if (asGrid) {
            button->setObjectName("Sqr");
            grid->addWidget(button, i / 8, 1 + i % 8);
        } else {
            grid->addWidget(button, i, 0);
        }
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        const int bit = i < hints.bits.size() ? quint8(hints.bits[i]) : i;
        // A bit the value does not have gives a button that edits nothing.
        const quint32 mask = bit < width ? quint32(1) << bit : 0;
        button->setChecked((value & mask) != 0);
        button->setProperty("id", maskData(mask, width));
        QObject::connect(button, &QAbstractButton::toggled, editor, &ParMask::itemChecked);
    }
    if (asGrid)
        grid->addItem(spacer(), 0, 9);
}

void addCombo(ParMask *editor, QGridLayout *grid, const Hints &hints, quint32 value,
              int width)
{
    auto *combo = new LazyComboBox(editor);
    const int size = hints.bits.size();
    for (int k = 0; 2 * k < size; ++k) {
        const QString text = k < hints.names.size() ? hints.names[k]
                                                     : QString("Index %1").arg(k);
        const quint32 low = quint8(hints.bits[2 * k]);
        const quint32 high = 2 * k + 1 < size ? quint8(hints.bits[2 * k + 1]) : 0;
        const quint32 code = low | high << 8;
        combo->addItem(text, maskData(code, width));
        if (code == value)
            combo->setCurrentIndex(combo->count() - 1);
    }
    grid->addWidget(combo, 0, 0);
    combo->setFocusPolicy(Qt::NoFocus);
    EditorInput::guardWidget(combo);
    QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), editor,
                     &ParMask::comboChanged);
}

void syncNames(QWidget *editor, unsigned int uid, int width)
{
    const QStringList names = read(uid, width).names;
    // In the order addButtons made them, one per name.
    const QList<QPushButton *> buttons = editor->findChildren<QPushButton *>();
    for (int i = 0; i < buttons.size() && i < names.size(); ++i)
        buttons[i]->setText(names[i]);
}

void syncButtons(QWidget *editor, quint32 value)
{
    for (QPushButton *button : editor->findChildren<QPushButton *>()) {
        const QSignalBlocker quiet(button);
        button->setChecked((button->property("id").toUInt() & value) != 0);
    }
}

void syncCombos(QWidget *editor, quint32 value)
{
    for (QComboBox *combo : editor->findChildren<QComboBox *>()) {
        int found = -1;
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemData(i).toUInt() == value)
                found = i;
        }
        const QSignalBlocker quiet(combo);
        if (found >= 0)
            combo->setCurrentIndex(found);
    }
}

} // namespace MaskLayout
