#pragma once

class DataStream;

// A byte string with a u16 capacity and length; holds no terminator unless a terminated
// view is asked for. On the stream: u16 length, then the bytes.
class String
{
public:
    String();
    String(const String &other);
    String &operator=(const String &other);
    ~String();

    // Writes a NUL behind the bytes and returns the buffer; null without a buffer.
    char *constData();
    // Appends the bytes of s up to its NUL; what would pass maxLen is dropped, from the
    // start of the UTF-8 character the limit falls in.
    void add(const char *s);

    // Longest string: the buffer keeps one byte for the NUL within its u16 size.
    static constexpr int maxLen = 0xFFFE;

    char *chars;
    unsigned short allocSize;
    unsigned short len;

private:
    void reserveExact(int size, bool keep);
    friend DataStream &operator>>(DataStream &ds, String &s);
};

DataStream &operator<<(DataStream &ds, String &s);
DataStream &operator>>(DataStream &ds, String &s);
