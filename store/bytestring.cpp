#include "bytestring.h"

#include "datastream.h"

#include <cstring>

String::String()
    : chars(nullptr)
    , allocSize(0)
    , len(0)
{
}

String::String(const String &other)
    : String()
{
    *this = other;
}

String &String::operator=(const String &other)
{
    if (this == &other)
        return *this;
    len = 0;
    // Equal sizes also reallocate: 5 bytes in a buffer of 5 leave no room for the NUL, so it
    // becomes 6.
    if (other.len >= allocSize && other.chars)
        reserveExact(other.len + 1, false);
    if (other.len)
        memcpy(chars, other.chars, other.len);
    len = other.len;
    return *this;
}

String::~String()
{
    delete[] chars;
}

void String::reserveExact(int size, bool keep)
{
    char *buffer = new char[size];
    if (keep && len)
        memcpy(buffer, chars, len);
    delete[] chars;
    chars = buffer;
    allocSize = static_cast<unsigned short>(size);
}

char *String::constData()
{
    if (!chars)
        return nullptr;
    chars[len < allocSize - 1 ? len : allocSize - 1] = 0;
    return chars;
}

void String::add(const char *s)
{
    if (!s)
        return;
    size_t n = strlen(s);
    if (n > size_t(maxLen - len)) {
        n = size_t(maxLen - len);
        // Cut before the character the limit falls in, not inside its UTF-8 sequence;
        // a sequence has at most three continuation bytes.
        const auto continues = [s](size_t i) {
            return (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
        };
        size_t cut = n;
        while (cut > 0 && n - cut < 3 && continues(cut))
            --cut;
        if (!continues(cut))
            n = cut;
    }
    const int need = len + int(n) + 1;
    if (allocSize < need)
        reserveExact(need, true);
    if (n)
        memcpy(chars + len, s, n);
    len = static_cast<unsigned short>(len + n);
}

DataStream &operator<<(DataStream &ds, String &s)
{
    ds.writeU16(s.len);
    if (s.len)
        ds.write(reinterpret_cast<unsigned char *>(s.chars), s.len);
    return ds;
}

DataStream &operator>>(DataStream &ds, String &s)
{
    // Emptied first, so a missing or zero length leaves an empty string and keeps the buffer.
    s.len = 0;
    const int n = ds.readStringLength();
    if (n <= 0)
        return ds;
    if (s.allocSize < n + 1)
        s.reserveExact(n + 1, false);
    s.len = static_cast<unsigned short>(n);
    ds.read(reinterpret_cast<unsigned char *>(s.chars), n);
    return ds;
}
