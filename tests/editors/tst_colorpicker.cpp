/*
 * Tests a colour button, its popup grid of colour cells and the dialog opened from the extra cell
 * at the grid's end. Some cases drive the popup on its own, others go through the button, where a
 * pick has to travel from cell to popup to button and end in one colorChanged signal. The calls
 * that block, for the dialog and the static getColor, are answered by a zero timer started before
 * them, which fires inside their event loop. Cells are sized from the global scaleFactor, which
 * cleanup resets after each case.
 */
#include "colorpickerbutton.h"
#include "colorpickeritem.h"
#include "colorpickerpopup.h"
#include "qtcolorpicker.h"
#include "scale.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QTimer>
#include <QtTest>

class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void gridShape_data();
    void gridShape();
    void standardColours();
    void setCurrentColor();
    void popupMadeLaterHoldsTheSameCells_data();
    void popupMadeLaterHoldsTheSameCells();
    void buttonLooks();
    void cellsFollowTheScaleFactor_data();
    void cellsFollowTheScaleFactor();
    void dialogCancelChangesNothing();
    void dialogColourBecomesCurrent();
    void openPickAndClose();
    void keyboard_data();
    void keyboard();
    void returnPicksEscapeCloses();
    void showFocusesLastSelectedColumn();
    void releaseOutsideHides();
    void staticGetColorRunsUntilHidden();
};

void TestColorPicker::cleanup()
{
    // The factor is global, so a value left by one case would change the cell sizes in the next.
    scaleFactor = 1.0;
    // Leave no popup or dialog behind for the next case.
    while (QWidget *w = QApplication::activePopupWidget())
        w->close();
}

static QPoint positionOf(ColorPickerPopup *popup, QWidget *w)
{
    // w must be in the grid. The result has the column as x and the row as y, while cellAt is
    // indexed by row first.
    int row, column, rs, cs;
    popup->cellGrid->getItemPosition(popup->cellGrid->indexOf(w), &row, &column, &rs, &cs);
    return QPoint(column, row);
}

static void fill(ColorPickerPopup &popup, int cells)
{
    // Red counts up and blue down, so each cell has its own colour as long as there are at most
    // 256. The index -1 appends.
    for (int i = 0; i < cells; ++i)
        popup.insertColor(QColor::fromRgb(i, 0, 255 - i), QString::number(i), -1);
}

void TestColorPicker::gridShape_data()
{
    QTest::addColumn<int>("columnSetting");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QPoint>("more"); // column, row

    // A setting of -1 picks the smallest square that holds the colours: 17 need 5 columns, as 4 *
    // 4 = 16 is too few. The extra cell takes the next place, column 17 % 5 = 2 and row 17 / 5 =
    // 3.
    QTest::newRow("17 standard colours") << -1 << 17 << 5 << QPoint(2, 3);
    // The extra cell doesn't count towards the width: 25 colours keep 5 columns and it starts row
    // 5 alone.
    QTest::newRow("25 fill the square") << -1 << 25 << 5 << QPoint(0, 5);
    QTest::newRow("26 need six columns") << -1 << 26 << 6 << QPoint(2, 4);
    QTest::newRow("16 is a square") << -1 << 16 << 4 << QPoint(0, 4);
    QTest::newRow("one cell") << -1 << 1 << 1 << QPoint(0, 1);
    // With zero columns the loop over the cells doesn't run, so nothing is divided by zero.
    QTest::newRow("no cells") << -1 << 0 << 0 << QPoint(0, 0);
    QTest::newRow("three columns given") << 3 << 7 << 3 << QPoint(1, 2);
}

void TestColorPicker::gridShape()
{
    QFETCH(int, columnSetting);
    QFETCH(int, cells);
    QFETCH(int, columns);
    QFETCH(QPoint, more);

    ColorPickerPopup popup(columnSetting, true);
    fill(popup, cells);
    QCOMPARE(popup.cellList.size(), cells);
    for (int i = 0; i < cells; ++i) {
        QCOMPARE(positionOf(&popup, popup.cellList[i]), QPoint(i % columns, i / columns));
        // The popup keeps its own table of cells besides the layout, and both must agree after the
        // grid has been rearranged.
        QCOMPARE(popup.cellAt[i / columns][i % columns], popup.cellList[i]);
    }
    QCOMPARE(positionOf(&popup, popup.moreCell), more);
    QCOMPARE(popup.cellAt[more.y()][more.x()], static_cast<QWidget *>(popup.moreCell));
    QCOMPARE(popup.cellGrid->spacing(), 0);
    QCOMPARE(popup.cellGrid->contentsMargins(), QMargins(1, 1, 1, 1));

    ColorPickerPopup plain(columnSetting, false);
    QVERIFY(!plain.moreCell);
}

void TestColorPicker::standardColours()
{
    QtColorPicker picker(nullptr, -1, true);
    QSignalSpy spy(&picker, SIGNAL(colorChanged(QColor)));
    picker.setStandardColors();
    const QList<QPair<QColor, QString>> expected{
        {Qt::black, "Black"},       {Qt::white, "White"},
        {Qt::red, "Red"},           {Qt::darkRed, "Dark red"},
        {Qt::green, "Green"},       {Qt::darkGreen, "Dark green"},
        {Qt::blue, "Blue"},         {Qt::darkBlue, "Dark blue"},
        {Qt::cyan, "Cyan"},         {Qt::darkCyan, "Dark cyan"},
        {Qt::magenta, "Magenta"},   {Qt::darkMagenta, "Dark magenta"},
        {Qt::yellow, "Yellow"},     {Qt::darkYellow, "Dark yellow"},
        {Qt::gray, "Gray"},         {Qt::darkGray, "Dark gray"},
        {Qt::lightGray, "Light gray"}};
    QCOMPARE(picker.popup()->cellList.size(), 17);
    for (int i = 0; i < 17; ++i) {
        QCOMPARE(picker.color(i), expected[i].first);
        QCOMPARE(picker.popup()->cellList[i]->toolTip(), expected[i].second);
        QCOMPARE(picker.popup()->cellList[i]->text(), expected[i].second);
    }
    // An index past the end or below zero gives an invalid colour.
    QVERIFY(!picker.color(17).isValid());
    QVERIFY(!picker.color(-1).isValid());
    // The first colour inserted becomes the current one, without a signal.
    QCOMPARE(picker.currentColor(), QColor(Qt::black));
    QCOMPARE(spy.count(), 0);
}

void TestColorPicker::setCurrentColor()
{
    QtColorPicker picker(nullptr, -1, true);
    picker.setStandardColors();
    QSignalSpy spy(&picker, SIGNAL(colorChanged(QColor)));

    picker.setCurrentColor(QColor(248, 0, 0));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].value<QColor>(), QColor(248, 0, 0));
    QCOMPARE(picker.currentColor(), QColor(248, 0, 0));
    // (248, 0, 0) is not the standard red (255, 0, 0), so an 18th cell is added for it.
    QCOMPARE(picker.popup()->cellList.size(), 18);
    ColorPickerItem *custom = picker.popup()->cellList.last();
    QCOMPARE(custom->color(), QColor(248, 0, 0));
    QCOMPARE(custom->toolTip(), QString("Custom"));
    QVERIFY(custom->isSelected());
    QCOMPARE(picker.popup()->lastSelected(), QColor(248, 0, 0));

    // Neither the colour already set nor an invalid one changes anything, so the count stays at
    // one.
    picker.setCurrentColor(QColor(248, 0, 0));
    picker.setCurrentColor(QColor());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(picker.currentColor(), QColor(248, 0, 0));

    // A colour the popup holds is not added again.
    picker.setCurrentColor(Qt::red);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(picker.popup()->cellList.size(), 18);
    QVERIFY(picker.popup()->find(Qt::red)->isSelected());
}

using Insertions = QList<QPair<QColor, int>>;   // colour and index
// The alias is needed here: the macro would split the written-out type at the comma inside its
// angle brackets.
Q_DECLARE_METATYPE(Insertions)

// The popup is made when it is first needed; until then the picker keeps its cells. A
// popup made late holds what one made at once would hold after the same calls.
void TestColorPicker::popupMadeLaterHoldsTheSameCells_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QList<QColor>>("current");
    QTest::addColumn<Insertions>("inserted");
    QTest::newRow("standard only") << true << QList<QColor>{} << Insertions{};
    // Two of the four colours are new and blue is a standard one, so 17 cells become 19.
    QTest::newRow("custom colours")
        << true << QList<QColor>{QColor(248, 0, 0), Qt::blue, QColor(0, 4, 8), Qt::blue}
        << Insertions{};
    QTest::newRow("inserted first, then standard")
        << false << QList<QColor>{Qt::green}
        << Insertions{{QColor(1, 2, 3), -1}, {QColor(4, 5, 6), 0}};
    // Red is inserted though the standard colours hold it already, and 99 lies past the end of the
    // list. Both ways of building the cells must treat these alike.
    QTest::newRow("inserted into the middle")
        << true << QList<QColor>{QColor(9, 9, 9)}
        << Insertions{{QColor(7, 7, 7), 3}, {Qt::red, 5}, {QColor(8, 8, 8), 99}};
}

void TestColorPicker::popupMadeLaterHoldsTheSameCells()
{
    QFETCH(bool, standard);
    QFETCH(QList<QColor>, current);
    QFETCH(Insertions, inserted);
    QtColorPicker early(nullptr, -1, true);
    QtColorPicker late(nullptr, -1, true);
    // Asking for the popup creates it, so this picker has one before any cell is added. The other
    // must get by without until popup() is called on it further down.
    QVERIFY(early.popup());
    QSignalSpy earlySpy(&early, SIGNAL(colorChanged(QColor)));
    QSignalSpy lateSpy(&late, SIGNAL(colorChanged(QColor)));
    // Both pickers get the same calls in the same order. Without the standard flag the standard
    // colours come last, after the inserted and the current ones.
    for (QtColorPicker *picker : {&early, &late}) {
        if (standard)
            picker->setStandardColors();
        for (const auto &c : inserted)
            picker->insertColor(c.first, "Mine", c.second);
        for (const QColor &c : current)
            picker->setCurrentColor(c);
        if (!standard)
            picker->setStandardColors();
    }
    // Reads the member, because popup() would create the very thing that must not exist yet.
    QVERIFY(!late.popupWidget);
    // Runs one index past the end on purpose, to compare the answer for a missing cell too.
    for (int i = 0; i <= early.popupWidget->cellList.size(); ++i)
        QCOMPARE(late.color(i), early.color(i));
    QCOMPARE(late.currentColor(), early.currentColor());
    QCOMPARE(lateSpy.count(), earlySpy.count());

    // From here on the late picker has a popup, built from the cells it kept. Order, texts,
    // selection and last selected colour all have to match.
    ColorPickerPopup *made = late.popup();
    QCOMPARE(made->cellList.size(), early.popupWidget->cellList.size());
    for (int i = 0; i < made->cellList.size(); ++i) {
        QCOMPARE(made->cellList[i]->color(), early.popupWidget->cellList[i]->color());
        QCOMPARE(made->cellList[i]->text(), early.popupWidget->cellList[i]->text());
        QCOMPARE(made->cellList[i]->isSelected(), early.popupWidget->cellList[i]->isSelected());
    }
    QCOMPARE(made->lastSelected(), early.popupWidget->lastSelected());
    QCOMPARE(made->moreCell != nullptr, early.popupWidget->moreCell != nullptr);
    QCOMPARE(made->parentWidget(), static_cast<QWidget *>(&late));
}

void TestColorPicker::buttonLooks()
{
    QtColorPicker picker(nullptr, -1, true);
    picker.setStandardColors();
    picker.setCurrentColor(QColor(10, 200, 30));
    QVERIFY(picker.text().isEmpty());
    QVERIFY(picker.isCheckable());
    QVERIFY(!picker.autoDefault());
    QCOMPARE(picker.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(picker.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(picker.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(picker.colorDialogEnabled());
    QVERIFY(picker.popup()->windowFlags() & Qt::Popup);

    // The swatch: the colour inside a one-pixel grey outline.
    picker.resize(60, 30);
    QImage img(picker.size(), QImage::Format_ARGB32);
    // The rendered image is not examined; this only has the button painted before its icon is
    // read.
    picker.render(&img);
    const QImage icon = picker.icon().pixmap(picker.iconSize()).toImage();
    const int s = icon.width();
    // Leaves room for the centre pixel to lie well inside the outline.
    QVERIFY(s > 4);
    QCOMPARE(icon.pixelColor(s / 2, s / 2), QColor(10, 200, 30));
    QCOMPARE(icon.pixelColor(0, s / 2), QColor(Qt::gray));
}

void TestColorPicker::cellsFollowTheScaleFactor_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("1.0") << 1.0 << QSize(24, 21) << QRect(2, 2, 20, 17);
    QTest::newRow("2.0") << 2.0 << QSize(48, 42) << QRect(4, 4, 40, 34);
    // Fractions are cut off: 21 * 1.5 = 31.5 gives 31. The frame lies 2 * 1.5 = 3 inside on each
    // side, so it is 36 - 6 = 30 wide and 31 - 6 = 25 high.
    QTest::newRow("1.5") << 1.5 << QSize(36, 31) << QRect(3, 3, 30, 25);
}

void TestColorPicker::cellsFollowTheScaleFactor()
{
    QFETCH(double, factor);
    QFETCH(QSize, cell);
    QFETCH(QRect, frame);
    // Set before the popup is made, so that its cells are created with this factor.
    scaleFactor = factor;
    ColorPickerPopup popup(-1, true);
    popup.insertColor(Qt::red, "Red", -1);
    // Equal minimum and maximum sizes keep the layout from stretching a cell.
    QCOMPARE(popup.cellList[0]->minimumSize(), cell);
    QCOMPARE(popup.cellList[0]->maximumSize(), cell);
    QCOMPARE(popup.moreCell->size(), cell);
    QCOMPARE(popup.moreCell->frameRect(), frame);
}

void TestColorPicker::dialogCancelChangesNothing()
{
    QtColorPicker picker(nullptr, -1, true);
    picker.setStandardColors();
    const QColor shown(16, 32, 64);
    picker.setCurrentColor(shown);
    QSignalSpy spy(&picker, SIGNAL(colorChanged(QColor)));

    QColor offered;
    // Queued before getColorFromDialog, which doesn't return until the dialog closes.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        offered = dialog->currentColor();
        dialog->reject();
    });
    picker.popup()->getColorFromDialog();
    // The dialog must open on the picker's current colour, here a custom one.
    QCOMPARE(offered, shown);
    QCOMPARE(spy.count(), 0);
    // The 18 cells are the 17 standard ones and the one added for the shown colour. The cancelled
    // dialog adds none.
    QCOMPARE(picker.popup()->cellList.size(), 18);
    QCOMPARE(picker.popup()->lastSelected(), shown);
    QCOMPARE(picker.currentColor(), shown);
}

void TestColorPicker::dialogColourBecomesCurrent()
{
    QtColorPicker picker(nullptr, -1, true);
    picker.setStandardColors();
    QSignalSpy spy(&picker, SIGNAL(colorChanged(QColor)));
    const QColor chosen(1, 2, 3);
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setCurrentColor(chosen);
        dialog->accept();
    });
    // The click itself blocks while the dialog runs, so everything has been delivered when it
    // returns.
    QTest::mouseClick(picker.popup()->moreCell, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(picker.currentColor(), chosen);
    // A colour from the dialog that no cell holds is added at the end, like one given to
    // setCurrentColor.
    QCOMPARE(picker.popup()->cellList.size(), 18);
    QCOMPARE(picker.popup()->cellList.last()->color(), chosen);
    QCOMPARE(picker.popup()->cellList.last()->text(), QString("Custom"));
}

void TestColorPicker::openPickAndClose()
{
    QWidget window;
    auto *picker = new QtColorPicker(&window, -1, true);
    picker->setStandardColors();
    picker->setCurrentColor(Qt::blue);
    picker->move(10, 10);
    window.resize(200, 100);
    window.show();
    // The popup is placed by the button's global position, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(picker, SIGNAL(colorChanged(QColor)));

    picker->click();
    ColorPickerPopup *popup = picker->popup();
    QVERIFY(popup->isVisible());
    // The button stays down while its popup is open and must come up again however the popup
    // closes; a pick is the way tried here.
    QVERIFY(picker->isChecked());
    const QRect desktop = QApplication::desktop()->geometry();
    QVERIFY(desktop.contains(popup->geometry().topLeft()));
    // Under the button's bottom-left corner; the offscreen platform adds a small frame.
    const QPoint corner = picker->mapToGlobal(picker->rect().bottomLeft());
    QVERIFY((popup->geometry().topLeft() - corner).manhattanLength() <= 4);
    QVERIFY(popup->find(Qt::blue)->isSelected());

    ColorPickerItem *green = popup->find(Qt::green);
    QTest::mouseClick(green, Qt::LeftButton);
    QVERIFY(!popup->isVisible());
    QVERIFY(!picker->isChecked());
    // One click must give a single signal, although the cell, the popup and the button all take
    // part.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(picker->currentColor(), QColor(Qt::green));
    QVERIFY(green->isSelected());
    // The selection moves, so the former cell has to lose its mark.
    QVERIFY(!popup->find(Qt::blue)->isSelected());
}

void TestColorPicker::keyboard_data()
{
    QTest::addColumn<QPoint>("from"); // column, row
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("to");

    // 17 cells and the more-colours cell: rows 0 to 2 full, row 3 has columns 0 to 2.
    QTest::newRow("right") << QPoint(0, 0) << int(Qt::Key_Right) << QPoint(1, 0);
    // Moving right past the last column goes on at the start of the next row; moving left from
    // column 0 goes back to the end of the row above.
    QTest::newRow("right wraps") << QPoint(4, 0) << int(Qt::Key_Right) << QPoint(0, 1);
    QTest::newRow("right at the end") << QPoint(2, 3) << int(Qt::Key_Right) << QPoint(2, 3);
    QTest::newRow("left wraps") << QPoint(0, 1) << int(Qt::Key_Left) << QPoint(4, 0);
    QTest::newRow("left at the start") << QPoint(0, 0) << int(Qt::Key_Left) << QPoint(0, 0);
    QTest::newRow("up") << QPoint(3, 2) << int(Qt::Key_Up) << QPoint(3, 1);
    // Up in the top row goes to the first cell, not to the one it started from.
    QTest::newRow("up in row 0") << QPoint(3, 0) << int(Qt::Key_Up) << QPoint(0, 0);
    QTest::newRow("down") << QPoint(1, 2) << int(Qt::Key_Down) << QPoint(1, 3);
    // Row 3 has no column 4, so the focus lands on that row's last cell, column 2.
    QTest::newRow("down to a short row") << QPoint(4, 2) << int(Qt::Key_Down)
                                         << QPoint(2, 3);
    QTest::newRow("down in the last row") << QPoint(1, 3) << int(Qt::Key_Down)
                                          << QPoint(1, 3);
    QTest::newRow("more cell passes arrows") << QPoint(2, 3) << int(Qt::Key_Left)
                                             << QPoint(1, 3);
}

void TestColorPicker::keyboard()
{
    QFETCH(QPoint, from);
    QFETCH(int, key);
    QFETCH(QPoint, to);

    ColorPickerPopup popup(-1, true);
    fill(popup, 17);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    popup.cellAt[from.y()][from.x()]->setFocus();
    // Focus may arrive a little after the window is exposed, hence the retry instead of a single
    // check.
    QTRY_VERIFY(popup.cellAt[from.y()][from.x()]->hasFocus());

    // The key goes to the focused cell, not to the popup, so this also covers the cell passing
    // arrow keys on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(popup.cellAt[to.y()][to.x()]->hasFocus());
    QVERIFY(popup.isVisible());
}

void TestColorPicker::returnPicksEscapeCloses()
{
    ColorPickerPopup popup(-1, true);
    fill(popup, 9);
    QSignalSpy picked(&popup, SIGNAL(selected(QColor)));
    QSignalSpy hid(&popup, SIGNAL(hid()));

    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    // Nine cells make three columns, so row 1, column 2 is cell 1 * 3 + 2 = 5.
    popup.cellAt[1][2]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked[0][0].value<QColor>(), popup.cellList[5]->color());
    QCOMPARE(popup.lastSelected(), popup.cellList[5]->color());
    QVERIFY(popup.cellList[5]->isSelected());
    // Cell 0 was selected when it was inserted; the pick must clear it.
    QVERIFY(!popup.cellList[0]->isSelected());
    QVERIFY(!popup.isVisible());
    QCOMPARE(hid.count(), 1);

    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!popup.isVisible());
    // Escape closes without a pick, so only the hid count goes up.
    QCOMPARE(picked.count(), 1);
    QCOMPARE(hid.count(), 2);
}

void TestColorPicker::showFocusesLastSelectedColumn()
{
    ColorPickerPopup popup(-1, true);
    fill(popup, 9);
    // Clears the mark the first cell got on insertion. setSelected on a cell leaves the others
    // alone, so several can be marked at once.
    for (ColorPickerItem *item : popup.cellList)
        item->setSelected(false);
    popup.cellList[7]->setSelected(true); // row 2, column 1
    popup.cellList[3]->setSelected(true); // row 1, column 0
    popup.cellList[5]->setSelected(true); // row 1, column 2
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    // Among several selected cells the one in the highest column gets the focus: cell 5 in column
    // 2 wins over cell 7, which is a row further down but in column 1.
    QTRY_VERIFY(popup.cellList[5]->hasFocus());
    popup.hide();

    for (ColorPickerItem *item : popup.cellList)
        item->setSelected(false);
    // With nothing selected the focus falls back to the first cell.
    popup.show();
    QTRY_VERIFY(popup.cellList[0]->hasFocus());
}

void TestColorPicker::releaseOutsideHides()
{
    ColorPickerPopup popup(-1, true);
    fill(popup, 4);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    // Positions are relative to the popup. The events are sent straight to it and handled before
    // sendEvent returns, so visibility can be checked at once.
    QMouseEvent inside(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&popup, &inside);
    QVERIFY(popup.isVisible());
    // Left of the popup and below its lower edge, as when the button is let go somewhere else on
    // the screen.
    QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(-5, popup.height() + 5),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&popup, &outside);
    QVERIFY(!popup.isVisible());
}

void TestColorPicker::staticGetColorRunsUntilHidden()
{
    // Stays -1 if the timer's code never gets as far as reading the popup, which the comparison
    // with 17 then shows.
    int cells = -1;
    QTimer::singleShot(0, this, [&] {
        auto *popup = qobject_cast<ColorPickerPopup *>(QApplication::activePopupWidget());
        QVERIFY(popup);
        cells = popup->cellList.size();
        // Allows a few pixels for the window frame.
        QVERIFY((popup->pos() - QPoint(30, 40)).manhattanLength() <= 4);
        QTest::mouseClick(popup->find(Qt::darkCyan), Qt::LeftButton);
    });
    // Blocks until the popup is hidden, by the click queued above, and returns the colour selected
    // last.
    QCOMPARE(QtColorPicker::getColor(QPoint(30, 40)), QColor(Qt::darkCyan));
    QCOMPARE(cells, 17);

    // Needs its own timer, as each one fires once and the second call opens a new popup.
    QTimer::singleShot(0, this, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
    });
    // Closed without a choice: the first colour, selected when it was inserted.
    QCOMPARE(QtColorPicker::getColor(QPoint(0, 0)), QColor(Qt::black));
}

QTEST_MAIN(TestColorPicker)
#include "tst_colorpicker.moc"
