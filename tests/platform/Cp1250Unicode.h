// Code page 1250 as Unicode defines it, written out here from the published
// mapping (bytes to code points) and Unicode's simple upper-case mapping of
// the Latin blocks, so that tests can tell what upper-casing a byte must
// give without asking the code they test.
#pragma once

#include <cstdint>

namespace cp1250 {

// The code point of each byte; 0 where the code page defines none.
inline char32_t ToUnicode(unsigned char ch)
{
    // Eight bytes a row, each row after the byte it starts with.
    static constexpr char32_t kHigh[128] = {
        /* 0x80 */ 0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,
        /* 0x88 */ 0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
        /* 0x90 */ 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        /* 0x98 */ 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
        /* 0xA0 */ 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
        /* 0xA8 */ 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
        /* 0xB0 */ 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
        /* 0xB8 */ 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
        /* 0xC0 */ 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
        /* 0xC8 */ 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
        /* 0xD0 */ 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
        /* 0xD8 */ 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
        /* 0xE0 */ 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
        /* 0xE8 */ 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
        /* 0xF0 */ 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
        /* 0xF8 */ 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
    };
    return ch < 0x80 ? char32_t(ch) : kHigh[ch - 0x80];
}

// Unicode's simple upper case of a code point; the code point itself when
// it has none. Covers every code point of the page: ASCII, Latin-1,
// Latin Extended-A (the rest of the page's characters have no case).
inline char32_t UnicodeUpper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    if (c == 0x00B5) // micro sign: Greek capital mu
        return 0x039C;
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)
        return c - 0x20;
    if (c == 0x00FF)
        return 0x0178;
    if (c == 0x0131) // dotless i
        return U'I';
    // Latin Extended-A pairs capital and small letter side by side, the
    // capital first; the parity of the capital changes at 0x0139 and 0x0179
    // (ĸ 0x0138 and ŉ 0x0149 have no capital).
    if ((c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177))
        return c % 2 == 1 ? c - 1 : c;
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E))
        return c % 2 == 0 ? c - 1 : c;
    if (c == 0x017F) // long s
        return U'S';
    return c;
}

// The byte whose character is the upper case of ch's, when the page has it;
// otherwise ch.
inline unsigned char UpperByte(unsigned char ch)
{
    char32_t upper = UnicodeUpper(ToUnicode(ch));
    if (ch == 0 || upper == ToUnicode(ch))
        return ch;
    for (int b = 1; b < 256; ++b)
        if (ToUnicode(static_cast<unsigned char>(b)) == upper)
            return static_cast<unsigned char>(b);
    return ch;
}

} // namespace cp1250
