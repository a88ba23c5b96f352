#include "boxanswerer.h"
#include "bridgedboard.h"
#include "devesprelay.h"
#include "devicecfg.h"
#include "fifowatch.h"
#include "maindialog.h"
#include "modal.h"
#include "netguard.h"
#include "simboard.h"
#include "simbridge.h"
#include "tcpio.h"
#include "testbytes.h"
#include "ui_maindialog.h"

#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The real main window logs in to a simulated bridge board, shows its version and
// sends it a firmware file.
class TestBridgeBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginShowsTheVersionWithoutReadingTheBoard();
    void versionIsShownAsItStands();
    void firmwareIsSentInFramesThenTheBoardIsReset_data();
    void firmwareIsSentInFramesThenTheBoardIsReset();
    void refusedFramesEndTheUploadWithItsFailureBox_data();
    void refusedFramesEndTheUploadWithItsFailureBox();
    void unusableFilesAreReported_data();
    void unusableFilesAreReported();
    void cancelledChoiceChangesNothing();
    void modelAnswersWithoutAConfiguration();

private:
    void connectBridgeBoard();
    QPushButton *updateButton() const;
    QString writeFile(const QString &name, const QByteArray &bytes);
    QList<QByteArray> frames(int code) const;

    // The bridge holds a raw pointer to the board, so the board is declared first and, if
    // cleanup() has not run, destroyed after the bridge.
    std::unique_ptr<SimBoard> board;
    std::unique_ptr<SimBridge> bridge;
    std::unique_ptr<MainDialog> window;
    // One directory serves the whole run, so a test that writes a name used before replaces that
    // file's contents.
    QTemporaryDir dir;
};

namespace {

// Multiplying by 7 makes the bytes run through all 256 values before repeating. Neighbouring
// 240-byte pieces therefore differ, and a piece lost or swapped with its neighbour shows when the
// data is compared.
QByteArray image(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}

} // namespace

void TestBridgeBoard::initTestCase()
{
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestBridgeBoard::init()
{
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    board = std::make_unique<SimBoard>();
    bridge = startBridgeFor(board.get(), "127.0.0.2", "WASH-05", "Gate 5", "pass",
                            "2.7 build 12");
    QVERIFY(bridge);
    window = std::make_unique<MainDialog>();
    window->settings.setValue("lang", "en");
    window->loadLang();
}

void TestBridgeBoard::cleanup()
{
    // The window goes first, while the bridge it may still be connected to exists; the board goes
    // last because the bridge points to it.
    window.reset();
    bridge.reset();
    board.reset();
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestBridgeBoard::connectBridgeBoard()
{
    QPushButton *button = nullptr;
    // The button appears only once the bridge has been discovered, so the search is repeated while
    // events run, for up to six seconds. It looks for the bridge's own name, not the controller
    // name.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const auto buttons =
                window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>();
            for (QPushButton *b : buttons) {
                if (b->text() == "Gate 5")
                    button = b;
            }
            return button != nullptr;
        },
        6000));
    // The answer must be armed before the click, because the password dialog opens during it. The
    // status is compared right after, without waiting, so the login has to be complete when
    // click() returns.
    answerModal([](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY2(dialog, "expected the password dialog");
        dialog->setTextValue("pass");
        dialog->accept();
    });
    button->click();
    QCOMPARE(window->ui->conStatus->text(), QString("Connected"));
    QVERIFY(qobject_cast<DevEspRelay *>(DeviceCfg::current));
    board->clearFrames();
}

QPushButton *TestBridgeBoard::updateButton() const
{
    const auto buttons = window->ui->scrollAreaWidgetContents->findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == "Update firmware")
            return b;
    }
    return nullptr;
}

// The file is closed, and so flushed, when the local QFile goes out of scope. The path is returned
// even if opening failed.
QString TestBridgeBoard::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QList<QByteArray> TestBridgeBoard::frames(int code) const
{
    QList<QByteArray> found;
    for (const QByteArray &frame : board->received(SimBoard::Frame::Tcp)) {
        if (!frame.isEmpty() && quint8(frame[0]) == code)
            found << frame;
    }
    return found;
}

void TestBridgeBoard::loginShowsTheVersionWithoutReadingTheBoard()
{
    BoxAnswerer boxes;   // a device error box, if one came
    connectBridgeBoard();
    // The leading 2.7 of the version text is expected as major number in the high byte and minor
    // in the low one.
    QCOMPARE(DeviceCfg::current->ver[0], quint16(0x0207));
    QCOMPARE(DeviceCfg::current->ver[1], quint16(0xE000));
    const auto labels = window->ui->scrollAreaWidgetContents->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first()->text(), QString("2.7 build 12"));
    QVERIFY(updateButton());
    // Nothing was read and no failure was reported.
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(board->received(SimBoard::Frame::Tcp).isEmpty());
    QVERIFY(window->ui->progressBar->isHidden());
    QVERIFY(!window->ui->butDevSave->isHidden());
}

void TestBridgeBoard::versionIsShownAsItStands()
{
    // Laid out as rich text, the image would open the FIFO and hang the window for good.
    FifoWatch fifo(dir.filePath("fifo"));
    QVERIFY(fifo.isMade());
    board->bridgeVersion = QString("1.0<img src=\"%1\"> <b>ok</b> &amp;").arg(fifo.path);
    window->show();
    connectBridgeBoard();
    const auto labels = window->ui->scrollAreaWidgetContents->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 1);
    QLabel *version = labels.first();
    QCOMPARE(version->textFormat(), Qt::PlainText);
    QCOMPARE(version->text(), board->bridgeVersion);
    version->grab();
    QVERIFY2(!fifo.wasOpened(), "the FIFO was opened");
}

void TestBridgeBoard::firmwareIsSentInFramesThenTheBoardIsReset_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("params");
    QTest::addColumn<QList<int>>("sizes");
    // Each parameter is the number of bytes still to send, the frame's own included: 500, then
    // 260, then 20.
    QTest::newRow("100 bytes") << 100 << QList<int>{100} << QList<int>{100};
    QTest::newRow("500 bytes") << 500 << QList<int>{500, 260, 20} << QList<int>{240, 240, 20};
    QTest::newRow("20 bytes") << 20 << QList<int>{20} << QList<int>{20};
    // 70000 - 65536 = 4464, and after one frame 69760 - 65536 = 4224. Only the first two of the
    // 292 data frames are listed.
    QTest::newRow("240 bytes") << 240 << QList<int>{240} << QList<int>{240};
    // The parameter is cut to 16 bits.
    QTest::newRow("70000 bytes") << 70000 << QList<int>{4464, 4224} << QList<int>{240, 240};
}

void TestBridgeBoard::firmwareIsSentInFramesThenTheBoardIsReset()
{
    QFETCH(int, size);
    QFETCH(QList<int>, params);
    QFETCH(QList<int>, sizes);
    connectBridgeBoard();
    const QByteArray bytes = image(size);
    const QString path = writeFile("update.efrm", bytes);
    // What the bar says while the frames go, whatever used it before.
    window->ui->progressBar->setFormat("Loading configuration %p%");
    QStringList barTexts;
    board->observer = [&](const SimBoard::Frame &frame, const SimBoard::Answer &) {
        if (frame.data.size() > 2 && quint8(frame.data[0]) == 0xEF && word(frame.data, 2) != 0)
            barTexts << window->ui->progressBar->format();
    };

    BoxAnswerer boxes;
    answerFileDialog(path);
    updateButton()->click();
    board->observer = nullptr;
    QCOMPARE(window->lastDir, dir.path());
    QCOMPARE(barTexts, QVector<QString>((size + 239) / 240, "Sending firmware %p%").toList());
    // Once the board was told to restart, and not before.
    QCOMPARE(boxes.boxes,
             QStringList{"Firmware|The firmware was sent. The device restarts with it."});

    const QList<QByteArray> sent = frames(0xEF);
    QCOMPARE(sent.size(), 1 + (size + 239) / 240);
    // The first frame: parameter 0, the size, the file's last 32 bytes.
    QCOMPARE(word(sent[0], 2), 0);
    QByteArray header(4, '\0');
    for (int i = 0; i < 4; ++i)
        header[i] = char(quint32(size) >> (8 * i));
    QCOMPARE(sent[0].mid(4), header + bytes.right(32));
    for (int i = 0; i < params.size(); ++i) {
        QCOMPARE(word(sent[1 + i], 2), params[i]);
        QCOMPARE(sent[1 + i].size(), 4 + sizes[i]);
    }
    QByteArray data;
    for (int i = 1; i < sent.size(); ++i)
        data += sent[i].mid(4);
    QCOMPARE(data, bytes);
    QTRY_COMPARE(board->resets, 1);
    QCOMPARE(frames(0xEE).size(), 1);
    QVERIFY(window->ui->progressBar->isHidden());
}

void TestBridgeBoard::refusedFramesEndTheUploadWithItsFailureBox_data()
{
    QTest::addColumn<int>("refused");
    QTest::newRow("first frame") << 0;
    QTest::newRow("second data frame") << 2;
}

void TestBridgeBoard::refusedFramesEndTheUploadWithItsFailureBox()
{
    QFETCH(int, refused);
    connectBridgeBoard();
    SimBoard::Fault fault;
    fault.kind = SimBoard::Fault::StatusByte;   // the reply's length byte
    fault.command = 0xEF;
    // The number of matching frames let through first. With 2, the header and the first data frame
    // pass and the third is refused, so three frames arrive of the six that 1000 bytes would take.
    fault.after = refused;
    fault.value = 5;
    board->addFault(fault);
    const QString path = writeFile("update.efrm", image(1000));

    BoxAnswerer boxes;
    answerFileDialog(path);
    updateButton()->click();
    QCOMPARE(frames(0xEF).size(), refused + 1);
    QVERIFY(window->ui->progressBar->isHidden());
    // A failed upload must not go on to the reset command.
    QVERIFY(frames(0xEE).isEmpty());
    QCOMPARE(board->resets, 0);
    QCOMPARE(boxes.boxes, QStringList{"Firmware|Load failed"});
}

void TestBridgeBoard::unusableFilesAreReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty file") << "empty" << "Invalid file";
    QTest::newRow("unreadable file") << "unreadable" << "Load failed";
    // Neither waits for a writer nor reads without end.
    QTest::newRow("a FIFO") << "fifo" << "Load failed";
    QTest::newRow("larger than any bridge board's flash") << "large" << "Invalid file";
}

void TestBridgeBoard::unusableFilesAreReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    connectBridgeBoard();
    std::unique_ptr<FifoWatch> fifo;
    QString path;
    if (kind == QLatin1String("fifo")) {
        fifo = std::make_unique<FifoWatch>(dir.filePath("pipe.efrm"));
        QVERIFY(fifo->isMade());
        path = fifo->path;
    } else {
        path = writeFile("update.efrm", QByteArray());
    }
    if (kind == QLatin1String("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(DevEspRelay::maxImage + 1));
    }
    if (kind == QLatin1String("unreadable")) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("file permissions do not bind this user (root)");
    }

    QString title, shown;
    answerModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        answerMessageBox(QMessageBox::Ok, &title, &shown);
        chooseFile(dialog, path);
    });
    updateButton()->click();
    QCOMPARE(title, QString("Firmware"));
    QCOMPARE(shown, text);
    QVERIFY(!fifo || !fifo->wasOpened());
    QVERIFY(frames(0xEF).isEmpty());
    QCOMPARE(window->lastDir, dir.path());
}

void TestBridgeBoard::cancelledChoiceChangesNothing()
{
    connectBridgeBoard();
    const QString before = window->lastDir;
    answerFileDialog(QString());
    updateButton()->click();
    QCOMPARE(window->lastDir, before);
    QVERIFY(board->received(SimBoard::Frame::Tcp).isEmpty());
}

void TestBridgeBoard::modelAnswersWithoutAConfiguration()
{
    DevEspRelay *model = nullptr;
    // No login is needed here: the models are already linked from DeviceCfg::first once init() has
    // made the window.
    for (DeviceCfg *m = DeviceCfg::first; m; m = m->nextModel) {
        if (auto *relay = qobject_cast<DevEspRelay *>(m))
            model = relay;
    }
    QVERIFY(model);
    // Created last, so every other model is asked first.
    QCOMPARE(model->nextModel, static_cast<DeviceCfg *>(nullptr));
    QCOMPARE(model->label(26), QString("Parameter 1a"));
    QCOMPARE(model->help(5), QString("unused"));
    QVERIFY(!model->parHelper("MaskBits", 5).isValid());
    QVERIFY(!model->textBase());
    QFile file(writeFile("dump.bin", "untouched"));
    QVERIFY(!model->readFile(file));
    QVERIFY(!model->writeFile(file));
    QString text = "kept";
    // A model without a configuration leaves the caller's text as it was.
    model->hexDump(text);
    QCOMPARE(text, QString("kept"));
    // The triple's middle word decides; the outer words are recorded either way.
    QVERIFY(!model->isCompatible(0x0102, 0x0100, 0x0005));
    QCOMPARE(model->ver[0], quint16(0x0102));
    QCOMPARE(model->ver[2], quint16(0x0005));
    QVERIFY(model->isCompatible(0x0300, 0xE000, 0));
}

QTEST_MAIN(TestBridgeBoard)
#include "tst_bridgeboard.moc"
