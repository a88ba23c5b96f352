#include "bytestring.h"
#include "ctviewtext.h"
#include "datastream.h"

#include <QtTest>

namespace {

QByteArray streamed(String &s)
{
    // The longest text takes 0xFFFE + 2 = 65536 bytes with its length word, so 70000 has room for
    // it.
    QByteArray out(70000, '\0');
    DataStream ds;
    ds.chunk = reinterpret_cast<unsigned char *>(out.data());
    ds.chunkSize = out.size();
    ds << s;
    return out.left(ds.chunkPos);
}

// Reads one string from bytes; returns the stream's flags.
unsigned int readInto(String &s, QByteArray bytes, int *consumed = nullptr)
{
    DataStream ds;
    ds.loadBegin();
    // The array is this call's own copy and is gone when the tests look at s, so they also rely on
    // String having copied its text.
    ds.chunk = reinterpret_cast<unsigned char *>(bytes.data());
    ds.chunkSize = bytes.size();
    ds >> s;
    if (consumed)
        *consumed = ds.chunkPos;
    return ds.streamFlags;
}

QByteArray held(const String &s)
{
    // Takes len bytes without looking for a NUL, so "a\0b" is compared in full and the result does
    // not depend on constData().
    return QByteArray(s.chars, s.len);
}

QByteArray lengthWord(int n)
{
    // Low byte first: 5 gives 05 00 and 0xFFFE gives FE FF.
    return QByteArray(1, char(n & 0xFF)) + char(n >> 8);
}

} // namespace

class TestString : public QObject
{
    Q_OBJECT

private slots:
    void streamForms_data();
    void streamForms();
    void readReusesALargerBuffer_data();
    void readReusesALargerBuffer();
    void readingShortFailsTheStream();
    void longestLengths_data();
    void longestLengths();
    void constDataTerminatesInsideTheBuffer();
    void addGrowsToExactlyTheNeed_data();
    void addGrowsToExactlyTheNeed();
    void addStopsAtTheLongestString();
    void addCutsBeforeACharacterThatDoesNotFit_data();
    void addCutsBeforeACharacterThatDoesNotFit();
    void copiesAreDeep();
    void viewTextStreamForms_data();
    void viewTextStreamForms();
};

void TestString::streamForms_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray::fromHex("0300616263");
    QTest::newRow("empty") << QByteArray() << QByteArray::fromHex("0000");
    QTest::newRow("utf-8") << QByteArray("\xc3\xa9t\xc3\xa9")
                           << QByteArray::fromHex("0500c3a974c3a9");
    QTest::newRow("nul inside") << QByteArray("a\0b", 3) << QByteArray::fromHex("0300610062");
}

void TestString::streamForms()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    String s;
    // The empty row skips the read, so a String that never had a buffer is written as well.
    if (!text.isEmpty())
        QCOMPARE(readInto(s, bytes), 0u);
    QCOMPARE(held(s), text);
    QCOMPARE(streamed(s), bytes);

    String back;
    int consumed = 0;
    // The extra bytes must stay unread: the length word alone decides where the string ends.
    QCOMPARE(readInto(back, bytes + "tail", &consumed), 0u);
    QCOMPARE(consumed, bytes.size());
    QCOMPARE(held(back), text);
}

void TestString::readReusesALargerBuffer_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("sameBuffer");
    QTest::addColumn<int>("allocSize");
    // The first read leaves a buffer of first + 1 bytes.
    QTest::newRow("5 into 10") << 9 << 5 << true << 10;
    // Ten characters and the NUL need 11 bytes, one more than the buffer has, so this row must get
    // a new one. Nine need exactly 10 and stay.
    QTest::newRow("10 into 10") << 9 << 10 << false << 11;
    QTest::newRow("9 into 10") << 9 << 9 << true << 10;
    QTest::newRow("0 into 10") << 9 << 0 << true << 10;
}

void TestString::readReusesALargerBuffer()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, sameBuffer);
    QFETCH(int, allocSize);
    String s;
    QCOMPARE(readInto(s, lengthWord(first) + QByteArray(first, 'a')), 0u);
    QCOMPARE(int(s.allocSize), first + 1);
    const char *buffer = s.chars;

    const QByteArray text(second, 'b');
    QCOMPARE(readInto(s, lengthWord(second) + text), 0u);
    QCOMPARE(held(s), text);
    QCOMPARE(s.chars == buffer, sameBuffer);
    QCOMPARE(int(s.allocSize), allocSize);
}

void TestString::readingShortFailsTheStream()
{
    String s;
    int consumed = -1;
    // Five bytes are announced but three follow. The length word has been consumed by then, which
    // leaves the position at 2.
    QCOMPARE(readInto(s, QByteArray::fromHex("0500616263"), &consumed),
             unsigned(DataStream::dsError));
    QCOMPARE(consumed, 2);
    // One byte is too short even for the length word. The string must be empty after the failure.
    QCOMPARE(readInto(s, QByteArray::fromHex("05")), unsigned(DataStream::dsError));
    QCOMPARE(int(s.len), 0);
}

void TestString::longestLengths_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0xFFFE fits with its NUL") << 0xFFFE << true;
    QTest::newRow("0xFFFF is refused") << 0xFFFF << false;
}

// The u16 capacity holds at most 0xFFFE bytes and the NUL; a longer length must fail the
// stream before anything is written.
void TestString::longestLengths()
{
    QFETCH(int, n);
    QFETCH(bool, accepted);
    String s;
    // Gives s a buffer of 4 bytes, so that the refused row can show that it is neither replaced
    // nor resized.
    QCOMPARE(readInto(s, QByteArray::fromHex("0300616263")), 0u);
    const char *buffer = s.chars;

    int consumed = 0;
    const unsigned int flags = readInto(s, lengthWord(n) + QByteArray(n, 'x'), &consumed);
    if (accepted) {
        QCOMPARE(flags, 0u);
        QCOMPARE(int(s.len), n);
        QCOMPARE(int(s.allocSize), 0xFFFF);
        QCOMPARE(consumed, n + 2);
        // Index 0xFFFE is the last byte of a buffer of 0xFFFF bytes, so the NUL just fits.
        QCOMPARE(s.constData()[n], '\0');
        QCOMPARE(s.constData()[n - 1], 'x');
    } else {
        QCOMPARE(flags, unsigned(DataStream::dsError));
        QCOMPARE(int(s.len), 0);
        // Compared as void pointers because QCOMPARE compares char pointers by the text they point
        // to, not by address.
        QCOMPARE(static_cast<const void *>(s.chars), static_cast<const void *>(buffer));
        QCOMPARE(int(s.allocSize), 4);
        QCOMPARE(consumed, 2);
    }
}

void TestString::constDataTerminatesInsideTheBuffer()
{
    String none;
    QCOMPARE(none.constData(), nullptr);

    String s;
    QCOMPARE(readInto(s, QByteArray::fromHex("03007878780000")), 0u);
    QCOMPARE(int(s.allocSize), 4);
    // Overwrites the byte behind the text. constData() has to put the NUL back at chars[len],
    // which lies within the 4 bytes.
    s.chars[3] = 'z';
    QCOMPARE(QByteArray(s.constData()), QByteArray("xxx"));
    QCOMPARE(s.chars[3], '\0');
    QCOMPARE(held(s), QByteArray("xxx"));

    // Shortening only changes len, so the old characters remain and the next constData() must end
    // the text at index 0.
    s.len = 0;
    QCOMPARE(QByteArray(s.constData()), QByteArray());
}

void TestString::addGrowsToExactlyTheNeed_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("startAlloc");
    QTest::addColumn<QByteArray>("added");
    QTest::addColumn<int>("allocSize");
    // The need is both lengths plus the NUL: 3 + 2 + 1 = 6. A smaller buffer grows to exactly
    // that, a larger one keeps its size.
    QTest::newRow("abc + xy in 4") << QByteArray("abc") << 4 << QByteArray("xy") << 6;
    QTest::newRow("abc + xy in 10") << QByteArray("abc") << 10 << QByteArray("xy") << 10;
    QTest::newRow("abc + xy in 6") << QByteArray("abc") << 6 << QByteArray("xy") << 6;
    QTest::newRow("empty + text") << QByteArray() << 0 << QByteArray("hello") << 6;
    QTest::newRow("abc + nothing") << QByteArray("abc") << 4 << QByteArray() << 4;
    QTest::newRow("emptied in 10 + xy") << QByteArray() << 10 << QByteArray("xy") << 10;
}

void TestString::addGrowsToExactlyTheNeed()
{
    QFETCH(QByteArray, start);
    QFETCH(int, startAlloc);
    QFETCH(QByteArray, added);
    QFETCH(int, allocSize);
    String s;
    if (startAlloc) {
        // add() would only allocate what the start text needs, so a read of startAlloc - 1 filler
        // bytes sets the size first. Setting len to 0 then drops the filler but keeps the buffer.
        QCOMPARE(readInto(s, lengthWord(startAlloc - 1) + QByteArray(startAlloc - 1, '-')),
                 0u);
        s.len = 0;
        s.add(start.constData());
    }
    QCOMPARE(int(s.allocSize), startAlloc);
    QCOMPARE(held(s), start);

    s.add(added.constData());
    QCOMPARE(held(s), start + added);
    QCOMPARE(int(s.allocSize), allocSize);
    QCOMPARE(QByteArray(s.constData()), start + added);
}

void TestString::addStopsAtTheLongestString()
{
    String s;
    s.add(QByteArray(0xFFF0, 'a').constData());
    // Only 0xFFFE - 0xFFF0 = 14 of these 32 bytes fit; the rest is cut off. The last 15 bytes are
    // therefore one 'a' and 14 'b'.
    s.add(QByteArray(0x20, 'b').constData());
    QCOMPARE(int(s.len), String::maxLen);
    QCOMPARE(int(s.allocSize), 0xFFFF);
    QCOMPARE(held(s).right(15), QByteArray(14, 'b').prepend('a'));
    QCOMPARE(s.constData()[String::maxLen], '\0');
    s.add("c");
    QCOMPARE(int(s.len), String::maxLen);
    // A null pointer adds nothing.
    s.add(nullptr);
    QCOMPARE(int(s.len), String::maxLen);
}

void TestString::addCutsBeforeACharacterThatDoesNotFit_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("added");
    QTest::addColumn<int>("kept"); // bytes of added that are kept
    const auto repeated = [](const char *character, int times) {
        return QByteArray(character).repeated(times);
    };
    QTest::newRow("ASCII") << QByteArray() << QByteArray(70000, 'a') << String::maxLen;
    QTest::newRow("two-byte characters fill it exactly")
        << QByteArray() << repeated("\xc3\xa9", 40000) << String::maxLen;
    QTest::newRow("two-byte characters after one byte")
        << QByteArray("a") << repeated("\xc3\xa9", 40000) << String::maxLen - 2;
    QTest::newRow("three-byte characters")
        << QByteArray() << repeated("\xe2\x82\xac", 30000) << 21844 * 3;
    QTest::newRow("four-byte characters")
        << QByteArray() << repeated("\xf0\x9f\x98\x80", 20000) << 16383 * 4;
    QTest::newRow("four-byte characters after three bytes")
        << QByteArray("abc") << repeated("\xf0\x9f\x98\x80", 20000) << 16382 * 4;
    QTest::newRow("no UTF-8: cut at the bound")
        << QByteArray() << QByteArray(70000, '\x80') << String::maxLen;
    QTest::newRow("fits: nothing cut")
        << QByteArray("ab") << repeated("\xe2\x82\xac", 21844) << 21844 * 3;
}

// A text that does not fit loses whole characters, never a part of one.
void TestString::addCutsBeforeACharacterThatDoesNotFit()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, added);
    QFETCH(int, kept);
    String s;
    s.add(before.constData());
    s.add(added.constData());
    QCOMPARE(int(s.len), before.size() + kept);
    QCOMPARE(held(s), before + added.left(kept));
    QVERIFY(int(s.len) <= String::maxLen);
}

void TestString::copiesAreDeep()
{
    String a;
    a.add("abc");
    String b(a);
    // Changing a after the copy shows whether b has a buffer of its own.
    a.chars[0] = 'z';
    QCOMPARE(held(b), QByteArray("abc"));
    String c;
    // The target already owns a longer text, so the assignment must replace it without leaving a
    // rest behind.
    c.add("longer text");
    c = a;
    QCOMPARE(held(c), QByteArray("zbc"));
    QVERIFY(c.chars != a.chars);
    c = String();
    QCOMPARE(int(c.len), 0);
}

void TestString::viewTextStreamForms_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("ypos");
    QTest::addColumn<int>("fontAlign");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("default") << QByteArray() << 0xFFFF << 0 << 0x32
                             << QByteArray::fromHex("0000ffff00003200");
    // After the text come color, ypos and fontAlign, each low byte first: 0x1234 is 34 12, 40 is
    // 28 00 and 0x121 is 21 01.
    QTest::newRow("text") << QByteArray("Hi") << 0x1234 << 40 << 0x121
                          << QByteArray::fromHex("02004869341228002101");
}

void TestString::viewTextStreamForms()
{
    QFETCH(QByteArray, text);
    QFETCH(int, color);
    QFETCH(int, ypos);
    QFETCH(int, fontAlign);
    QFETCH(QByteArray, bytes);

    CtViewText line;
    // The row without text also checks the values a new CtViewText starts with, before they are
    // assigned below.
    if (text.isEmpty()) {
        QCOMPARE(int(line.color), 0xFFFF);
        QCOMPARE(int(line.ypos), 0);
        QCOMPARE(int(line.fontAlign), 0x32);
        QCOMPARE(int(line.lineText.len), 0);
    }
    line.lineText.add(text.constData());
    line.color = quint16(color);
    line.ypos = quint16(ypos);
    line.fontAlign = quint16(fontAlign);

    QByteArray out(64, '\0');
    DataStream ds;
    ds.chunk = reinterpret_cast<unsigned char *>(out.data());
    ds.chunkSize = out.size();
    ds << line;
    QCOMPARE(out.left(ds.chunkPos), bytes);
    // Eight bytes are fixed: the length word and three 16-bit fields.
    QCOMPARE(ds.chunkPos, 8 + text.size());

    CtViewText back;
    // Reading must replace the text that is already there, not append to it.
    back.lineText.add("old text");
    DataStream in;
    in.loadBegin();
    in.chunk = reinterpret_cast<unsigned char *>(bytes.data());
    in.chunkSize = bytes.size();
    in >> back;
    QCOMPARE(in.streamFlags, 0u);
    QCOMPARE(QByteArray(back.lineText.chars, back.lineText.len), text);
    QCOMPARE(int(back.color), color);
    QCOMPARE(int(back.ypos), ypos);
    QCOMPARE(int(back.fontAlign), fontAlign);
}

QTEST_GUILESS_MAIN(TestString)
#include "tst_string.moc"
