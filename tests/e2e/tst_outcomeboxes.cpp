#include "boardsfixture.h"
#include "modal.h"
#include "partext.h"
#include "ui_partext.h"

#include <QLineEdit>
#include <QtTest>

using namespace boards;

// The real window tells the user what happened, once: a bridge board that refused the
// password says so over the window, a board whose reads keep failing has one box of it
// open at a time, and a text that overflows the pool shows its box once.
class TestOutcomeBoxes : public BoardsTest
{
    Q_OBJECT

private slots:
    void initTestCase() { startBus(); }
    void init() { startClean(); }
    void cleanup() { closeAll(); }

    void loginOutcomeIsToldOverTheWindow_data();
    void loginOutcomeIsToldOverTheWindow();
    void failingReadsOpenOneBoxAtATime();
    void overflowingTextIsToldOnce();
};

namespace {

const char deviceError[] = "Device error! Load is incomplete and current configuration corrupted.";

// The message boxes shown now.
QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible())
            open << box;
    }
    return open;
}

bool over(const QWidget *dialog, const QWidget *window)
{
    return window->frameGeometry().contains(dialog->frameGeometry().center());
}

} // namespace

void TestOutcomeBoxes::loginOutcomeIsToldOverTheWindow_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("shown");
    QTest::newRow("wrong password") << "guess"
                                    << "Connection|The bridge board refused the password.";
    QTest::newRow("too long") << QString(300, QLatin1Char('p'))
                              << "Connection|The password is too long.";
    // A bridge board that the current model does not take (a controller came first).
    QTest::newRow("right password") << "s3cret"
                                    << "TCP error|Incompatible version: 203 e000 0.";
}

void TestOutcomeBoxes::loginOutcomeIsToldOverTheWindow()
{
    QFETCH(QString, password);
    QFETCH(QString, shown);
    SimBoard *board = newBoard(firstGeneration, 7);
    QVERIFY(serveBridge(board, "127.0.0.2", "WASH-01", "Gate 1"));
    startWindow();
    // Away from the middle of the screen, where a dialog without a parent opens.
    window->move(10, 10);
    if (password == QLatin1String("s3cret"))
        modelButtons().first()->click();
    QPushButton *gate = waitForButton("Gate 1");
    QVERIFY(gate);

    QPointer<QWidget> promptParent;
    bool promptOver = false;
    QString box;
    QPointer<QWidget> boxParent;
    bool boxOver = false;
    answerModal([&](QWidget *modal) {
        auto *prompt = qobject_cast<QInputDialog *>(modal);
        QVERIFY2(prompt, "expected the password dialog");
        promptParent = prompt->parentWidget();
        promptOver = over(prompt, window.get());
        answerModal([&](QWidget *next) {
            auto *message = qobject_cast<QMessageBox *>(next);
            QVERIFY2(message, "expected a message box");
            box = message->windowTitle() + "|" + message->text();
            boxParent = message->parentWidget();
            boxOver = over(message, window.get());
            message->button(QMessageBox::Ok)->click();
        });
        prompt->setTextValue(password);
        prompt->accept();
    });
    gate->click();
    QCOMPARE(promptParent.data(), static_cast<QWidget *>(window.get()));
    QVERIFY(promptOver);
    QTRY_COMPARE(box, shown);
    QCOMPARE(boxParent.data(), static_cast<QWidget *>(window.get()));
    QVERIFY(boxOver);
    QCOMPARE(status(), QString(disconnectedText));
    // Refused, the connection is released: the next press asks again.
    QTRY_VERIFY(!window->tcp->tcp);
}

void TestOutcomeBoxes::failingReadsOpenOneBoxAtATime()
{
    // Every read goes unanswered: three in a row and the board counts as gone, and its next
    // answer to discovery finds it again.
    SimBoard *board = newBoard(firstGeneration, 7);
    SimBoard::Fault silent;
    silent.kind = SimBoard::Fault::NoReply;
    silent.command = 3;
    silent.shots = -1;
    board->addFault(silent);
    QVERIFY(serveUdp(board, "127.0.0.2"));

    int most = 0;
    int shown = 0;
    int identified = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        int open = 0;
        for (QMessageBox *box : openBoxes()) {
            if (box->text() != QLatin1String(deviceError))
                continue;
            ++open;
            if (!box->property("vqCounted").toBool()) {
                box->setProperty("vqCounted", true);
                ++shown;
            }
        }
        most = qMax(most, open);
    });
    poll.start(20);

    // Each box stays open while the board is found again, then the user closes it.
    const int rounds = 3;
    QTimer closer;
    QElapsedTimer openFor;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        const QList<QMessageBox *> open = openBoxes();
        if (open.isEmpty()) {
            openFor.invalidate();
            return;
        }
        if (!openFor.isValid())
            openFor.start();
        identified = int(frames(board, 1, SimBoard::Frame::Udp).size());
        if (openFor.elapsed() < 2 * UsbIo::scanPeriod + 1000)
            return;
        openFor.invalidate();
        for (QMessageBox *box : open)
            box->button(QMessageBox::Ok)->click();
    });
    closer.start(50);

    startWindow();
    // The wait ends between boxes: one open runs the loop of its own until it is closed.
    QTRY_VERIFY_WITH_TIMEOUT(shown >= rounds && openBoxes().isEmpty(), 120000);
    closer.stop();
    // Found again while its boxes were open.
    QVERIFY2(identified > rounds, qPrintable(QString::number(identified)));
    QCOMPARE(most, 1);
}

void TestOutcomeBoxes::overflowingTextIsToldOnce()
{
    startWindow();
    QApplication::setActiveWindow(window.get());
    modelButtons().first()->click();   // first generation, offline
    const auto texts = window->ui->scrollAreaWidgetContents->findChildren<ParText *>();
    QVERIFY(!texts.isEmpty());
    ParText *text = texts.first();
    text->parentWidget()->show();
    QLineEdit *line = text->ui->lineEdit;
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());

    // More than the whole pool; the box takes the focus from the line, which ends its
    // editing once more.
    QStringList boxes;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QMessageBox *box : openBoxes()) {
            if (box->property("vqSeen").toBool())
                continue;
            box->setProperty("vqSeen", true);
            boxes << box->windowTitle() + "|" + box->text();
            QTimer::singleShot(100, box, [box] { box->button(QMessageBox::Ok)->click(); });
        }
    });
    poll.start(10);
    line->setText(QString(8000, QLatin1Char('W')));
    line->setModified(true);
    QTest::keyClick(line, Qt::Key_Return);
    QTest::qWait(500);
    QCOMPARE(boxes, QStringList{"No space|Text buffer overflow"});
    // Told, the text is not stored.
    QCOMPARE(*text->textSlot.offsetWord, quint16(0));
}

QTEST_MAIN(TestOutcomeBoxes)
#include "tst_outcomeboxes.moc"
