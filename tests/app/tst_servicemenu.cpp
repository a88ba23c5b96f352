#include "debuglines.h"
#include "devicecfg.h"
#include "maindialog.h"
#include "modal.h"
#include "netguard.h"
#include "recordinglink.h"
#include "recordingmodel.h"
#include "relaytest.h"
#include "sysdialog.h"
#include "systemflags.h"
#include "ui_maindialog.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// A recording model that also has a system flag.
class FlagModel : public RecordingModel
{
public:
    explicit FlagModel(QObject *parent)
        : RecordingModel("flags", parent)
    {}
    unsigned int getFlags() override { return flags; }
    // Records the value without storing it, so flags keeps what the test put there and the written
    // value is seen in calls alone.
    void setFlags(unsigned int v) override { calls << QString("setFlags %1").arg(v); }

    unsigned int flags = 0;
};

// Types text into the next input dialog and accepts it; a null text cancels it. What the
// dialog looked like is recorded.
struct Prompt
{
    QString title, label;
    // Starts as Normal, so a test that expects Password cannot pass unless the prompt was really
    // inspected.
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    bool seen = false;
};

// The handler runs after this function has returned, so it captures its arguments by value. The
// Prompt itself is reached through a pointer and must live until the dialog has been answered.
void answerPrompt(const QString &text, Prompt *prompt, std::function<void()> then = {})
{
    answerModal([=](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY2(dialog, "expected an input dialog");
        prompt->seen = true;
        prompt->title = dialog->windowTitle();
        prompt->label = dialog->labelText();
        prompt->echo = dialog->textEchoMode();
        // Runs while the prompt is still open. Accepting it may open the next dialog straight
        // away, so the answer to that one has to be registered before accept() is called.
        if (then)
            then();
        // Null and empty differ here: QString() cancels the prompt, while "" is typed and accepted
        // as an empty answer.
        if (text.isNull()) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(text);
        dialog->accept();
    });
}

// Finds a button by its object name in the form. An unknown name gives null, and the callers use
// the result unchecked, so renaming a button means changing the names here as well.
QPushButton *button(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(name);
}

} // namespace

// The service menu behind holding Load: its access prompt and its four functions, each
// reaching the model or the link as exactly its one call.
class TestServiceMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void holdingLoadAsksForTheCode_data();
    void holdingLoadAsksForTheCode();
    void shortPressOfLoadIsAClick();
    void menuTexts();
    void returnPressesNoButtonOfTheMenu();
    void clearNvmClosesTheMenu();
    void serialNumber_data();
    void serialNumber();
    void relayTestSteps_data();
    void relayTestSteps();
    void systemFlag_data();
    void systemFlag();

private:
    std::unique_ptr<MainDialog> window;
    // Both pointers refer to children of window and are deleted along with it, so they are valid
    // from init() until cleanup() and need no delete of their own.
    RecordingLink *link = nullptr;
    FlagModel *model = nullptr;
};

void TestServiceMenu::initTestCase()
{
    // Placed here it covers the whole class: when initTestCase() fails or skips, Qt Test does not
    // go on to the test functions.
    VQ_REQUIRE_PRIVATE_NETWORK();
}

void TestServiceMenu::init()
{
    // Cleared before the window is built, so that it does not start with a model from elsewhere.
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
    window = std::make_unique<MainDialog>();
    link = new RecordingLink(window.get());
    window->io = link;
    model = new FlagModel(window.get());
    // As once an interface has been built: the current model is set, Load is enabled.
    DeviceCfg::current = model;
    // A disabled button ignores mouse presses, so neither the hold nor the click could be tested
    // without this.
    window->ui->butLoad->setEnabled(true);
    window->show();
}

void TestServiceMenu::cleanup()
{
    // The setting is stored outside the window and would reach the next row, where a row that
    // expects the default code would then fail. It is removed first because the settings object
    // belongs to the window.
    window->settings.remove("serviceCode");
    window.reset();
    // Reset after the window is gone, as the model these may point to was deleted with it.
    DeviceCfg::first = nullptr;
    DeviceCfg::current = nullptr;
}

void TestServiceMenu::holdingLoadAsksForTheCode_data()
{
    QTest::addColumn<QString>("stored");   // the setting; null = not set
    QTest::addColumn<QString>("answer");   // null = cancelled
    QTest::addColumn<bool>("opens");
    // The debug log says that the setting keeps the menu closed.
    QTest::addColumn<bool>("refused");
    QTest::newRow("default code") << QString() << "861" << true << false;
    QTest::newRow("leading blank") << QString() << " 861" << false << false;
    QTest::newRow("trailing blank") << QString() << "861 " << false << false;
    QTest::newRow("other digits") << QString() << "862" << false << false;
    QTest::newRow("longer") << QString() << "8610" << false << false;
    QTest::newRow("empty") << QString() << "" << false << false;
    QTest::newRow("cancelled") << QString() << QString() << false << false;
    QTest::newRow("code from the settings") << "123" << "123" << true << false;
    QTest::newRow("default replaced") << "123" << "861" << false << false;
    QTest::newRow("empty setting keeps the default") << "" << "" << false << false;
    QTest::newRow("empty setting, default code") << "" << "861" << true << false;
    // A setting gone wrong keeps the menu closed, to its own text and to the default.
    QTest::newRow("malformed setting") << "12a" << "12a" << false << true;
    QTest::newRow("malformed setting, default code") << "12a" << "861" << false << true;
    QTest::newRow("four digits") << "1234" << "1234" << false << true;
    QTest::newRow("four digits, default code") << "1234" << "861" << false << true;
}

void TestServiceMenu::holdingLoadAsksForTheCode()
{
    QFETCH(QString, stored);
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    QFETCH(bool, refused);
    if (!stored.isNull())
        window->settings.setValue("serviceCode", stored);
    // A click on Load would block in its file dialog; the clicked signal tells instead.
    QObject::disconnect(window->ui->butLoad, SIGNAL(clicked(bool)), window.get(), SLOT(load()));
    QSignalSpy clicks(window->ui->butLoad, SIGNAL(clicked(bool)));
    window->sysTimer->setInterval(30);   // the gesture, without its 3 s

    Prompt prompt;
    QString opened;
    answerPrompt(answer, &prompt, [&] {
        if (opens) {
            answerModal([&](QWidget *modal) {
                opened = modal->metaObject()->className();
                static_cast<QDialog *>(modal)->reject();
            });
        }
    });
    QPushButton *load = window->ui->butLoad;
    DebugLines log;
    QTest::mousePress(load, Qt::LeftButton);
    QTRY_VERIFY(prompt.seen);
    QCOMPARE(log.count("Setting serviceCode is not three digits: the service menu stays closed"),
             int(refused));
    QCOMPARE(prompt.title, window->windowTitle());
    QCOMPARE(prompt.label, QString("pw:"));
    QCOMPARE(prompt.echo, QLineEdit::Password);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(opened, opens ? QString("SysDialog") : QString());

    // The held button came up when the prompt opened; letting go is no click.
    QVERIFY(!load->isDown());
    QTest::mouseRelease(load, Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(link->calls.isEmpty());
    QVERIFY(model->calls.isEmpty());
}

// Unlike the test above, this one leaves the clicked connection in place and answers the file
// dialog that load() opens. mouseClick() returns after that dialog is closed, so fileDialog can be
// read directly.
void TestServiceMenu::shortPressOfLoadIsAClick()
{
    bool fileDialog = false;
    answerModal([&](QWidget *modal) {
        fileDialog = qobject_cast<QFileDialog *>(modal) != nullptr;
        static_cast<QDialog *>(modal)->reject();
    });
    QTest::mouseClick(window->ui->butLoad, Qt::LeftButton);
    QVERIFY(fileDialog);
    // Letting go must stop the timer, or the prompt would still come up some time after an
    // ordinary click.
    QVERIFY(!window->sysTimer->isActive());
}

void TestServiceMenu::menuTexts()
{
    // Short tokens for the technician, English in either language.
    SysDialog menu(window.get());
    QCOMPARE(menu.windowTitle(), QString("Dialog"));
    QCOMPARE(button(&menu, "clearNvmButton")->text(), QString("cl nvm"));
    QCOMPARE(button(&menu, "closeButton")->text(), QString("Close"));
    RelayTest relays(&menu);
    // Stopped at once, since a tick during the checks would send a relay call to the model and
    // upset the empty call list expected at the end.
    relays.findChild<QTimer *>()->stop();
    QCOMPARE(relays.windowTitle(), QString::fromUtf8("Тест релета"));
    QCOMPARE(button(&relays, "closeButton")->text(), QString::fromUtf8("Край"));
    QVERIFY(relays.findChild<QLabel *>("label")->text().isEmpty());

    menu.show();
    button(&menu, "closeButton")->click();
    // Close leaves the menu with Rejected, whereas the functions tested below end it with
    // Accepted.
    QCOMPARE(menu.result(), int(QDialog::Rejected));
    QVERIFY(model->calls.isEmpty());
}

void TestServiceMenu::returnPressesNoButtonOfTheMenu()
{
    SysDialog menu(window.get());
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const auto buttons = menu.findChildren<QPushButton *>();
    // Clear, serial number, relays, flags and Close. A further button changes the count and so
    // draws attention to its autoDefault property.
    QCOMPARE(buttons.size(), 5);
    for (QPushButton *b : buttons) {
        // A QPushButton inside a QDialog has autoDefault on unless told otherwise, and Return
        // would then press one of them.
        QVERIFY2(!b->autoDefault() && !b->isDefault(), qPrintable(b->objectName()));
    }
    // A second Return after the access code clears nothing.
    QTest::keyClick(&menu, Qt::Key_Return);
    // The Enter key of the number pad is a key code of its own, so it is tried separately.
    QTest::keyClick(&menu, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(menu.isVisible());
    QVERIFY(model->calls.isEmpty());
    QVERIFY(link->calls.isEmpty());
}

void TestServiceMenu::clearNvmClosesTheMenu()
{
    SysDialog menu(window.get());
    menu.show();
    button(&menu, "clearNvmButton")->click();
    // One click is enough: the model is called without a further question, and the menu closes.
    QCOMPARE(model->calls, QStringList{"clearNvm"});
    QVERIFY(menu.isHidden());
    QCOMPARE(menu.result(), int(QDialog::Accepted));
}

// The length check counts characters and the cut counts bytes. Ж takes 2 bytes, so 15 of them pass
// the check, but 7 are sent: 14 bytes, and an eighth would make 16. After 13 ASCII characters one
// Ж still fits, to 15 bytes; after 14 it does not and is left out whole.
void TestServiceMenu::serialNumber_data()
{
    QTest::addColumn<QString>("answer");   // null = cancelled
    QTest::addColumn<bool>("linkFails");
    QTest::addColumn<QString>("reply");    // the information box; empty = none
    QTest::addColumn<QByteArray>("sent");  // empty = nothing sent
    QTest::newRow("15 characters") << "VQ1234567890123" << false << "" << QByteArray("VQ1234567890123");
    QTest::newRow("14 characters") << "VQ123456789012" << false << "len" << QByteArray();
    QTest::newRow("16 characters") << "VQ12345678901234" << false << "len" << QByteArray();
    QTest::newRow("empty") << "" << false << "len" << QByteArray();
    // Cancelling is handled like an empty answer and brings up the same length message.
    QTest::newRow("cancelled") << QString() << false << "len" << QByteArray();
    QTest::newRow("board refuses") << "VQ1234567890123" << true << "fail"
                                   << QByteArray("VQ1234567890123");
    // Counted in characters; only the whole characters within 15 bytes of UTF-8 are sent.
    QTest::newRow("non-ASCII") << QString::fromUtf8("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ") << false << ""
                               << QString::fromUtf8("ЖЖЖЖЖЖЖ").toUtf8();
    QTest::newRow("last letter fits whole") << QString::fromUtf8("VQ12345678901Жx") << false
                                            << "" << QString::fromUtf8("VQ12345678901Ж").toUtf8();
    QTest::newRow("last letter would be cut") << QString::fromUtf8("VQ123456789012Ж") << false
                                              << "" << QByteArray("VQ123456789012");
    // The emoji is two UTF-16 units in a QString but counts once, so this is 13 + 1 + 1 = 15
    // characters and passes. It needs 4 bytes where 2 are left, so it is dropped, and the x behind
    // it is not moved up into the gap.
    QTest::newRow("an emoji is one character") << QString::fromUtf8("VQ12345678901\U0001F600x")
                                               << false << "" << QByteArray("VQ12345678901");
    QTest::newRow("16 characters with an emoji")
        << QString::fromUtf8("VQ123456789012\U0001F600x") << false << "len" << QByteArray();
}

void TestServiceMenu::serialNumber()
{
    QFETCH(QString, answer);
    QFETCH(bool, linkFails);
    QFETCH(QString, reply);
    QFETCH(QByteArray, sent);
    // Makes the first call on the link fail, numbered from 0. The call is still recorded, which is
    // why this row expects both sent bytes and a message.
    if (linkFails)
        link->failingCalls = {0};

    SysDialog menu(window.get());
    menu.show();
    Prompt prompt;
    QString title, text;
    // The message box follows once the prompt is accepted or cancelled, so its answer is
    // registered from inside the prompt's handler, and just in the rows that expect a box.
    answerPrompt(answer, &prompt, [&] {
        if (!reply.isEmpty())
            answerMessageBox(QMessageBox::Ok, &title, &text);
    });
    button(&menu, "serialButton")->click();
    QVERIFY(prompt.seen);
    // The prompt says what the board keeps, in the window's language.
    QCOMPARE(prompt.label,
             "sn:\n"
                 + QCoreApplication::translate(
                     "SysDialog", "15 characters; at most 15 bytes are sent, cut between whole "
                                  "characters (one outside ASCII takes 2 to 4 bytes)"));
    // The comparison above would also hold if both sides had stayed untranslated; this one shows
    // that the Bulgarian text is in use.
    QVERIFY(prompt.label.contains(QString::fromUtf8("15 знака")));
    QCOMPARE(prompt.title, QString("Dialog"));
    QCOMPARE(prompt.echo, QLineEdit::Normal);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // Without a message box text stays empty, which matches the empty reply, so an unexpected or
    // missing box is noticed either way.
    QCOMPARE(text, reply);
    if (!reply.isEmpty())
        QCOMPARE(title, QString("Dialog"));
    const auto writes = link->callsOf("writeSerial");
    QCOMPARE(writes.size(), sent.isEmpty() ? 0 : 1);
    if (!sent.isEmpty())
        QCOMPARE(writes.first().data, sent);
    // The write is the one thing the link may be asked for.
    QCOMPARE(link->calls.size(), writes.size());
    // Only a serial number the board took closes the menu.
    QCOMPARE(menu.isVisible(), !reply.isEmpty());
    // The 0 is the result of a dialog that has not been finished yet, which fits the menu still
    // being open after a message.
    QCOMPARE(menu.result(), reply.isEmpty() ? int(QDialog::Accepted) : 0);
    QVERIFY(model->calls.isEmpty());
}

// A cycle has 12 ticks. 27 is two cycles and three ticks, so the test ends with a relay switched
// on; 15 stops in the second cycle, and 0 ends it before any relay was touched.
void TestServiceMenu::relayTestSteps_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("finish");   // else Escape
    QTest::newRow("finish after two cycles and three ticks") << 27 << true;
    QTest::newRow("finish before the first tick") << 0 << true;
    QTest::newRow("escape mid-cycle") << 15 << false;
}

void TestServiceMenu::relayTestSteps()
{
    QFETCH(int, ticks);
    QFETCH(bool, finish);
    // Bits 0 to 5 are set one after the other with an all-off step behind each, so no two are on
    // together. Tick i uses entry i % 12: tick 14 takes entry 2, which is 0x02.
    const quint16 masks[12] = {0x01, 0, 0x02, 0, 0x04, 0, 0x08, 0, 0x10, 0, 0x20, 0};
    QStringList expected;
    for (int i = 0; i < ticks; ++i)
        expected << QString("relayTest %1").arg(masks[i % 12]);
    // The button switches the relays off with one more call; Escape does not, and goes straight to
    // the closing call.
    if (finish)
        expected << "relayTest 0";
    // However it ends, the model then gives the board its setting back.
    expected << "relayTestDone";

    SysDialog menu(window.get());
    menu.show();
    QStringList labels;
    bool timerRan = false;
    answerModal([&](QWidget *modal) {
        auto *test = qobject_cast<RelayTest *>(modal);
        QVERIFY2(test, "expected the relay test");
        auto *timer = test->findChild<QTimer *>();
        QVERIFY(timer);
        // Read before the timer is stopped, and checked after the dialog is closed.
        timerRan = timer->isActive() && timer->interval() == 500;
        timer->stop();   // ticked by hand from here on
        auto *label = test->findChild<QLabel *>("label");
        for (int i = 0; i < ticks; ++i) {
            // Calling the slot directly gives an exact number of ticks, independent of the clock,
            // and lets the label be read after each one.
            test->timeout();
            labels << label->text();
        }
        if (finish) {
            button(test, "closeButton")->click();
        } else {
            QTest::keyClick(test, Qt::Key_Escape);
            QVERIFY(!timer->isActive());
        }
    });
    button(&menu, "relayButton")->click();
    QVERIFY(timerRan);
    QCOMPARE(model->calls, expected);
    // The count shows from the 12th tick on, one more every 12 ticks.
    for (int i = 0; i < labels.size(); ++i) {
        // labels[i] was taken after i + 1 ticks: i = 10 gives 11 / 12 = 0 and an empty label, i =
        // 11 gives 1 and i = 23 gives 2.
        const int cycles = (i + 1) / 12;
        const QString shown =
            cycles ? QCoreApplication::translate("RelayTest", "Cycle: %1").arg(cycles) : QString();
        QCOMPARE(labels.at(i), shown);
    }
    // Names the Bulgarian text outright, since the loop above compares with translate() and would
    // accept an untranslated label.
    if (ticks >= 12)
        QCOMPARE(labels.at(11), QString::fromUtf8("Цикъл 1"));
    QVERIFY(menu.isHidden());
    // The menu closes with Accepted after Escape in the relay test as well.
    QCOMPARE(menu.result(), int(QDialog::Accepted));
    QVERIFY(link->calls.isEmpty());
}

// The shown column is the state of the box before the user touches it. Close writes the value back
// even when nothing was changed, and Escape writes nothing even after a toggle. 0xFE has bit 0
// clear, so the box is empty and the value written is 0, without the other bits.
void TestServiceMenu::systemFlag_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<bool>("close");   // else Escape
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("clear, written back unchanged") << 0u << false << true << false
                                                   << QStringList{"setFlags 0"};
    QTest::newRow("set, written back unchanged") << 1u << false << true << true
                                                 << QStringList{"setFlags 1"};
    QTest::newRow("set by the user") << 0u << true << true << false << QStringList{"setFlags 1"};
    QTest::newRow("cleared by the user") << 1u << true << true << true
                                         << QStringList{"setFlags 0"};
    QTest::newRow("only bit 0 counts") << 0xFEu << false << true << false
                                       << QStringList{"setFlags 0"};
    QTest::newRow("escape writes nothing") << 1u << true << false << true << QStringList();
}

void TestServiceMenu::systemFlag()
{
    QFETCH(unsigned, flags);
    QFETCH(bool, toggle);
    QFETCH(bool, close);
    QFETCH(bool, shown);
    QFETCH(QStringList, calls);
    // Set before the flag dialog is opened, which takes the state of its box from getFlags().
    model->flags = flags;

    SysDialog menu(window.get());
    menu.show();
    bool checked = false;
    answerModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<SystemFlags *>(modal);
        QVERIFY2(dialog, "expected the flag dialog");
        auto *box = dialog->findChild<QCheckBox *>("fm2bBox");
        // Read before the toggle, so that it holds what the dialog showed on opening.
        checked = box->isChecked();
        if (toggle)
            box->click();
        if (close)
            button(dialog, "closeButton")->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    button(&menu, "flagsButton")->click();
    QCOMPARE(checked, shown);
    QCOMPARE(model->calls, calls);
    // The menu goes away after the flag dialog however that was left, by its button or by Escape.
    QVERIFY(menu.isHidden());
    QVERIFY(link->calls.isEmpty());
}

QTEST_MAIN(TestServiceMenu)
#include "tst_servicemenu.moc"
