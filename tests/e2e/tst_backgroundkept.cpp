#include "boardsfixture.h"
#include "colorcode.h"
#include "devvqfixed.h"
#include "parbackground.h"
#include "qtcolorpicker.h"
#include "testbytes.h"
#include "ui_parbackground.h"

#include <QComboBox>
#include <QtTest>

using namespace boards;

// A view background of a fixed family whose mode has no entry in its editor keeps the
// board's bytes after the read, and an edit of its colour sends the mode as the board
// held it; in the real window of either program over emulated USB.
class TestBackgroundKept : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void modeWithoutEntryIsKept_data();
    void modeWithoutEntryIsKept();
};

namespace {

ParBackground *backgroundAt(QWidget *contents, int offset)
{
    for (ParBackground *editor : contents->findChildren<ParBackground *>()) {
        if (editor->id == offset)
            return editor;
    }
    return nullptr;
}

} // namespace

void TestBackgroundKept::modeWithoutEntryIsKept_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("mode");
    // 278 offers Solid and Waves, 690 every mode.
    QTest::newRow("Timer where it is not offered") << 278 << 4;
    QTest::newRow("erased") << 278 << 0xFFFF;
    QTest::newRow("a mode that does not exist") << 690 << 8;
    QTest::newRow("no mode") << 690 << 0;
}

void TestBackgroundKept::modeWithoutEntryIsKept()
{
    QFETCH(int, offset);
    QFETCH(int, mode);
    VQ_REQUIRE_USB();
    SimBoard *board = newBoard(firstGeneration, 3);
    const QByteArray held = u16(mode) + u16(0x1234) + u16(0x5678);
    board->cfg.replace(offset, 6, held);
    QVERIFY(plugUsb(board, 4));
    startWindow();
    QVERIFY(waitConnectedAndRead());
    ParBackground *editor = backgroundAt(window->ui->scrollAreaWidgetContents, offset);
    QVERIFY(editor);
    QCOMPARE(editor->ui->mode->currentIndex(), -1);

    auto *model = static_cast<DevVqFixed *>(DeviceCfg::current);
    const auto image = [model, offset] {
        return QByteArray(reinterpret_cast<const char *>(model->cfgImage) + offset, 6);
    };
    QCOMPARE(image().toHex(' '), held.toHex(' '));

    board->clearFrames();
    editor->ui->col0->setCurrentColor(QColor(255, 0, 0));
    const QByteArray edited = u16(mode) + u16(ColorCode::fromColor(QColor(255, 0, 0)))
                              + u16(0x5678);
    QTRY_COMPARE(frames(board, 4, SimBoard::Frame::Usb).size(), 1);
    QCOMPARE(frames(board, 4, SimBoard::Frame::Usb).first().mid(2).toHex(' '),
             (u16(offset) + edited).toHex(' '));
    QCOMPARE(image().toHex(' '), edited.toHex(' '));
}

QTEST_MAIN(TestBackgroundKept)
#include "tst_backgroundkept.moc"
