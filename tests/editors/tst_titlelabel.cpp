#include "editorfixture.h"
#include "maindialog.h"
#include "parbackground.h"
#include "scale.h"
#include "titlelabel.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

QString windowSheet()
{
    QFile file(":/res/style.css");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return MainDialog::spToPx(QString::fromUtf8(file.readAll()));
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Gives both labels the same setting: a text, a font, margins, a style...
using Setup = std::function<void(QLabel *label)>;

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestTitleLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!windowSheet().isEmpty()); }
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    void looksAsAPlainLabel_data();
    void looksAsAPlainLabel();
    void helpLinkActsAsALabels();
    void contextMenuAsALabels();
    void editorTitleKeepsNoDocument();

private:
    EditorFixture fx;
};

void TestTitleLabel::looksAsAPlainLabel_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("styled");

    const auto title = [](unsigned id) {
        return [id](QLabel *label) { Par::setupTitle(label, id); };
    };
    QTest::newRow("title") << Setup(title(7052)) << false;
    QTest::newRow("title in the window's style") << Setup(title(7052)) << true;
    QTest::newRow("title with a bigger font") << Setup([](QLabel *label) {
        Par::setupTitle(label, 7020);
        QFont font = label->font();
        font.setPointSize(font.pointSize() + 5);
        label->setFont(font);
    }) << true;
    QTest::newRow("title restyled with padding and a bold font") << Setup([](QLabel *label) {
        Par::setupTitle(label, 7020);
        label->setStyleSheet("padding: 3px 7px 2px 1px; font-weight: bold;");
    }) << true;
    QTest::newRow("title with a margin, centred") << Setup([](QLabel *label) {
        Par::setupTitle(label, 7088);
        label->setMargin(4);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(60);
    }) << false;
    QTest::newRow("title given a new text") << Setup([](QLabel *label) {
        Par::setupTitle(label, 7088);
        label->sizeHint();
        label->setText("Longer <b>bold</b> text" + DeviceCfg::info(7088));
    }) << true;
    const auto wrappedTitle = [](QLabel *label) {
        label->setWordWrap(true);
        label->setText("A title long enough to wrap in a narrow window, as some translations "
                       "are" + DeviceCfg::info(7052));
    };
    QTest::newRow("wrapped title") << Setup(wrappedTitle) << false;
    QTest::newRow("wrapped title in the window's style") << Setup(wrappedTitle) << true;
    QTest::newRow("wrapped title, padded, with a margin") << Setup([=](QLabel *label) {
        wrappedTitle(label);
        label->setStyleSheet("padding: 3px 7px 2px 1px;");
        label->setMargin(2);
    }) << true;
    QTest::newRow("colour title: wrapped, at the bottom, expanding") << Setup([=](QLabel *label) {
        wrappedTitle(label);
        label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignBottom);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        label->setMinimumHeight(90);
    }) << true;
    QTest::newRow("framed title") << Setup([](QLabel *label) {
        label->setFrameStyle(QFrame::Box);
        Par::setupTitle(label, 7052);
    }) << false;
    QTest::newRow("title with an indent, at the bottom right") << Setup([](QLabel *label) {
        Par::setupTitle(label, 7052);
        label->setIndent(9);
        label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        label->setMinimumSize(300, 50);
    }) << true;
    QTest::newRow("disabled title") << Setup([](QLabel *label) {
        Par::setupTitle(label, 7052);
        label->setEnabled(false);
    }) << true;
    QTest::newRow("title of a value kept over power off") << Setup([](QLabel *label) {
        label->setObjectName("label");
        label->setProperty("nvmem", 1);
        Par::setupTitle(label, 7052);
    }) << true;
    QTest::newRow("plain text") << Setup([](QLabel *label) { label->setText("Plain"); })
                                << true;
    QTest::newRow("hidden title") << Setup([](QLabel *label) {
        Par::setupTitle(label, 7052, true);
        label->show();
    }) << false;
}

// Size hints and the painted image are those of a QLabel given the same setting.
void TestTitleLabel::looksAsAPlainLabel()
{
    QFETCH(Setup, setup);
    QFETCH(bool, styled);
    QWidget window;
    if (styled)
        window.setStyleSheet(windowSheet());
    auto *column = new QVBoxLayout(&window);
    auto *plain = new QLabel(&window);
    auto *title = new TitleLabel(&window);
    column->addWidget(plain);
    column->addWidget(title);
    column->addStretch();
    setup(plain);
    setup(title);
    window.show();
    settle();
    QCOMPARE(title->sizeHint(), plain->sizeHint());
    QCOMPARE(title->minimumSizeHint(), plain->minimumSizeHint());
    QCOMPARE(title->size(), plain->size());
    QCOMPARE(title->hasHeightForWidth(), plain->hasHeightForWidth());
    for (int width : {0, 40, 120, 300, 2000})
        QCOMPARE(title->heightForWidth(width), plain->heightForWidth(width));
    QCOMPARE(title->grab().toImage(), plain->grab().toImage());
    // Narrower than its text, a wrapped title shows more lines.
    window.resize(180, 400);
    settle();
    QCOMPARE(title->size(), plain->size());
    QCOMPARE(title->grab().toImage(), plain->grab().toImage());
    QAccessibleInterface *plainNamed = QAccessible::queryAccessibleInterface(plain);
    QAccessibleInterface *titleNamed = QAccessible::queryAccessibleInterface(title);
    QVERIFY(plainNamed && titleNamed);
    QCOMPARE(titleNamed->text(QAccessible::Name), plainNamed->text(QAccessible::Name));
    QCOMPARE(titleNamed->role(), plainNamed->role());

    // Asked again after the font changes, both follow it.
    QFont font = window.font();
    font.setPointSize(font.pointSize() + 2);
    window.setFont(font);
    settle();
    QCOMPARE(title->sizeHint(), plain->sizeHint());
    QCOMPARE(title->minimumSizeHint(), plain->minimumSizeHint());
    QCOMPARE(title->grab().toImage(), plain->grab().toImage());
}

// Hovered and clicked, the help link acts as a QLabel's does.
void TestTitleLabel::helpLinkActsAsALabels()
{
    QWidget window;
    window.setStyleSheet(windowSheet());
    auto *column = new QVBoxLayout(&window);
    auto *plain = new QLabel(&window);
    auto *title = new TitleLabel(&window);
    column->addWidget(plain);
    column->addWidget(title);
    column->addStretch();
    Par::setupTitle(plain, 7052);
    Par::setupTitle(title, 7052);
    window.show();
    settle();
    QCOMPARE(title->geometry().size(), plain->geometry().size());

    struct Seen
    {
        Seen(QLabel *label)
            : hovered(label, &QLabel::linkHovered)
            , activated(label, &QLabel::linkActivated)
        {
        }
        QSignalSpy hovered;
        QSignalSpy activated;
    };
    Seen seenPlain(plain);
    Seen seenTitle(title);
    // The icon, the link's only content, ends the title.
    const QPoint icon(title->width() > 0 ? title->sizeHint().width() - scale(16) / 2 - 1 : 0,
                      title->height() / 2);
    const QPoint word(3, title->height() / 2);
    const auto act = [&](const std::function<void(QLabel *)> &what) {
        what(plain);
        what(title);
        QCOMPARE(title->cursor().shape(), plain->cursor().shape());
        using Calls = QList<QList<QVariant>>;
        QCOMPARE(Calls(seenTitle.hovered), Calls(seenPlain.hovered));
        QCOMPARE(Calls(seenTitle.activated), Calls(seenPlain.activated));
    };
    act([&](QLabel *l) { QTest::mouseMove(l, word); });
    act([&](QLabel *l) { QTest::mouseMove(l, icon); });
    QCOMPARE(title->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(seenTitle.hovered.count(), 1);
    act([&](QLabel *l) { QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, icon); });
    QCOMPARE(seenTitle.activated.count(), 1);
    QCOMPARE(seenTitle.activated.at(0).at(0).toString(), QString("#ln7052"));
    act([&](QLabel *l) { QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, word); });
    act([&](QLabel *l) { QTest::mouseClick(l, Qt::RightButton, Qt::NoModifier, icon); });
    act([&](QLabel *l) {
        QTest::mousePress(l, Qt::LeftButton, Qt::NoModifier, word);
        QTest::mouseRelease(l, Qt::LeftButton, Qt::NoModifier, icon);
    });
    QCOMPARE(seenTitle.activated.count(), 2);
    act([&](QLabel *l) {
        QTest::mousePress(l, Qt::LeftButton, Qt::NoModifier, icon);
        QTest::mouseRelease(l, Qt::LeftButton, Qt::NoModifier, word);
    });
    act([&](QLabel *l) { QTest::mouseMove(l, word); });
    QCOMPARE(seenTitle.activated.count(), 2);
    QVERIFY(seenTitle.hovered.count() >= 2);
}

// Its context menu is a QLabel's: the link's address to copy over the link, none elsewhere.
void TestTitleLabel::contextMenuAsALabels()
{
    QWidget window;
    window.setStyleSheet(windowSheet());
    auto *column = new QVBoxLayout(&window);
    auto *plain = new QLabel(&window);
    auto *title = new TitleLabel(&window);
    column->addWidget(plain);
    column->addWidget(title);
    column->addStretch();
    Par::setupTitle(plain, 7052);
    Par::setupTitle(title, 7052);
    window.show();
    settle();
    const QPoint icon(title->sizeHint().width() - scale(16) / 2 - 1, title->height() / 2);
    const QPoint word(3, title->height() / 2);
    struct Menu
    {
        bool accepted = false;
        QStringList actions;
        QString copied;
    };
    const auto menuOf = [](QLabel *label, const QPoint &at) {
        Menu menu;
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
        QCoreApplication::sendEvent(label, &event);
        menu.accepted = event.isAccepted();
        settle();
        if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : popup->actions())
                menu.actions << action->text();
            if (!popup->actions().isEmpty()) {
                QApplication::clipboard()->clear();
                popup->actions().first()->trigger();
                menu.copied = QApplication::clipboard()->text();
            }
            popup->close();
            settle();
        }
        return menu;
    };
    for (const QPoint &at : {icon, word}) {
        const Menu fromPlain = menuOf(plain, at);
        const Menu fromTitle = menuOf(title, at);
        QCOMPARE(fromTitle.accepted, fromPlain.accepted);
        QCOMPARE(fromTitle.actions, fromPlain.actions);
        QCOMPARE(fromTitle.copied, fromPlain.copied);
        QCOMPARE(fromTitle.copied, at == icon ? QString("#ln7052") : QString());
    }
}

// Shown, restyled and asked its size, an editor's title keeps no text document of its own
// (a QLabel keeps a text control and a document for each).
void TestTitleLabel::editorTitleKeepsNoDocument()
{
    QWidget window;
    window.setStyleSheet(windowSheet());
    auto *column = new QVBoxLayout(&window);
    auto *scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    column->addWidget(scroll);
    auto *area = new QWidget;
    area->setObjectName("tabContents");
    auto *inner = new QVBoxLayout(area);
    scroll->setWidget(area);
    QWidget *editor = nullptr;
    {
        ParUpdatesBlocker blocker;
        editor = new ParBackground(area, reinterpret_cast<ViewBgr *>(fx.image + 24), fx.image,
                                   7, ParBackground::Waves, qRgb(0, 255, 0),
                                   qRgb(255, 255, 255));
    }
    inner->addWidget(editor);
    auto *title = editor->findChild<QLabel *>("label");
    QVERIFY(title);
    QVERIFY(title->text().contains("href=\"#ln"));
    window.show();
    settle();
    // Out of the window and back, as an area is when another is shown.
    area->setParent(nullptr);
    area->setParent(scroll->viewport());
    area->show();
    settle();
    QVERIFY(title->sizeHint().width() > scale(16));
    title->grab();
    QCOMPARE(title->findChildren<QTextDocument *>().size(), 0);
}

QTEST_MAIN(TestTitleLabel)
#include "tst_titlelabel.moc"
