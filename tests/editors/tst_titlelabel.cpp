#include "editorfixture.h"
#include "maindialog.h"
#include "parbackground.h"
#include "scale.h"
#include "titlelabel.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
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

// How often a label's own document is laid out from now on.
struct LayoutCount
{
    explicit LayoutCount(QLabel *label)
    {
        auto *document = label->findChild<QTextDocument *>();
        if (document) {
            QObject::connect(document->documentLayout(),
                             &QAbstractTextDocumentLayout::update, [this] { ++count; });
        }
        found = document != nullptr;
    }
    bool found = false;
    int count = 0;
};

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
    void helpLinkActivates();
    void editorTitleIsLaidOutOnlyToPaint();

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
    QTest::newRow("wrapped title") << Setup([](QLabel *label) {
        label->setWordWrap(true);
        Par::setupTitle(label, 7052);
    }) << false;
    QTest::newRow("framed title") << Setup([](QLabel *label) {
        label->setFrameStyle(QFrame::Box);
        Par::setupTitle(label, 7052);
    }) << false;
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
    QCOMPARE(title->grab().toImage(), plain->grab().toImage());

    // Asked again after the font changes, both follow it.
    QFont font = window.font();
    font.setPointSize(font.pointSize() + 2);
    window.setFont(font);
    settle();
    QCOMPARE(title->sizeHint(), plain->sizeHint());
    QCOMPARE(title->minimumSizeHint(), plain->minimumSizeHint());
    QCOMPARE(title->grab().toImage(), plain->grab().toImage());
}

void TestTitleLabel::helpLinkActivates()
{
    QWidget window;
    window.setStyleSheet(windowSheet());
    auto *column = new QVBoxLayout(&window);
    auto *title = new TitleLabel(&window);
    column->addWidget(title);
    column->addStretch();
    Par::setupTitle(title, 7052);
    window.show();
    settle();
    QSignalSpy activated(title, &QLabel::linkActivated);
    // The icon, the link's only content, ends the title.
    const QPoint icon(title->sizeHint().width() - scale(16) / 2 - 1, title->height() / 2);
    QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, icon);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), QString("#ln7052"));
    QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, QPoint(2, title->height() / 2));
    QCOMPARE(activated.count(), 1);
}

// An editor's title answers its size hints without laying its document out; a QLabel lays
// its document out nine times for them once restyled.
void TestTitleLabel::editorTitleIsLaidOutOnlyToPaint()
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

    for (int move = 0; move < 2; ++move) {
        // Out of the window and back, as an area is when another is shown: restyled, a
        // label works its hints out again.
        area->setParent(nullptr);
        area->setParent(scroll->viewport());
        LayoutCount layouts(title);
        QVERIFY(layouts.found);
        const QSize hint = title->sizeHint();
        QCOMPARE(title->minimumSizeHint(), hint);
        QVERIFY(hint.width() > scale(16));
        QCOMPARE(layouts.count, 0);
    }
}

QTEST_MAIN(TestTitleLabel)
#include "tst_titlelabel.moc"
