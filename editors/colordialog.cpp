#include "colordialog.h"

#include "modelwindow.h"

#include <QBoxLayout>
#include <QLayout>
#include <QLayoutItem>
#include <QWidget>

namespace {

QLayout *layoutAt(QLayout *layout, int index)
{
    QLayoutItem *item = layout ? layout->itemAt(index) : nullptr;
    return item ? item->layout() : nullptr;
}

QWidget *widgetAt(QLayout *layout, int index)
{
    QLayoutItem *item = layout ? layout->itemAt(index) : nullptr;
    return item ? item->widget() : nullptr;
}

void setStretch(QLayout *layout, int index, int stretch)
{
    if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        if (index < box->count())
            box->setStretch(index, stretch);
    }
}

} // namespace

// Works on the layout tree the standard dialog builds (Qt 5.15); a tree of another shape
// leaves the parts it does not find as they are.
ColorDialog::ColorDialog(QWidget *parent)
    : QColorDialog(parent)
{
    QLayout *top = layout();
    if (!top)
        return;
    top->setSizeConstraint(QLayout::SetDefaultConstraint);

    QLayout *upperRow = layoutAt(top, 0);
    // Basic colours, screen colour picker, custom colours: hidden, their items kept.
    if (QLayout *left = layoutAt(upperRow, 0)) {
        for (int i = 0; i < left->count(); ++i) {
            if (QWidget *w = widgetAt(left, i))
                w->hide();
        }
    }

    QLayout *right = layoutAt(upperRow, 1);
    setStretch(right, 0, 1);

    QLayout *pickerRow = layoutAt(right, 0);
    if (QWidget *field = widgetAt(layoutAt(pickerRow, 0), 1))
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (QWidget *luminance = widgetAt(pickerRow, 2)) {
        luminance->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        luminance->setMaximumWidth(9999);
    }
    setStretch(pickerRow, 0, 4);
    setStretch(pickerRow, 2, 1);
}

ColorDialog::~ColorDialog() = default;

QColor ColorDialog::getColor(const QColor &initial, QWidget *parent, const QString &title,
                             QColorDialog::ColorDialogOptions options)
{
    // Whatever opened it stays until it has returned.
    const ModelWindow::Opened open;
    ColorDialog dialog(parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setOptions(options);
    dialog.setCurrentColor(initial);
    dialog.exec();
    return dialog.selectedColor();
}

QRgb ColorDialog::getRgba(QRgb initial, bool *ok, QWidget *parent)
{
    // QColor(QRgb) drops the alpha: the dialog opens on the opaque colour.
    const QColor chosen =
        getColor(QColor(initial), parent, QString(), QColorDialog::ShowAlphaChannel);
    if (ok)
        *ok = chosen.isValid();
    return chosen.isValid() ? chosen.rgba() : initial;
}
