#include "qtcolorpicker.h"

#include "colorpickeritem.h"
#include "colorpickerpopup.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

struct StandardColor
{
    Qt::GlobalColor color;
    const char *name;
};

// The names are marked in the class's own translation context, so the tr calls in
// setStandardColors and getColor find them. Table order is cell order.
const StandardColor standardColors[] = {
    {Qt::black, QT_TRANSLATE_NOOP("QtColorPicker", "Black")},
    {Qt::white, QT_TRANSLATE_NOOP("QtColorPicker", "White")},
    {Qt::red, QT_TRANSLATE_NOOP("QtColorPicker", "Red")},
    {Qt::darkRed, QT_TRANSLATE_NOOP("QtColorPicker", "Dark red")},
    {Qt::green, QT_TRANSLATE_NOOP("QtColorPicker", "Green")},
    {Qt::darkGreen, QT_TRANSLATE_NOOP("QtColorPicker", "Dark green")},
    {Qt::blue, QT_TRANSLATE_NOOP("QtColorPicker", "Blue")},
    {Qt::darkBlue, QT_TRANSLATE_NOOP("QtColorPicker", "Dark blue")},
    {Qt::cyan, QT_TRANSLATE_NOOP("QtColorPicker", "Cyan")},
    {Qt::darkCyan, QT_TRANSLATE_NOOP("QtColorPicker", "Dark cyan")},
    {Qt::magenta, QT_TRANSLATE_NOOP("QtColorPicker", "Magenta")},
    {Qt::darkMagenta, QT_TRANSLATE_NOOP("QtColorPicker", "Dark magenta")},
    {Qt::yellow, QT_TRANSLATE_NOOP("QtColorPicker", "Yellow")},
    {Qt::darkYellow, QT_TRANSLATE_NOOP("QtColorPicker", "Dark yellow")},
    {Qt::gray, QT_TRANSLATE_NOOP("QtColorPicker", "Gray")},
    {Qt::darkGray, QT_TRANSLATE_NOOP("QtColorPicker", "Dark gray")},
    {Qt::lightGray, QT_TRANSLATE_NOOP("QtColorPicker", "Light gray")},
};

} // namespace

QtColorPicker::QtColorPicker(QWidget *parent, int columns, bool withDialog)
    : QPushButton(parent)
    , dialogEnabled(withDialog)
    , popupColumns(columns)
    , popupDialog(withDialog)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAutoDefault(false);
    setAutoFillBackground(true);
    setCheckable(true);

    connect(this, &QAbstractButton::toggled, this, &QtColorPicker::buttonPressed);
}

ColorPickerPopup *QtColorPicker::popup()
{
    if (popupWidget)
        return popupWidget;
    // Made as the constructor would have made it: a later setColorDialogEnabled does not
    // change its more-colours cell.
    popupWidget = new ColorPickerPopup(popupColumns, popupDialog, this);
    connect(popupWidget, &ColorPickerPopup::selected, this, &QtColorPicker::setCurrentColor);
    connect(popupWidget, &ColorPickerPopup::hid, this, &QtColorPicker::popupClosed);
    for (const PendingCell &cell : qAsConst(pendingCells))
        popupWidget->insertColor(cell.color, cell.name, -1);
    for (int i = 0; i < pendingCells.size(); ++i)
        popupWidget->cellList.at(i)->setSelected(pendingCells.at(i).selected);
    popupWidget->lastColor = pendingLast;
    pendingCells.clear();
    return popupWidget;
}

int QtColorPicker::pendingIndex(const QColor &color) const
{
    for (int i = 0; i < pendingCells.size(); ++i) {
        if (pendingCells.at(i).color == color)
            return i;
    }
    return -1;
}

// The popup's insertColor, on the cells it will have.
void QtColorPicker::insertPending(const QColor &color, const QString &text, int index)
{
    // A colour already present is not added twice: its cell takes the selection, and text and
    // index are ignored.
    const int existing = pendingIndex(color);
    const int previous = pendingIndex(pendingLast);
    if (existing >= 0) {
        if (previous >= 0 && previous != existing)
            pendingCells[previous].selected = false;
        pendingCells[existing].selected = true;
        return;
    }
    PendingCell cell{color, text, false};
    // On a fresh picker the first cell becomes selected and its colour the last one. A further
    // insertion only deselects that cell: after black and then white neither is selected, and
    // pendingLast is still black.
    if (previous >= 0) {
        pendingCells[previous].selected = false;
    } else {
        cell.selected = true;
        pendingLast = color;
    }
    // A negative index, such as the default -1, or one past the end appends.
    if (index < 0 || index > pendingCells.size())
        index = pendingCells.size();
    pendingCells.insert(index, cell);
}

void QtColorPicker::buttonPressed(bool toggled)
{
    // The uncheck in popupClosed arrives here too and must not open the popup again.
    if (!toggled)
        return;

    ColorPickerPopup *shown = popup();
    const QRect desktop = QApplication::desktop()->geometry();
    QPoint pos = mapToGlobal(rect().bottomLeft());
    const QSize hint = shown->sizeHint();
    if (pos.x() < desktop.left())
        pos.setX(desktop.left());
    if (pos.y() < desktop.top())
        pos.setY(desktop.top());
    if (pos.x() + hint.width() > desktop.width())
        pos.setX(desktop.width() - hint.width());
    if (pos.y() + hint.height() > desktop.bottom())
        pos.setY(desktop.bottom() - hint.height());
    shown->move(pos);

    // Selected at each opening, since insertions may have cleared the mark from the current
    // colour's cell.
    if (ColorPickerItem *item = shown->find(curColor))
        item->setSelected(true);

    clearFocus();
    update();
    shown->setFocus();
    shown->show();
}

void QtColorPicker::paintEvent(QPaintEvent *e)
{
    // setIcon requests another paint, so the icon is rebuilt only while the flag is set; otherwise
    // each paint would cause the next.
    if (swatchDirty) {
        const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
        QPixmap pix(size, size);
        pix.fill(palette().button().color());
        QPainter p(&pix);
        p.setPen(Qt::gray);
        p.setBrush(curColor);
        // The outline reaches one pixel beyond the given width and height, hence the size less
        // one: a 16 pixel icon is drawn from 0 to 15.
        p.drawRect(0, 0, pix.width() - 1, pix.height() - 1);
        p.end();
        setIcon(QIcon(pix));
        swatchDirty = false;
    }
    QPushButton::paintEvent(e);
}

void QtColorPicker::popupClosed()
{
    setChecked(false);
    setFocus();
}

QColor QtColorPicker::currentColor() const
{
    return curColor;
}

QColor QtColorPicker::color(int index) const
{
    if (popupWidget)
        return popupWidget->color(index);
    if (index < 0 || index >= pendingCells.size())
        return QColor();
    return pendingCells.at(index).color;
}

void QtColorPicker::setStandardColors()
{
    for (const StandardColor &c : standardColors)
        insertColor(c.color, tr(c.name));
}

void QtColorPicker::setCurrentColor(const QColor &color)
{
    // Choosing the current colour again, or an invalid one, changes nothing and emits no signal.
    if (color == curColor || !color.isValid())
        return;

    if (!popupWidget) {
        if (pendingIndex(color) < 0)
            insertColor(color, tr("Custom"));
        curColor = color;
        pendingLast = color;
        swatchDirty = true;
        repaint();
        // Looked up afresh, as a colour just added had no index before; by now the cell exists in
        // either case.
        pendingCells[pendingIndex(color)].selected = true;
        emit colorChanged(color);
        return;
    }

    ColorPickerItem *item = popupWidget->find(color);
    if (!item) {
        insertColor(color, tr("Custom"));
        item = popupWidget->find(color);
    }

    curColor = color;
    // The dialog then opens on the shown colour, and the next insertion deselects the
    // right cell.
    popupWidget->lastColor = color;
    swatchDirty = true;
    popupWidget->hide();
    repaint();
    if (item)
        item->setSelected(true);
    emit colorChanged(color);
}

void QtColorPicker::insertColor(const QColor &color, const QString &text, int index)
{
    if (popupWidget)
        popupWidget->insertColor(color, text, index);
    else
        insertPending(color, text, index);
    // The first colour inserted becomes current without a colorChanged signal; later ones leave
    // the current colour alone. After setStandardColors on a new picker that is black.
    if (!colorInserted) {
        curColor = color;
        colorInserted = true;
    }
}

void QtColorPicker::setColorDialogEnabled(bool enabled)
{
    dialogEnabled = enabled;
}

bool QtColorPicker::colorDialogEnabled() const
{
    return dialogEnabled;
}

// Blocks in exec until the popup closes, then returns its last selected colour; the popup lives
// only for this call.
QColor QtColorPicker::getColor(const QPoint &point, bool allowCustomColors)
{
    ColorPickerPopup popup(-1, allowCustomColors);
    int index = 0;
    for (const StandardColor &c : standardColors)
        popup.insertColor(c.color, tr(c.name), index++);
    popup.move(point);
    popup.exec();
    return popup.lastSelected();
}
