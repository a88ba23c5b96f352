#include "boxanswerer.h"
#include "devcom2.h"
#include "devicecfg.h"
#include "maindialog.h"
#include "netguard.h"
#include "paru16.h"
#include "paru16a16.h"
#include "simboard.h"
#include "simbridge.h"
#include "simudp.h"
#include "sliderhandle.h"
#include "tcpio.h"
#include "testbytes.h"
#include "ui_maindialog.h"
#include "usbio.h"

#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QWindow>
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
    void sixteenValuesShowAndAreDragged();

private:
    std::unique_ptr<SimBoard> board;
    std::unique_ptr<SimUdp> udp;
    std::unique_ptr<SimBridge> bridge;
    std::unique_ptr<MainDialog> window;
};

namespace {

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

void TestDynamicConnect::sixteenValuesShowAndAreDragged()
{
    // One parameter of sixteen numbers 0 to 100, all 0, in the coin validator's area.
    const unsigned int uid = 1u << 30 | 0x08u << 24 | 1u << 20 | 2u << 12 | 50u;
    QByteArray record = u32(uid) + u16(0) + u16(100);
    for (int i = 0; i < 16; ++i)
        record += u16(0);
    board->groups[0] = {record};
    udp = std::make_unique<SimUdp>(board.get());
    QVERIFY(udp->start());
    window = std::make_unique<MainDialog>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(QTest::qWaitFor(
        [this] {
            return window->ui->conStatus->text() == QLatin1String("Connected")
                   && window->ui->progressBar->isHidden();
        },
        8000));
    auto *area = window->ui->scrollAreaWidgetContents->findChild<QPushButton *>("tab2Button");
    QVERIFY(area);
    area->click();
    auto *editor = window->ui->scrollAreaWidgetContents->findChild<ParU16A16 *>();
    QVERIFY(editor && editor->isVisible());
    const auto sliders = editor->findChildren<QSlider *>();
    QCOMPARE(sliders.size(), 16);
    QSlider *slider = sliders.first();
    // Once the opened area is laid out, there is room for the handle to move.
    QTRY_VERIFY2(slider->width() >= 20 && slider->height() >= 60,
                 qPrintable(QString("%1 x %2").arg(slider->width()).arg(slider->height())));

    // Dragged by its handle with the mouse, as in the window, up by half its height. The
    // parameters of the earlier cases are still in the area: the slider is scrolled to.
    for (QWidget *p = slider->parentWidget(); p; p = p->parentWidget()) {
        if (auto *view = qobject_cast<QScrollArea *>(p))
            view->ensureWidgetVisible(slider);
    }
    QApplication::processEvents();
    const QRect handle = sliderHandle(slider);
    QVERIFY(slider->rect().contains(handle));
    QWindow *screen = window->windowHandle();
    const QPoint from = slider->mapTo(window.get(), handle.center());
    QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, from);
    // The window's kinetic scrolling hands the press on a moment later.
    QTRY_VERIFY(slider->isSliderDown());
    for (int dy = 4; dy <= slider->height() / 2; dy += 4)
        QTest::mouseMove(screen, from - QPoint(0, dy));
    QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier,
                        from - QPoint(0, slider->height() / 2));
    QTRY_VERIFY(slider->value() > 20);
    QTRY_VERIFY(!board->dynWritten.isEmpty());
    QCOMPARE(board->dynWritten.left(4), u32(uid));
}

QTEST_MAIN(TestDynamicConnect)
#include "tst_dynamicconnect.moc"
