/*
 * Tests a QColorDialog subclass by walking its layout tree and by running its blocking static
 * calls. The layout cases reach child widgets by their position in Qt's own dialog layout, so they
 * depend on how Qt builds that dialog. The cases for the static calls first queue an answer with
 * answerDialog, then make the call; the answer runs inside the dialog's event loop, records what
 * the dialog shows and closes it.
 */
#include "colordialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Gives nullptr for a null layout, an index out of range or an item that is no layout, so calls
// can be nested and only the end result checked.
QLayout *sub(QLayout *layout, int index)
{
    QLayoutItem *item = layout ? layout->itemAt(index) : nullptr;
    return item ? item->layout() : nullptr;
}

QWidget *widget(QLayout *layout, int index)
{
    QLayoutItem *item = layout ? layout->itemAt(index) : nullptr;
    return item ? item->widget() : nullptr;
}

// Answers the colour dialog once it runs.
void answerDialog(std::function<void(QColorDialog *)> answer)
{
    // Must be queued before the blocking call, since nothing after that call runs until the dialog
    // closes. If no colour dialog is modal yet, the function queues itself again and tries on the
    // next pass of the event loop. The answer has to accept or reject the dialog, or the blocking
    // call doesn't return.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerDialog(answer);
            return;
        }
        answer(dialog);
    });
}

} // namespace

// The trimmed standard colour dialog: what it hides and stretches, and its two entry
// points.
class TestColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void leftColumnHiddenNotRemoved();
    void colourFieldGrowsWithTheDialog();
    void getRgba_data();
    void getRgba();
    void getColorTitleAndOptions();
};

void TestColorDialog::leftColumnHiddenNotRemoved()
{
    // An untouched Qt dialog serves as the reference: the left column must hold as many items as
    // here, with its widgets hidden in one and not in the other.
    QColorDialog plain;
    ColorDialog dialog(nullptr);
    QLayout *plainLeft = sub(sub(plain.layout(), 0), 0);
    QLayout *left = sub(sub(dialog.layout(), 0), 0);
    QVERIFY(plainLeft && left);
    QCOMPARE(left->count(), plainLeft->count());
    int widgets = 0;
    for (int i = 0; i < left->count(); ++i) {
        if (QWidget *w = widget(left, i)) {
            ++widgets;
            // The dialog isn't shown in this case, so isVisible would be false for every child.
            // isHidden is true only for those hidden explicitly.
            QVERIFY2(w->isHidden(), w->metaObject()->className());
            QVERIFY(!widget(plainLeft, i)->isHidden());
        }
    }
    QVERIFY(widgets >= 3);   // basic colours, screen picker, custom colours
    // The value fields below the picker row stay.
    QWidget *values = widget(sub(sub(dialog.layout(), 0), 1), 2);
    QVERIFY(values);
    QVERIFY(!values->isHidden());
}

void TestColorDialog::colourFieldGrowsWithTheDialog()
{
    ColorDialog dialog(nullptr);
    // A fixed size constraint would tie the dialog to its size hint and make the stretch factors
    // below pointless.
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetDefaultConstraint);
    QLayout *right = sub(sub(dialog.layout(), 0), 1);
    QLayout *pickerRow = sub(right, 0);
    QWidget *field = widget(sub(pickerRow, 0), 1);
    QWidget *luminance = widget(pickerRow, 2);
    QVERIFY(field && luminance);
    QCOMPARE(static_cast<QBoxLayout *>(right)->stretch(0), 1);
    QCOMPARE(static_cast<QBoxLayout *>(pickerRow)->stretch(0), 4);
    QCOMPARE(static_cast<QBoxLayout *>(pickerRow)->stretch(2), 1);
    // A small maximum width would stop the bar from growing whatever its stretch.
    QCOMPARE(luminance->maximumWidth(), 9999);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize field0 = field->size();
    const QSize luminance0 = luminance->size();
    dialog.resize(dialog.width() + 300, dialog.height() + 200);
    // Applies the new geometry at once, so the sizes read next are not the old ones.
    dialog.layout()->activate();
    QVERIFY(field->width() > field0.width() + 100);
    QVERIFY(field->height() > field0.height() + 100);
    QVERIFY(luminance->width() > luminance0.width());
    // The field takes four parts of the width, the bar one.
    QVERIFY(field->width() > 2 * luminance->width());
}

void TestColorDialog::getRgba_data()
{
    QTest::addColumn<QRgb>("initial");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QRgb>("picked");
    QTest::addColumn<QRgb>("result");
    // The dialog opens on 0xff112233, yet cancelling must give back 0x80112233, so the result
    // can't come from the dialog's colour. A picked value of 0 means that the answer picks
    // nothing.
    QTest::newRow("cancel keeps the initial value") << QRgb(0x80112233) << false << QRgb(0)
                                                    << QRgb(0x80112233);
    QTest::newRow("picked with its alpha") << QRgb(0x80112233) << true << QRgb(0x400a141e)
                                           << QRgb(0x400a141e);
    // Shows the effect of opening opaque: 0x00ffffff accepted without a change comes back as
    // 0xffffffff.
    QTest::newRow("accepted as opened") << QRgb(0x00ffffff) << true << QRgb(0)
                                        << QRgb(0xffffffff);
}

void TestColorDialog::getRgba()
{
    QFETCH(QRgb, initial);
    QFETCH(bool, accept);
    QFETCH(QRgb, picked);
    QFETCH(QRgb, result);
    QRgb opened = 0;
    bool alphaShown = false;
    bool trimmed = false;
    // Capturing locals by reference works because the answer runs during the getRgba call below,
    // while they still exist.
    answerDialog([&](QColorDialog *dialog) {
        trimmed = qobject_cast<ColorDialog *>(dialog) != nullptr;
        opened = dialog->currentColor().rgba();
        alphaShown = dialog->testOption(QColorDialog::ShowAlphaChannel);
        if (picked)
            dialog->setCurrentColor(QColor::fromRgba(picked));
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    // Starts as the opposite of the expected value, so the comparison fails if the call leaves ok
    // unwritten.
    bool ok = !accept;
    QCOMPARE(ColorDialog::getRgba(initial, &ok, nullptr), result);
    QCOMPARE(ok, accept);
    QVERIFY(trimmed);
    QVERIFY(alphaShown);
    // The dialog opens on the colour, opaque.
    QCOMPARE(opened, initial | 0xff000000u);

    // The second run checks that a null ok pointer is accepted.
    answerDialog([](QColorDialog *dialog) { dialog->reject(); });
    QCOMPARE(ColorDialog::getRgba(initial, nullptr, nullptr), initial);
}

void TestColorDialog::getColorTitleAndOptions()
{
    QWidget parent;
    QString title;
    QWidget *parentSeen = nullptr;
    bool noButtons = false;
    answerDialog([&](QColorDialog *dialog) {
        title = dialog->windowTitle();
        parentSeen = dialog->parentWidget();
        noButtons = dialog->testOption(QColorDialog::NoButtons);
        dialog->setCurrentColor(Qt::red);
        dialog->accept();
    });
    // Without buttons the dialog can still be closed by accept() from code, as the answer does.
    const QColor colour =
        ColorDialog::getColor(Qt::blue, &parent, "Pick", QColorDialog::NoButtons);
    QCOMPARE(colour, QColor(Qt::red));
    QCOMPARE(title, QString("Pick"));
    QCOMPARE(parentSeen, &parent);
    QVERIFY(noButtons);

    answerDialog([&](QColorDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    // Unlike getRgba, which falls back to the initial value, getColor reports a cancel as an
    // invalid colour.
    QVERIFY(!ColorDialog::getColor(Qt::blue, nullptr, QString(), {}).isValid());
    QCOMPARE(title, QColorDialog().windowTitle());   // an empty title keeps the standard one
}

QTEST_MAIN(TestColorDialog)
#include "tst_colordialog.moc"
