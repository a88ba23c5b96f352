#include "boardsfixture.h"
#include "cfgparhost.h"
#include "modal.h"
#include "testbytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace boards;

// A dynamic device that describes more parameters than the program holds, and a dump of
// more records than that, in the real window of either program over emulated USB.
class TestDynamicBound : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void descriptionBeyondTheStoreIsRefused();
    void dumpBeyondTheStoreIsRefused_data();
    void dumpBeyondTheStoreIsRefused();

private:
    QList<Par *> editors() const
    {
        return window->ui->scrollAreaWidgetContents->findChildren<Par *>();
    }
};

namespace {

const QList<int> dynamicDevice{0x0101, 0x0200, 0x0001};
const char dumpRefusedBox[] = "Load|Invalid file format. Load is incomplete and current "
                              "configuration corrupted.";

// Group 1, a 16-bit mask of an area of its own, numbered i.
quint32 maskUid(int i)
{
    return 1u << 30 | 0x05u << 24 | 6u << 20 | quint32(i >> 11) << 12 | quint32(i & 0x7FF);
}

// Group 1, coin validator 2, item i: a number in the range 0 to 1000.
quint32 numberUid(int i)
{
    return 1u << 30 | 0x02u << 24 | 1u << 20 | 2u << 12 | quint32(i);
}

void describeNumbers(SimBoard *board, int count)
{
    for (int i = 1; i <= count; ++i)
        board->groups[0] << u32(numberUid(i)) + u16(0) + u16(1000) + u16(i);
}

} // namespace

void TestDynamicBound::descriptionBeyondTheStoreIsRefused()
{
    VQ_REQUIRE_USB();
    const int held = CfgParHost::held();
    SimBoard *big = newBoard(dynamicDevice, 3);
    for (int i = 0; i <= CfgParHost::maxHeld; ++i)
        big->groups[0] << u32(maskUid(i)) + u16(i);
    SimUsbDevice *device = plugUsb(big, 4);
    QVERIFY(device);
    Modals modals;
    startWindow();
    QTRY_COMPARE_WITH_TIMEOUT(modals.boxes, QStringList{readFailedBox}, 30000);
    // Nothing of the description was built or kept.
    QVERIFY(editors().isEmpty());
    QCOMPARE(CfgParHost::held(), held);

    // The next board is read as if the first had never been there.
    device->unplug();
    scanSoon();
    QVERIFY(waitStatus(disconnectedText, 3 * UsbIo::scanPeriod));
    SimBoard *small = newBoard(dynamicDevice, 5);
    describeNumbers(small, 5);
    QVERIFY(plugUsb(small, 5));
    scanSoon();
    QVERIFY(waitConnectedAndRead(3 * UsbIo::scanPeriod));
    QCOMPARE(editors().size(), 5);
    QCOMPARE(modals.boxes, QStringList{readFailedBox});
    QVERIFY(CfgParHost::held() <= held + 5);
}

void TestDynamicBound::dumpBeyondTheStoreIsRefused_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("loads");
    QTest::newRow("as many records as the program holds") << CfgParHost::maxHeld << true;
    QTest::newRow("one more") << CfgParHost::maxHeld + 1 << false;
}

void TestDynamicBound::dumpBeyondTheStoreIsRefused()
{
    QFETCH(int, records);
    QFETCH(bool, loads);
    VQ_REQUIRE_USB();
    SimBoard *board = newBoard(dynamicDevice, 7);
    describeNumbers(board, 5);
    QVERIFY(plugUsb(board, 4));
    startWindow();
    QVERIFY(waitConnectedAndRead());
    QCOMPARE(editors().size(), 5);

    QTemporaryDir dir;
    const QString path = dir.filePath("dump.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray bytes("DevCom2", 8);
    for (int i = 0; i < records; ++i)
        bytes += u32(numberUid(1 + i % 5)) + u16(500 + i % 5);
    file.write(bytes);
    file.close();
    const int writes = board->dynWrites;
    Modals modals;
    answerFileDialog(path);
    window->load();
    QTest::qWait(200);
    QCOMPARE(modals.boxes, loads ? QStringList() : QStringList{dumpRefusedBox});
    // Only a dump that loaded is written to the board.
    QCOMPARE(board->dynWrites > writes, loads);
}

QTEST_MAIN(TestDynamicBound)
#include "tst_dynamicbound.moc"
