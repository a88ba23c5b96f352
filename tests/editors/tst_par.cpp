/*
 * Tests the static helpers of Par: reporting memory changes to the current model, suppressing
 * those reports, setting up title labels and recognising erased bytes. A change passes from
 * Par::memoryChange() to DeviceCfg::current, here a RecordingModel that keeps the id and the
 * second argument as a pair for comparison. The suppression counter and the current model are
 * static, so init() sets both before a test and cleanup() resets the counter after it.
 */
#include "devicecfg.h"
#include "par.h"
#include "recordingmodel.h"

#include <QLabel>
#include <QtTest>

class TestPar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reportsReachTheCurrentModel();
    void suppressionNests();
    void blockerRestoresTheCounter();
    void titleHiddenByContainer_data();
    void titleHiddenByContainer();
    void titleCarriesLabelAndHelpLink();
    void hiddenTitleHasNoTextAndNoLink();
    void erasedValues_data();
    void erasedValues();

private:
    RecordingModel *model = nullptr;
};

void TestPar::init()
{
    RecordingModel::clearRegistry();
    model = new RecordingModel("m");
    DeviceCfg::current = model;
    // A failed check returns from its test at once and may leave the counter raised, which would
    // silence the tests after it.
    Par::disableUpdates = 0;
}

void TestPar::cleanup()
{
    delete model;
    RecordingModel::clearRegistry();
    Par::disableUpdates = 0;
}

void TestPar::reportsReachTheCurrentModel()
{
    Par::memoryChange(7052, 2);
    Par::memoryChange(0x8000 | 12, 1);
    Par::memoryChange(0x42000801, 0);
    // 0x8000 | 12 arrives as 0x800C, so the id is passed on with its high bits intact, and in call
    // order.
    QCOMPARE(model->changes,
             (QList<QPair<int, int>>{{7052, 2}, {0x800C, 1}, {0x42000801, 0}}));
}

void TestPar::suppressionNests()
{
    ++Par::disableUpdates;
    ++Par::disableUpdates;
    Par::memoryChange(1, 1);
    --Par::disableUpdates;
    // The counter is down from 2 to 1 here, which still suppresses; a suppressed change is
    // dropped, not queued, so only {3, 1} arrives.
    Par::memoryChange(2, 1);
    QVERIFY(model->changes.isEmpty());
    --Par::disableUpdates;
    Par::memoryChange(3, 1);
    QCOMPARE(model->changes, (QList<QPair<int, int>>{{3, 1}}));
}

void TestPar::blockerRestoresTheCounter()
{
    {
        ParUpdatesBlocker outer;
        {
            ParUpdatesBlocker inner;
            QCOMPARE(Par::disableUpdates, 2);
        }
        Par::memoryChange(1, 1);
        QCOMPARE(Par::disableUpdates, 1);
    }
    QCOMPARE(Par::disableUpdates, 0);
    QVERIFY(model->changes.isEmpty());
}

void TestPar::titleHiddenByContainer_data()
{
    QTest::addColumn<QVariant>("property");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("int 1") << QVariant(1) << true;
    QTest::newRow("int 0") << QVariant(0) << false;
    QTest::newRow("bool true") << QVariant(true) << true;
}

void TestPar::titleHiddenByContainer()
{
    QFETCH(QVariant, property);
    QFETCH(bool, hidden);
    QWidget container;
    if (property.isValid())
        container.setProperty("hideTitle", property);
    QCOMPARE(Par::titleHidden(&container), hidden);
}

void TestPar::titleCarriesLabelAndHelpLink()
{
    QLabel label;
    Par::setupTitle(&label, 7052);
    QCOMPARE(label.text(), "Label 7052" + DeviceCfg::info(7052));
    QVERIFY(label.text().contains("href=\"#ln7052\""));
}

void TestPar::hiddenTitleHasNoTextAndNoLink()
{
    QWidget window;
    auto *label = new QLabel("old", &window);
    // A child of an unshown window is never visible, so without show() the last check would pass
    // whatever setupTitle() did.
    window.show();
    Par::setupTitle(label, 7052, true);
    QVERIFY(label->text().isEmpty());
    QVERIFY(!label->isVisible());
}

void TestPar::erasedValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("erased");
    QTest::newRow("erased byte") << QByteArray("\xff") << true;
    QTest::newRow("erased word") << QByteArray("\xff\xff") << true;
    QTest::newRow("low byte set") << QByteArray("\xfe\xff") << false;
    QTest::newRow("high byte set") << QByteArray("\xff\x7f") << false;
    // The length is given because the one-argument constructor would stop at the first NUL and
    // yield an empty array.
    QTest::newRow("zero") << QByteArray("\x00\x00", 2) << false;
}

void TestPar::erasedValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, erased);
    QCOMPARE(Par::isErased(reinterpret_cast<const unsigned char *>(bytes.constData()),
                           bytes.size()),
             erased);
}

QTEST_MAIN(TestPar)
#include "tst_par.moc"
