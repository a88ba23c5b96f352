#include "colorpickerpopup.h"

#include "colorpickerbutton.h"
#include "colorpickeritem.h"
#include "modelwindow.h"
#include "scale.h"

#include <QColorDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

ColorPickerPopup::ColorPickerPopup(int width, bool withColorDialog, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , columnSetting(width)
{
    setFrameStyle(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    if (withColorDialog) {
        moreCell = new ColorPickerButton(this);
        moreCell->setFrameStyle(QFrame::StyledPanel);
        moreCell->setFixedWidth(scale(24));
        moreCell->setFixedHeight(scale(21));
        moreCell->setFrameRect(QRect(scale(2), scale(2), scale(20), scale(17)));
        connect(moreCell, &ColorPickerButton::clicked, this,
                &ColorPickerPopup::getColorFromDialog);
    }
    regenerateGrid();
}

ColorPickerPopup::~ColorPickerPopup()
{
    if (waitLoop)
        waitLoop->exit();
}

ColorPickerItem *ColorPickerPopup::find(const QColor &col) const
{
    for (ColorPickerItem *item : cellList) {
        if (item->color() == col)
            return item;
    }
    return nullptr;
}

QColor ColorPickerPopup::color(int index) const
{
    if (index < 0 || index >= cellList.size())
        return QColor();
    return cellList.at(index)->color();
}

QColor ColorPickerPopup::lastSelected() const
{
    return lastColor;
}

void ColorPickerPopup::insertColor(const QColor &col, const QString &text, int index)
{
    ColorPickerItem *existing = find(col);
    ColorPickerItem *previous = find(lastColor);

    if (existing) {
        if (previous && previous != existing)
            previous->setSelected(false);
        existing->setFocus();
        existing->setSelected(true);
        return;
    }

    auto *item = new ColorPickerItem(col, text, this);
    if (previous) {
        previous->setSelected(false);
    } else {
        item->setSelected(true);
        lastColor = col;
    }
    item->setFocus();
    connect(item, &ColorPickerItem::selected, this, &ColorPickerPopup::updateSelected);

    if (index < 0 || index > cellList.size())
        index = cellList.size();
    cellList.insert(index, item);
    regenerateGrid();
    update();
}

void ColorPickerPopup::regenerateGrid()
{
    cellAt.clear();

    int columns = columnSetting;
    if (columns < 1) {
        // The smallest square that holds every cell.
        columns = 0;
        while (columns * columns < cellList.size())
            ++columns;
    }

    delete cellGrid;
    cellGrid = new QGridLayout(this);
    cellGrid->setContentsMargins(1, 1, 1, 1);
    cellGrid->setSpacing(0);

    int row = 0;
    int column = 0;
    for (ColorPickerItem *item : cellList) {
        cellGrid->addWidget(item, row, column);
        cellAt[row][column] = item;
        if (++column == columns) {
            column = 0;
            ++row;
        }
    }
    if (moreCell) {
        cellGrid->addWidget(moreCell, row, column);
        cellAt[row][column] = moreCell;
    }
    updateGeometry();
}

QWidget *ColorPickerPopup::cell(int row, int column) const
{
    return cellAt.value(row).value(column, nullptr);
}

void ColorPickerPopup::updateSelected()
{
    auto *source = qobject_cast<ColorPickerItem *>(sender());
    for (ColorPickerItem *item : cellList) {
        if (item != source)
            item->setSelected(false);
    }
    if (source) {
        lastColor = source->color();
        emit selected(source->color());
    }
    hide();
}

void ColorPickerPopup::choose(ColorPickerItem *item)
{
    item->setSelected(true);
    for (ColorPickerItem *other : cellList) {
        if (other != item)
            other->setSelected(false);
    }
    lastColor = item->color();
    emit selected(item->color());
    hide();
}

void ColorPickerPopup::getColorFromDialog()
{
    // The picker and its editor stay while the dialog and the box below are open.
    const ModelWindow::Opened open;
    const QPointer<ColorPickerPopup> self(this);
    // The same call as QColorDialog::getRgba, which is deprecated in Qt 5.15.
    const quint64 asked = ModelWindow::session();
    const QColor picked = QColorDialog::getColor(QColor::fromRgba(lastColor.rgba()),
                                                 parentWidget(), QString(),
                                                 QColorDialog::ShowAlphaChannel);
    // Cancelled, also by the program when the interface was replaced. A colour chosen for
    // one board's configuration is not given to another's.
    if (!self || !picked.isValid() || !ModelWindow::stillFor(asked, parentWidget()))
        return;
    const QColor col = QColor::fromRgba(picked.rgba());
    insertColor(col, tr("Custom"), -1);
    lastColor = col;
    emit selected(col);
}

void ColorPickerPopup::keyPressEvent(QKeyEvent *e)
{
    int curRow = 0;
    int curCol = 0;
    bool found = false;
    for (auto row = cellAt.cbegin(); row != cellAt.cend() && !found; ++row) {
        for (auto it = row->cbegin(); it != row->cend(); ++it) {
            if (it.value() && it.value()->hasFocus()) {
                curRow = row.key();
                curCol = it.key();
                found = true;
                break;
            }
        }
    }
    const int lastRow = cellAt.isEmpty() ? 0 : cellAt.lastKey();
    auto lastColumn = [this](int row) {
        const QMap<int, QWidget *> cells = cellAt.value(row);
        return cells.isEmpty() ? 0 : cells.lastKey();
    };

    switch (e->key()) {
    case Qt::Key_Left:
        if (curCol > 0) {
            --curCol;
        } else if (curRow > 0) {
            --curRow;
            curCol = lastColumn(curRow);
        }
        break;
    case Qt::Key_Right:
        if (cell(curRow, curCol + 1)) {
            ++curCol;
        } else if (curRow < lastRow) {
            ++curRow;
            curCol = 0;
        }
        break;
    case Qt::Key_Up:
        if (curRow > 0)
            --curRow;
        else
            curCol = 0;
        break;
    case Qt::Key_Down:
        if (curRow < lastRow) {
            ++curRow;
            if (!cell(curRow, curCol))
                curCol = lastColumn(curRow);
        }
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *item = qobject_cast<ColorPickerItem *>(cell(curRow, curCol)))
            choose(item);
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        e->ignore();
        return;
    }

    if (QWidget *w = cell(curRow, curCol))
        w->setFocus();
}

void ColorPickerPopup::showEvent(QShowEvent *e)
{
    bool foundSelected = false;
    int columns = 0;
    for (const QMap<int, QWidget *> &row : qAsConst(cellAt))
        columns = qMax(columns, row.isEmpty() ? 0 : row.lastKey() + 1);
    for (int column = 0; column < columns; ++column) {
        for (auto row = cellAt.cbegin(); row != cellAt.cend(); ++row) {
            auto *item = qobject_cast<ColorPickerItem *>(row->value(column, nullptr));
            if (item && item->isSelected()) {
                item->setFocus();
                foundSelected = true;
                break;
            }
        }
    }
    if (!foundSelected) {
        if (cellList.isEmpty())
            setFocus();
        else if (QWidget *w = cell(0, 0))
            w->setFocus();
    }
    QFrame::showEvent(e);
}

void ColorPickerPopup::hideEvent(QHideEvent *e)
{
    if (waitLoop)
        waitLoop->exit();
    setFocus();
    emit hid();
    QFrame::hideEvent(e);
}

void ColorPickerPopup::mouseReleaseEvent(QMouseEvent *e)
{
    if (!rect().contains(e->pos()))
        hide();
}

void ColorPickerPopup::exec()
{
    const ModelWindow::Opened open;
    QPointer<ColorPickerPopup> self(this);
    show();
    QEventLoop loop;
    waitLoop = &loop;
    loop.exec();
    // The popup may have been destroyed while the loop ran.
    if (self)
        waitLoop = nullptr;
}
