#include "fixedtable.h"

#include <QtTest>

namespace {

// A layout of its own, with a row of each sort that labels or folds.
FixedTable layout()
{
    FixedTable t;
    t.section("Section");
    t.mask(0, {0x01}, 0, "Options");
    t.groups(4, "Record %1");
    t.slider(10, 0, 10, 0, "Value %1").every(2).coverAll();
    t.slider(20, 0, 10, 0, "Min").every(8);
    t.slider(22, 0, 10, 0, "Max").every(8);
    t.end();
    t.lines(60, "FIRST", "Line %1");
    t.colours(200, 202, 0, 0, "First colour", "Second colour").helpShared();
    t.colours(204, 206, 0, 0, "Third colour", "Fourth colour");
    t.lines(210, nullptr, nullptr, 4).lineRuns({{"Upper %1", 2}, {"Lower %1", 2}});
    t.repeat(2).keepOwnHelp();
    t.slider(300, 0, 10, 0, "Own %1").every(2);
    t.end();
    t.sections(2, "View %1");
    t.background(320, 0, 0, "Background").every(6).coverAll();
    t.lines(400, nullptr, "View line %1").every(128);
    t.end();
    t.named(700, "Label only");
    t.unlisted("Parameter %1");
    t.finish();
    return t;
}

} // namespace

// What the rows of a table tell without an interface: each id's label and the id whose
// help text it shows.
class TestFixedTable : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void helpFolding_data();
    void helpFolding();
};

void TestFixedTable::labels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("a single field") << 0 << "Options" << 1;
    QTest::newRow("beside a single field") << 1 << "Parameter %1" << -1;
    QTest::newRow("first value") << 10 << "Value %1" << 1;
    QTest::newRow("odd byte of a covered value") << 17 << "Value %1" << 4;
    QTest::newRow("after the values") << 18 << "Parameter %1" << -1;
    QTest::newRow("field of the second record") << 28 << "Min" << 2;
    QTest::newRow("odd byte of a record field") << 29 << "Parameter %1" << -1;
    QTest::newRow("last record") << 46 << "Max" << 4;
    QTest::newRow("first line") << 60 << "Line %1" << 1;
    QTest::newRow("inside the second line") << 71 << "Line %1" << 2;
    QTest::newRow("last line") << 180 << "Line %1" << 16;
    QTest::newRow("a pair's second colour") << 202 << "Second colour" << 1;
    QTest::newRow("second run of lines") << 226 << "Lower %1" << 1;
    QTest::newRow("end of the first run") << 218 << "Upper %1" << 2;
    QTest::newRow("record in the section") << 302 << "Own %1" << 2;
    QTest::newRow("background of the second view") << 331 << "Background" << 2;
    QTest::newRow("line of the second view") << 536 << "View line %1" << 2;
    QTest::newRow("label without editor") << 700 << "Label only" << 1;
    QTest::newRow("beyond") << 9000 << "Parameter %1" << -1;
}

void TestFixedTable::labels()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(int, number);
    const FixedTable t = layout();
    const FixedTable::Label found = t.labelOf(unsigned(id));
    QCOMPARE(QString(found.text), text);
    QCOMPARE(found.number, number);
}

void TestFixedTable::helpFolding_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("folded");
    QTest::newRow("single field") << 0 << 0;
    QTest::newRow("later value") << 16 << 10;
    QTest::newRow("odd byte of a value") << 17 << 10;
    QTest::newRow("field of a later record") << 44 << 20;
    QTest::newRow("second field of a later record") << 30 << 22;
    QTest::newRow("odd byte of a record") << 29 << 21;
    QTest::newRow("later line") << 68 << 60;
    QTest::newRow("inside a later line") << 69 << 61;
    QTest::newRow("shared second colour") << 202 << 200;
    QTest::newRow("second colour of its own") << 206 << 206;
    QTest::newRow("record with help of its own") << 302 << 302;
    QTest::newRow("background of a later view") << 326 << 320;
    QTest::newRow("inside a later background") << 328 << 322;
    QTest::newRow("line of a later view") << 536 << 400;
    QTest::newRow("label without editor") << 700 << 700;
    QTest::newRow("beyond") << 9000 << 9000;
}

void TestFixedTable::helpFolding()
{
    QFETCH(int, id);
    QFETCH(int, folded);
    const FixedTable t = layout();
    QCOMPARE(int(t.helpOf(unsigned(id))), folded);
}

QTEST_GUILESS_MAIN(TestFixedTable)
#include "tst_fixedtable.moc"
