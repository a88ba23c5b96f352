/*
 * Checks the conversion between QColor and two-byte colour codes with five bits of red, six of
 * green and five of blue. Data rows give codes as literal bytes in image order; fieldOf and
 * bytesOf move them in and out of an unsigned short unchanged, so any byte swapping has to happen
 * inside ColorCode. One case runs every code through both directions, the others pin single values
 * each way.
 */
#include "colorcode.h"

#include <QtTest>
#include <cstring>

// Colour codes as the image holds them: two bytes, the code's high byte first.
class TestColorCode : public QObject
{
    Q_OBJECT

private slots:
    void showThenStoreKeepsEveryCode();
    void shown_data();
    void shown();
    void stored_data();
    void stored();
};

static unsigned short fieldOf(const QByteArray &bytes)
{
    // Copied byte for byte, so the number in v depends on the host while its bytes stay in image
    // order.
    unsigned short v;
    std::memcpy(&v, bytes.constData(), 2);
    return v;
}

static QByteArray bytesOf(unsigned short v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 2);
}

void TestColorCode::showThenStoreKeepsEveryCode()
{
    int broken = 0;
    // The counter is an int because a 16-bit one would wrap before reaching 0x10000. Failures are
    // counted and compared once at the end.
    for (int v = 0; v < 0x10000; ++v) {
        if (ColorCode::fromColor(ColorCode::toColor(quint16(v))) != v)
            ++broken;
    }
    QCOMPARE(broken, 0);
}

void TestColorCode::shown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red") << QByteArray("\xF8\x00", 2) << QColor(248, 0, 0);
    QTest::newRow("green") << QByteArray("\x07\xE0", 2) << QColor(0, 252, 0);
    QTest::newRow("blue") << QByteArray("\x00\x1F", 2) << QColor(0, 0, 248);
    QTest::newRow("white, no bit replication") << QByteArray("\xFF\xFF", 2)
                                               << QColor(248, 252, 248);
    QTest::newRow("black") << QByteArray("\x00\x00", 2) << QColor(0, 0, 0);
    // 0x0420 has green bits 100001, which is 33, and 33 * 4 = 132. The upper three bits sit in the
    // first byte, the lower three in the second.
    QTest::newRow("green split over both bytes") << QByteArray("\x04\x20", 2)
                                                 << QColor(0, 132, 0);
}

void TestColorCode::shown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QColor, color);
    const QColor c = ColorCode::toColor(fieldOf(bytes));
    QCOMPARE(c, color);
    QCOMPARE(c.alpha(), 255);
}

void TestColorCode::stored_data()
{
    QTest::addColumn<uint>("rgb");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("green") << uint(qRgb(0, 255, 0)) << QByteArray("\x07\xE0", 2);
    QTest::newRow("red") << uint(qRgb(255, 0, 0)) << QByteArray("\xF8\x00", 2);
    QTest::newRow("white") << uint(qRgb(255, 255, 255)) << QByteArray("\xFF\xFF", 2);
    QTest::newRow("dark green") << uint(qRgb(0, 192, 0)) << QByteArray("\x06\x00", 2);
    QTest::newRow("pale green") << uint(qRgb(128, 192, 128)) << QByteArray("\x86\x10", 2);
    QTest::newRow("yellow") << uint(qRgb(255, 255, 0)) << QByteArray("\xFF\xE0", 2);
    // Low bits are dropped, not rounded: 255 >> 3 = 31, 128 >> 2 = 32, 64 >> 3 = 8, and 31 << 11 |
    // 32 << 5 | 8 = 0xFC08.
    QTest::newRow("orange truncated") << uint(qRgb(255, 128, 64)) << QByteArray("\xFC\x08", 2);
    QTest::newRow("alpha ignored") << uint(qRgba(255, 255, 255, 0))
                                   << QByteArray("\xFF\xFF", 2);
}

void TestColorCode::stored()
{
    QFETCH(uint, rgb);
    QFETCH(QByteArray, bytes);
    QCOMPARE(bytesOf(ColorCode::fromRgb(rgb)), bytes);
    // Both entry points must agree, also for the row with alpha 0.
    QCOMPARE(bytesOf(ColorCode::fromColor(QColor::fromRgba(rgb))), bytes);
}

QTEST_GUILESS_MAIN(TestColorCode)
#include "tst_colorcode.moc"
