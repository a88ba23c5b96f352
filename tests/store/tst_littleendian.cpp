// The frames' and images' word helper: low byte first, at any offset, and a write
// touches only its own bytes.
#include "littleendian.h"

#include <QtTest>

class TestLittleEndian : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void writes_data();
    void writes();
};

void TestLittleEndian::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("at");
    QTest::addColumn<uint>("u16");
    QTest::addColumn<uint>("u32");
    const QByteArray image = QByteArray::fromHex("0102fe8033c4ff7f");
    QTest::newRow("aligned") << image << 0 << 0x0201u << 0x80FE0201u;
    QTest::newRow("odd offset") << image << 1 << 0xFE02u << 0x3380FE02u;
    QTest::newRow("high bits set") << image << 2 << 0x80FEu << 0xC43380FEu;
    QTest::newRow("last word") << image << 4 << 0xC433u << 0x7FFFC433u;
}

void TestLittleEndian::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, at);
    QFETCH(uint, u16);
    QFETCH(uint, u32);
    QCOMPARE(uint(LittleEndian::readU16(bytes.constData() + at)), u16);
    QCOMPARE(uint(LittleEndian::readU32(bytes.constData() + at)), u32);
}

void TestLittleEndian::writes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("at");
    QTest::addColumn<qulonglong>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("u16 aligned") << 16 << 0 << 0x1234ull << QByteArray::fromHex("3412aaaaaaaaaa");
    QTest::newRow("u16 odd") << 16 << 3 << 0xBEEFull << QByteArray::fromHex("aaaaaaefbeaaaa");
    // A word's writer is handed wider numbers (an address, half a request): only its
    // low bits go out.
    QTest::newRow("u16 low bits") << 16 << 1 << 0x12345678ull
                                  << QByteArray::fromHex("aa7856aaaaaaaa");
    QTest::newRow("u32 odd") << 32 << 1 << 0xC0000001ull << QByteArray::fromHex("aa010000c0aaaa");
    QTest::newRow("u32 low bits") << 32 << 2 << 0x1FFEEDDCCull
                                  << QByteArray::fromHex("aaaaccddeeffaa");
}

void TestLittleEndian::writes()
{
    QFETCH(int, width);
    QFETCH(int, at);
    QFETCH(qulonglong, value);
    QFETCH(QByteArray, expected);
    QByteArray bytes(expected.size(), char(0xAA));
    if (width == 16)
        LittleEndian::writeU16(bytes.data() + at, unsigned(value));
    else
        LittleEndian::writeU32(bytes.data() + at, static_cast<unsigned long>(value));
    QCOMPARE(bytes.toHex(), expected.toHex());
    const quint64 kept = width == 16 ? value & 0xFFFF : value & 0xFFFFFFFF;
    const quint64 read = width == 16 ? LittleEndian::readU16(bytes.constData() + at)
                                     : LittleEndian::readU32(bytes.constData() + at);
    QCOMPARE(read, kept);
}

QTEST_APPLESS_MAIN(TestLittleEndian)
#include "tst_littleendian.moc"
