#include "boxanswerer.h"
#include "devcom2.h"
#include "devicecfg.h"
#include "maindialog.h"
#include "netguard.h"
#include "paru16.h"
#include "simboard.h"
#include "simbridge.h"
#include "simudp.h"
#include "tcpio.h"
#include "ui_maindialog.h"
#include "usbio.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

// The real main window connects to a simulated dynamic device, over UDP and behind a
// network bridge whose blocks are larger than a USB frame, reads its description and
// sends an edit back.
class TestDynamicConnect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boardIsDescribedReadAndEdited_data();
    void boardIsDescribedReadAndEdited();

private:
    std::unique_ptr<SimBoard> board;
    std::unique_ptr<SimUdp> udp;
    std::unique_ptr<SimBridge> bridge;
    std::unique_ptr<MainDialog> window;
};

namespace {

QByteArray u16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

QByteArray u32(quint32 v)
{
    return u16(int(v & 0xFFFF)) + u16(int(v >> 16));
}

// Group 1, coin validator 2, item n: a 16-bit number in the range 0 to 1000.
unsigned int coinUid(int item)
{
    return 1u << 30 | 0x02u << 24 | 1u << 20 | 2u << 12 | unsigned(item);
}

constexpr int records = 40;   // 400 bytes: several blocks of either size

} // namespace

void TestDynamicConnect::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestDynamicConnect::init()
{
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    board = std::make_unique<SimBoard>();
    board->triple[0] = 0x0101;
    board->triple[1] = 0x0200;
    board->triple[2] = 0x0001;
    for (int i = 1; i <= records; ++i)
        board->groups[0] << u32(coinUid(i)) + u16(0) + u16(1000) + u16(10 * i);
}

void TestDynamicConnect::cleanup()
{
    window.reset();
    udp.reset();
    bridge.reset();
    board.reset();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestDynamicConnect::boardIsDescribedReadAndEdited_data()
{
    QTest::addColumn<bool>("viaBridge");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("groupOneBlocks");
    QTest::newRow("udp") << false << 60 << 7;
    QTest::newRow("bridge, 253-byte blocks") << true << 253 << 2;
}

void TestDynamicConnect::boardIsDescribedReadAndEdited()
{
    QFETCH(bool, viaBridge);
    QFETCH(int, blockSize);
    QFETCH(int, groupOneBlocks);
    board->dynamicBlockSize = blockSize;
    if (viaBridge) {
        board->controllerName = "DYN-1";
        bridge = std::make_unique<SimBridge>(board.get());
        QVERIFY(bridge->start(QHostAddress("127.0.0.2")));
    } else {
        udp = std::make_unique<SimUdp>(board.get());
        QVERIFY(udp->start());
    }
    // The bridge offers no machine-setup block: its read is answered with a box.
    BoxAnswerer boxes;
    window = std::make_unique<MainDialog>();
    if (viaBridge) {
        QPushButton *button = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (QPushButton *b :
                     window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>()) {
                    if (b->text() == "DYN-1")
                        button = b;
                }
                return button != nullptr;
            },
            6000));
        button->click();
    }
    QVERIFY(QTest::qWaitFor(
        [this] {
            return window->ui->conStatus->text() == QLatin1String("Connected")
                   && window->ui->progressBar->isHidden();
        },
        8000));
    QVERIFY(qobject_cast<DevCom2 *>(DeviceCfg::current));
    const QString unsupported = QCoreApplication::translate("TcpIo", "Unspported") + "|"
                                + QCoreApplication::translate("TcpIo", "Unsupported function");
    QCOMPARE(boxes.boxes, viaBridge ? QStringList{unsupported} : QStringList());

    // The stream requests: group 1 by its start word, then 0 until its last block.
    const SimBoard::Frame::Via via = viaBridge ? SimBoard::Frame::Tcp : SimBoard::Frame::Udp;
    const int readCode = viaBridge ? 0x04 : 0x03;
    QList<QByteArray> requests;
    for (const QByteArray &frame : board->received(via)) {
        if (frame.size() >= 2 && quint8(frame[0]) == readCode)
            requests << frame;
    }
    QCOMPARE(requests.size(), groupOneBlocks + 2);
    QCOMPARE(requests.first().right(4), u32(0x40000000));
    for (int i = 1; i < groupOneBlocks; ++i)
        QCOMPARE(requests[i].right(4), u32(0));
    QCOMPARE(requests[groupOneBlocks].right(4), u32(0x80000000));

    // Every record arrived whole and got its editor, showing the board's value.
    const auto editors = window->ui->scrollAreaWidgetContents->findChildren<ParU16 *>();
    QCOMPARE(editors.size(), records);
    for (ParU16 *editor : editors)
        QCOMPARE(editor->par->val, quint16(10 * (editor->par->uid & 0xFFF)));
    QVERIFY(board->dynWritten.isEmpty());

    // Return in an editor toggles no area: no button of the window is a default one.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    int shown = 0;
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (!b->isVisible())
            continue;
        ++shown;
        QVERIFY2(!b->autoDefault() && !b->isDefault(), qPrintable(b->objectName()));
    }
    QVERIFY(shown > records);

    // An edit goes back as that parameter's record.
    ParU16 *editor = editors.first();
    const unsigned int uid = editor->par->uid;
    editor->par->setVal(777);
    Par::memoryChange(uid, 0);
    QTRY_VERIFY(!board->dynWritten.isEmpty());
    QCOMPARE(board->dynWritten, u32(uid) + u16(777));
}

QTEST_MAIN(TestDynamicConnect)
#include "tst_dynamicconnect.moc"
