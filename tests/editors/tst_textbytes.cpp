#include "bytestring.h"
#include "cfgpararr.h"
#include "cfgparstr.h"
#include "ctviewtext.h"
#include "editorfixture.h"
#include "parstr.h"
#include "partext.h"
#include "poolimagetest.h"
#include "parviewtext16.h"
#include "storetypes.h"
#include "textslot.h"
#include "ui_parstr.h"
#include "ui_partext.h"
#include "ui_parviewtext16.h"

#include <QClipboard>
#include <QGridLayout>
#include <QLineEdit>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

using Changes = EditorFixture::Changes;

namespace {

const unsigned long strUid = 0x47101001;
const unsigned long viewUid = 0x4B101002;

void setBytes(String &s, const QByteArray &bytes)
{
    s.len = 0;
    s.add(bytes.constData());
}

QByteArray bytesOf(const String &s)
{
    return QByteArray(s.chars, s.len);
}

// An editor of a byte string parameter and the line edit of the string it edits.
struct StringEditor
{
    const char *name;
    std::function<Par *(QWidget *parent, CfgParStr &str, View &view)>
        build;
    std::function<QLineEdit *(Par *editor)> field;
    std::function<String &(CfgParStr &str, View &view)> text;
};

const QList<StringEditor> &stringEditors()
{
    static const QList<StringEditor> all{
        {"ParStr",
         [](QWidget *parent, CfgParStr &str, View &) -> Par * {
             return new ParStr(parent, &str);
         },
         [](Par *editor) { return static_cast<ParStr *>(editor)->ui->lineEdit; },
         [](CfgParStr &str, View &) -> String & {
             return str.str;
         }},
        {"ParViewText16 line 1",
         [](QWidget *parent, CfgParStr &, View &view) -> Par * {
             return new ParViewText16(parent, &view);
         },
         [](Par *editor) {
             auto *grid = static_cast<ParViewText16 *>(editor)->ui->gridLayout;
             return qobject_cast<QLineEdit *>(grid->itemAtPosition(0, 1)->widget());
         },
         [](CfgParStr &, View &view) -> String & {
             return view[0].lineText;
         }},
    };
    return all;
}

} // namespace

// What the user did not edit keeps its bytes; a text's editor holds the whole stored text
// and an edit stores exactly the edited text, cut only at a character boundary.
class TestTextBytes : public PoolImageTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void poolKeepsTheBytesOfUntouchedTexts_data();
    void poolKeepsTheBytesOfUntouchedTexts();
    void editorHoldsTheWholeStoredText_data();
    void editorHoldsTheWholeStoredText();
    void pasteBeyondTheBoundIsCutAtACharacter_data();
    void pasteBeyondTheBoundIsCutAtACharacter();

private:
    QByteArray textOf(int offset) const
    {
        const int word = image[offset] | image[offset + 1] << 8;
        return QByteArray(reinterpret_cast<const char *>(image + offset + word));
    }
    void makeStrings();

    std::unique_ptr<CfgParStr> str;
    std::unique_ptr<View> view;
};

void TestTextBytes::init()
{
    setUpImage();
}

void TestTextBytes::cleanup()
{
    str.reset();
    view.reset();
    tearDownImage();
    QVERIFY(TextSlot::texts.isEmpty());
}

void TestTextBytes::makeStrings()
{
    str = std::make_unique<CfgParStr>();
    str->init(strUid, String());
    view = std::make_unique<View>();
    view->init(viewUid);
}

void TestTextBytes::poolKeepsTheBytesOfUntouchedTexts_data()
{
    QTest::addColumn<QByteArray>("odd");
    QTest::newRow("Windows-1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2");
    QTest::newRow("UTF-16 byte-order mark") << QByteArray("\xff\xfe" "W");
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xef\xbb\xbfWash");
    QTest::newRow("UTF-8 byte-order mark alone") << QByteArray("\xef\xbb\xbf");
    QTest::newRow("lone continuation bytes") << QByteArray("a\x80\xbf" "b");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80");
    QTest::newRow("cut sequence") << QByteArray("ab\xe2\x82");
    QTest::newRow("valid UTF-8") << QByteArray("\xd0\x9c\xd0\xb8\xd0\xb9\xd0\xba\xd0\xb0");
}

// The board's pool holds an odd text between two others, in another order than the
// slots. Editing another text repacks the pool: the odd text keeps its bytes wherever
// it moves. Once the user edits the odd text itself, what the field shows is stored.
void TestTextBytes::poolKeepsTheBytesOfUntouchedTexts()
{
    QFETCH(QByteArray, odd);
    storeText(100, 40, "One");
    storeText(108, 0, odd);
    storeText(116, 20, "\xd1\x80\xd1\x83");   // another line, valid UTF-8
    QWidget container;
    ParText first(&container, line(100), image, "", 0, 0, 0, ParText::Left);
    ParText second(&container, line(108), image, "", 0, 0, 0, ParText::Left);
    ParText third(&container, line(116), image, "", 0, 0, 0, ParText::Left);
    QCOMPARE(second.ui->lineEdit->text(), QString::fromUtf8(odd));

    first.ui->lineEdit->setFocus();
    first.ui->lineEdit->end(false);
    QTest::keyClicks(first.ui->lineEdit, "s");
    QTest::keyClick(first.ui->lineEdit, Qt::Key_Return);
    QCOMPARE(textOf(100), QByteArray("Ones"));
    QCOMPARE(textOf(108), odd);
    QCOMPARE(textOf(116), QByteArray("\xd1\x80\xd1\x83"));
    const QByteArray packed = QByteArray("Ones", 5) + odd + '\0' + "\xd1\x80\xd1\x83" + '\0';
    QCOMPARE(QByteArray(reinterpret_cast<char *>(image + poolStart), packed.size()), packed);

    // A second repack keeps them still, and the fields show what they showed.
    second.sync();
    third.sync();
    QTest::keyClick(first.ui->lineEdit, Qt::Key_Backspace);
    QTest::keyClick(first.ui->lineEdit, Qt::Key_Return);
    QCOMPARE(textOf(108), odd);
    QCOMPARE(second.ui->lineEdit->text(), QString::fromUtf8(odd));

    QTest::keyClicks(second.ui->lineEdit, "!");
    QTest::keyClick(second.ui->lineEdit, Qt::Key_Return);
    QCOMPARE(textOf(108), (second.ui->lineEdit->text()).toUtf8());
    QCOMPARE(textOf(100), QByteArray("One"));
    QCOMPARE(textOf(116), QByteArray("\xd1\x80\xd1\x83"));
}

void TestTextBytes::editorHoldsTheWholeStoredText_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("characters");
    const QByteArray twoByte = QByteArray("\xd0\xb6").repeated(20000);
    for (int e = 0; e < stringEditors().size(); ++e) {
        const char *name = stringEditors().at(e).name;
        QTest::addRow("%s, the longest string", name)
            << e << QByteArray(String::maxLen, 'a') << String::maxLen;
        QTest::addRow("%s, just past 32767", name) << e << QByteArray(32768, 'b') << 32768;
        QTest::addRow("%s, two-byte characters", name) << e << twoByte << 20000;
    }
}

// The field shows every character of a long stored text; deleting one stores the rest.
void TestTextBytes::editorHoldsTheWholeStoredText()
{
    QFETCH(int, editor);
    QFETCH(QByteArray, stored);
    QFETCH(int, characters);
    makeStrings();
    const StringEditor &kind = stringEditors().at(editor);
    String &text = kind.text(*str, *view);
    setBytes(text, stored);
    QCOMPARE(bytesOf(text), stored);
    QWidget container;
    std::unique_ptr<Par> e(kind.build(&container, *str, *view));
    QLineEdit *field = kind.field(e.get());
    QCOMPARE(field->text().size(), characters);
    QCOMPARE(field->text().toUtf8(), stored);
    e->sync();
    QCOMPARE(field->text().toUtf8(), stored);
    model->changes.clear();

    field->setFocus();
    field->end(false);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    const QByteArray shorter = QString::fromUtf8(stored).chopped(1).toUtf8();
    QCOMPARE(int(text.len), shorter.size());
    QCOMPARE(bytesOf(text), shorter);
    QCOMPARE(model->changes.size(), 1);
}

void TestTextBytes::pasteBeyondTheBoundIsCutAtACharacter_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<QByteArray>("pasted");
    QTest::addColumn<int>("kept"); // bytes
    for (int e = 0; e < stringEditors().size(); ++e) {
        const char *name = stringEditors().at(e).name;
        QTest::addRow("%s, three-byte characters", name)
            << e << QByteArray("\xe2\x82\xac").repeated(30000) << 21844 * 3;
        QTest::addRow("%s, four-byte characters", name)
            << e << QByteArray("\xf0\x9f\x98\x80").repeated(20000) << 16383 * 4;
        QTest::addRow("%s, fits", name)
            << e << QByteArray("\xe2\x82\xac").repeated(1000) << 3000;
    }
}

// A paste whose UTF-8 passes the string's bound is kept up to the last whole character;
// the field then shows what was kept.
void TestTextBytes::pasteBeyondTheBoundIsCutAtACharacter()
{
    QFETCH(int, editor);
    QFETCH(QByteArray, pasted);
    QFETCH(int, kept);
    makeStrings();
    const StringEditor &kind = stringEditors().at(editor);
    String &text = kind.text(*str, *view);
    QWidget container;
    std::unique_ptr<Par> e(kind.build(&container, *str, *view));
    QLineEdit *field = kind.field(e.get());

    QApplication::clipboard()->setText(QString::fromUtf8(pasted));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QString::fromUtf8(pasted));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(int(text.len), kept);
    QCOMPARE(bytesOf(text), pasted.left(kept));
    QCOMPARE(model->changes.size(), 1);
    QCOMPARE(field->text().toUtf8(), pasted.left(kept));
    // Leaving the field after that stores nothing more.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(model->changes.size(), 1);
}

QTEST_MAIN(TestTextBytes)
#include "tst_textbytes.moc"
