#include "cfgpararr.h"
#include "cfgparm.h"
#include "cfgparn.h"
#include "cfgparstr.h"
#include "cfgparvalarr.h"
#include "storetesthelpers.h"
#include "storetypes.h"
#include "testbytes.h"

#include <QtTest>

// Lets BodyOp be used as a data column. It must stand at global scope and ahead of the first
// addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(BodyOp)

namespace {

// Writes each value as two bytes, low byte first, so 0xF800 becomes 00 F8. This fixes the byte
// order independently of the machine that runs the test.
QByteArray u16s(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v & 0xFF), out += char(v >> 8);
    return out;
}

// Gives the 32-byte body of sixteen rising values: first, first + 1, up to first + 15.
QByteArray sixteen(int first)
{
    QByteArray out;
    for (int i = 0; i < 16; ++i)
        out += u16s({first + i});
    return out;
}

// Sixteen lines; line 3 carries "ab" with its own colour, position and word.
QByteArray viewBody()
{
    QByteArray out;
    for (int i = 0; i < 16; ++i) {
        if (i == 3)
            out += hex("02006162") + u16s({0x1234, 120, 0x21});
        else
            out += hex("0000ffff00003200");
    }
    return out;
}

} // namespace

class TestCfgParTypes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void encodings_data();
    void encodings();
    void shortBodiesFail_data();
    void shortBodiesFail();
    void numberClamping_data();
    void numberClamping();
    void masks();
    void stringCopy();
    void newParametersHoldDefaults();
};

void TestCfgParTypes::init()
{
    clearGroups();
}

void TestCfgParTypes::cleanup()
{
    clearGroups();
}

void TestCfgParTypes::encodings_data()
{
    QTest::addColumn<quint32>("uid");
    QTest::addColumn<QByteArray>("full");
    QTest::addColumn<QByteArray>("value");

    // The full body is minimum 0, maximum 100, value 7, in that order; the value-only body is just
    // the last two bytes.
    QTest::newRow("0x02 number") << 0x42001001u << hex("00006400" "0700") << hex("0700");
    QTest::newRow("0x05 mask") << 0x45001001u << hex("3412") << hex("3412");
    QTest::newRow("0x06 mask byte order") << 0x46001001u << hex("78563412") << hex("78563412");
    QTest::newRow("0x07 string") << 0x47001001u << hex("0300616263") << hex("0300616263");
    QTest::newRow("0x07 empty") << 0x47001002u << hex("0000") << hex("0000");
    // The range 1..50 comes once, ahead of the sixteen values. The first value, 0, lies below the
    // minimum and must still come back as 0: unlike a single number, the array is not clamped when
    // it is read.
    QTest::newRow("0x08 values") << 0x48001001u << u16s({1, 50}) + sixteen(0) << sixteen(0);
    QTest::newRow("0x09 background") << 0x49001001u << u16s({2, 0xF800, 0x07E0})
                                     << u16s({2, 0xF800, 0x07E0});
    QTest::newRow("0x0A colour") << 0x4A001001u << hex("1f00") << hex("1f00");
    QTest::newRow("0x0B view") << 0x4B001001u << viewBody() << viewBody();
    const QByteArray emptyLines = QByteArray(hex("0000ffff00003200")).repeated(16);
    QTest::newRow("0x0B empty view") << 0x4B001002u << emptyLines << emptyLines;
}

// Reads the full body, then checks both encodings and that the skips consume as much as
// the reads and change nothing.
void TestCfgParTypes::encodings()
{
    QFETCH(quint32, uid);
    QFETCH(QByteArray, full);
    QFETCH(QByteArray, value);
    CfgPar *par = CfgPar::host[1].createItem(uid);
    QVERIFY(par);

    // The four extra bytes show that the read stops at the end of its own body, which it has to
    // find from its class or from a length inside the body.
    QCOMPARE(readBody(par, BodyOp::Unserialize, full + "more"), full.size());
    QCOMPARE(bodyOf(par, true), full);
    QCOMPARE(bodyOf(par, false), value);

    // A skip that consumed one byte more or less than the matching read would put every later
    // record in a stream out of step.
    QCOMPARE(readBody(par, BodyOp::UnserializeSkip, full + "more"), full.size());
    QCOMPARE(readBody(par, BodyOp::LoadSkip, value + "more"), value.size());
    QCOMPARE(bodyOf(par, true), full);

    // A value-only read replaces the value and keeps a range.
    CfgPar *other = CfgPar::host[2].createItem((uid & 0x3FFFFFFF) | 0x80000000);
    // The second parameter has the same type code but sits in group 2 and is new. Where the
    // encodings differ it first needs the full body to get its range; elsewhere the value-only
    // read must rebuild everything from the defaults.
    if (full != value)
        QCOMPARE(readBody(other, BodyOp::Unserialize, full), full.size());
    QCOMPARE(readBody(other, BodyOp::Load, value), value.size());
    QCOMPARE(bodyOf(other, true), full);

    // Looks at the value itself, since a read and a write that made the same mistake in byte order
    // would still agree with each other.
    if (uid == 0x46001001u)
        QCOMPARE(static_cast<unsigned long>(*static_cast<Mask32 *>(par)), 0x12345678ul);
    if (uid == 0x48001001u) {
        auto *values = static_cast<Values *>(par);
        QCOMPARE(int(values->min()), 1);
        QCOMPARE(int(values->max()), 50);
        QCOMPARE(int((*values)[15]), 15);
    }
}

void TestCfgParTypes::shortBodiesFail_data()
{
    QTest::addColumn<quint32>("uid");
    QTest::addColumn<BodyOp>("op");
    QTest::addColumn<QByteArray>("bytes");
    // Most rows stop a byte or more before the end of the body: a number needs 2 bytes or 6 in
    // full, the string announces 3 characters and brings 2, the view lacks the last of its 130
    // bytes.
    QTest::newRow("number load") << 0x42001001u << BodyOp::Load << hex("07");
    QTest::newRow("number full") << 0x42001001u << BodyOp::Unserialize << hex("0a00640007");
    QTest::newRow("number full skip") << 0x42001001u << BodyOp::UnserializeSkip << hex("0a006400");
    QTest::newRow("mask32") << 0x46001001u << BodyOp::Load << hex("785634");
    QTest::newRow("mask32 skip") << 0x46001001u << BodyOp::LoadSkip << hex("785634");
    QTest::newRow("string") << 0x47001001u << BodyOp::Load << hex("03006162");
    QTest::newRow("string skip") << 0x47001001u << BodyOp::LoadSkip << hex("03006162");
    // All 65535 announced characters are present here, so the failure comes from the length itself
    // being refused and not from missing data.
    QTest::newRow("string 0xFFFF") << 0x47001001u << BodyOp::Load
                                   << hex("ffff") + QByteArray(0xFFFF, 'x');
    QTest::newRow("string 0xFFFF skip") << 0x47001001u << BodyOp::LoadSkip
                                        << hex("ffff") + QByteArray(0xFFFF, 'x');
    QTest::newRow("values") << 0x48001001u << BodyOp::Load << sixteen(0).left(31);
    QTest::newRow("values full") << 0x48001001u << BodyOp::Unserialize << sixteen(0).left(35);
    QTest::newRow("values full skip") << 0x48001001u << BodyOp::UnserializeSkip
                                      << sixteen(0).left(35);
    QTest::newRow("background") << 0x49001001u << BodyOp::Load << hex("0100ffff00");
    QTest::newRow("view") << 0x4B001001u << BodyOp::Load << viewBody().chopped(1);
    QTest::newRow("view skip") << 0x4B001001u << BodyOp::LoadSkip << viewBody().chopped(1);
    QTest::newRow("view huge line") << 0x4B001001u << BodyOp::Load << hex("f0ff6162");
}

void TestCfgParTypes::shortBodiesFail()
{
    QFETCH(quint32, uid);
    QFETCH(BodyOp, op);
    QFETCH(QByteArray, bytes);
    CfgPar *par = CfgPar::host[1].createItem(uid);
    // readBody() turns the stream's error flag into -1, so the number of bytes consumed before the
    // failure does not matter.
    QCOMPARE(readBody(par, op, bytes), -1);
}

void TestCfgParTypes::numberClamping_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("result");
    QTest::newRow("load above") << 10 << 20 << "load" << 25 << 20;
    QTest::newRow("load below") << 10 << 20 << "load" << 5 << 10;
    QTest::newRow("load inside") << 10 << 20 << "load" << 15 << 15;
    QTest::newRow("load 0xFFFF") << 10 << 20 << "load" << 0xFFFF << 20;
    // A full read brings its own range and stores the value as it is, so 25 stays above the
    // maximum of 20.
    QTest::newRow("full read keeps") << 10 << 20 << "full" << 25 << 25;
    QTest::newRow("setVal above") << 10 << 20 << "setVal" << 21 << 20;
    // With min > max the test against max comes first.
    QTest::newRow("setVal min>max between") << 30 << 20 << "setVal" << 25 << 20;
    // Not above the maximum of 20, so the first test lets it pass; it is below the minimum of 30,
    // so the second one raises it to 30. A value of 25 is caught by the first test and ends at 20.
    QTest::newRow("setVal min>max at max") << 30 << 20 << "setVal" << 20 << 30;
    QTest::newRow("setVal min>max above") << 30 << 20 << "setVal" << 40 << 20;
    QTest::newRow("setVal min>max below") << 30 << 20 << "setVal" << 5 << 30;
    QTest::newRow("assign below") << 10 << 20 << "assign" << 9 << 10;
    QTest::newRow("assign min>max") << 30 << 20 << "assign" << 25 << 20;
    QTest::newRow("load min>max") << 30 << 20 << "load" << 7 << 30;
}

void TestCfgParTypes::numberClamping()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, op);
    QFETCH(int, v);
    QFETCH(int, result);
    Num num;
    // The start value 0 is no row's expected result, so an operation that did nothing would be
    // noticed.
    num.init(0x40000001, 0, quint16(min), quint16(max));
    if (op == "load") {
        QCOMPARE(readBody(&num, BodyOp::Load, u16s({v})), 2);
    } else if (op == "full") {
        QCOMPARE(readBody(&num, BodyOp::Unserialize, u16s({min, max, v})), 6);
    } else if (op == "setVal") {
        num.setVal(quint16(v));
    } else {
        // The assignment expression yields the clamped value as well, not the right-hand side.
        QCOMPARE(int(num = quint16(v)), result);
    }
    QCOMPARE(int(num), result);
    // None of the operations may alter the range; the full read writes back the same one.
    QCOMPARE(int(num.min()), min);
    QCOMPARE(int(num.max()), max);
}

void TestCfgParTypes::masks()
{
    Mask16 m;
    m = 0x100;
    // 0x100 | 0x5 = 0x105. Clearing 0x101 then takes away bits 8 and 0 and leaves 0x4; bits
    // outside the given mask are not touched.
    m.maskSet(0x5);
    QCOMPARE(int(m), 0x105);
    m.maskClear(0x101);
    QCOMPARE(int(m), 0x4);

    Mask32 wide;
    // The same steps with the highest bits of a 32-bit mask: 0x80000001 becomes 0xC0000001, and
    // clearing bit 0 leaves 0xC0000000.
    wide = 0x80000001ul;
    wide.maskSet(0x40000000ul);
    wide.maskClear(0x1ul);
    QCOMPARE(static_cast<unsigned long>(wide), 0xC0000000ul);
    // The value is replaced by the 32-bit number read.
    wide = 0xFFFFFFFFul;
    QCOMPARE(readBody(&wide, BodyOp::Load, hex("01000080")), 4);
    QCOMPARE(static_cast<unsigned long>(wide), 0x80000001ul);
}

void TestCfgParTypes::stringCopy()
{
    CfgParStr str;
    char dst[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
    // An empty string writes nothing at all, not even a terminator, so the first '#' survives.
    QCOMPARE(str.copyTo(dst), 0);
    QCOMPARE(dst[0], '#');
    QCOMPARE(readBody(&str, BodyOp::Load, hex("0300616263")), 5);
    // Exactly three characters are written and the '#' behind them stays. A caller who needs a
    // terminated string has to add the zero from the returned length.
    QCOMPARE(str.copyTo(dst), 3);
    QCOMPARE(QByteArray(dst, 4), QByteArray("abc#"));
}

void TestCfgParTypes::newParametersHoldDefaults()
{
    auto *view = static_cast<View *>(CfgPar::host[1].createItem(0x4B000001));
    // createItem() must leave no field of a new view unset: sixteen lines of 8 bytes, each with
    // length 0, 0xFFFF, 0 and 50.
    QCOMPARE(bodyOf(view, false), QByteArray(hex("0000ffff00003200")).repeated(16));
    auto *str = static_cast<CfgParStr *>(CfgPar::host[1].createItem(0x47000001));
    QCOMPARE(int(str->str.len), 0);
}

QTEST_GUILESS_MAIN(TestCfgParTypes)
#include "tst_cfgpartypes.moc"
