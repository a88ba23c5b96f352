#include "progresspacer.h"

#include <QDialog>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The same pixels, but for the rounding of antialiased edges, which in a copy painted
// apart and then laid over the window's background may differ by two.
bool sameLook(QWidget *a, QWidget *b)
{
    const QImage x = a->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage y = b->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size())
        return false;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            if (qAbs(qRed(p) - qRed(q)) > 2 || qAbs(qGreen(p) - qGreen(q)) > 2
                || qAbs(qBlue(p) - qBlue(q)) > 2 || qAbs(qAlpha(p) - qAlpha(q)) > 2)
                return false;
        }
    }
    return true;
}

} // namespace

// A progress bar advanced under a pacer shows what the bar itself would paint, once
// the pacer has caught up, and every value is still set.
class TestProgressPacer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsWhatTheBarPaints_data();
    void showsWhatTheBarPaints();
    void everyValueIsSet();
    void barPaintsItselfAfterwards();
    void repaintsAtDisplayRate();

private:
    // Two bars side by side in a styled window: the paced one and one left alone.
    QDialog *window = nullptr;
    QProgressBar *paced = nullptr;
    QProgressBar *plain = nullptr;
};

void TestProgressPacer::init()
{
    window = new QDialog;
    window->setStyleSheet("* { font-size: 12px; }");
    auto *column = new QVBoxLayout(window);
    for (QProgressBar **bar : {&paced, &plain}) {
        *bar = new QProgressBar(window);
        (*bar)->setMaximum(8192);
        (*bar)->setValue(0);
        (*bar)->setFormat("Loading %p%");
        column->addWidget(*bar);
    }
    window->resize(300, 100);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestProgressPacer::cleanup()
{
    delete window;
    window = nullptr;
}

void TestProgressPacer::showsWhatTheBarPaints_data()
{
    QTest::addColumn<int>("last");
    QTest::newRow("one step") << 60;
    QTest::newRow("half") << 4080;
    QTest::newRow("all steps") << 8160;
}

void TestProgressPacer::showsWhatTheBarPaints()
{
    QFETCH(int, last);
    ProgressPacer pace(paced);
    for (int off = 0; off <= last; off += 60) {
        paced->setValue(off);
        QCoreApplication::processEvents();
    }
    plain->setValue(last);
    // The pacer paints the last value within its interval.
    QTRY_VERIFY_WITH_TIMEOUT(sameLook(paced, plain), 2000);
}

void TestProgressPacer::everyValueIsSet()
{
    QList<int> seen;
    connect(paced, &QProgressBar::valueChanged, this, [&](int v) { seen << v; });
    ProgressPacer pace(paced);
    QList<int> expected;
    for (int off = 60; off < 8192; off += 60) {
        paced->setValue(off);
        expected << off;
    }
    QCOMPARE(seen, expected);
    QCOMPARE(paced->value(), 8160);
}

void TestProgressPacer::barPaintsItselfAfterwards()
{
    {
        ProgressPacer pace(paced);
        for (int off = 0; off < 8192; off += 60)
            paced->setValue(off);
    }
    // A format set after the transfer shows at once, as the bar paints it.
    paced->setFormat("Update %p%");
    plain->setFormat("Update %p%");
    plain->setValue(8160);
    QVERIFY(sameLook(paced, plain));
}

// Each repaint of the bar is one paint and flush of its window. Values set faster than the
// display refreshes repaint it about once a refresh, not once a value.
void TestProgressPacer::repaintsAtDisplayRate()
{
    struct CountRepaints : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::UpdateRequest;
            return false;
        }
    } repaints;
    QCoreApplication::processEvents();
    window->installEventFilter(&repaints);
    QElapsedTimer clock;
    clock.start();
    int values = 0;
    {
        ProgressPacer pace(paced);
        for (int off = 60; off < 8192; off += 60, ++values)
            paced->setValue(off);
    }
    const qint64 elapsed = clock.elapsed();
    window->removeEventFilter(&repaints);
    QVERIFY2(repaints.count <= 2 + elapsed / 16,
             qPrintable(QString("%1 repaints for %2 values in %3 ms")
                            .arg(repaints.count).arg(values).arg(elapsed)));
    // The last value still shows.
    plain->setValue(8160);
    QTRY_VERIFY_WITH_TIMEOUT(sameLook(paced, plain), 2000);
}

QTEST_MAIN(TestProgressPacer)
#include "tst_progresspacer.moc"
