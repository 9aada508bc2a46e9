#include "platform/WideText.h"

namespace {

// The character of each byte from 0x80 up; the bytes the code page leaves
// undefined keep their own number (the control characters U+0081 ...).
constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // 0xF8
};

// The way back, for the characters up to U+02FF (Latin and the accents);
// the code page's other characters are the dozen punctuation marks above
// U+2000, found by a search of kHigh. 0 means no byte.
struct Reverse {
    unsigned char map[0x300];
    constexpr Reverse() : map{}
    {
        for (int b = 0x80; b < 0x100; ++b)
            if (kHigh[b - 0x80] < 0x300)
                map[kHigh[b - 0x80]] = static_cast<unsigned char>(b);
    }
};

constexpr Reverse g_reverse;

// The byte of a UTF-16 unit, or -1 when the code page has none.
int ByteOf(wchar_t ch) noexcept
{
    unsigned u = unsigned(ch);
    if (u < 0x80)
        return int(u);
    if (u < 0x300)
        return g_reverse.map[u] ? g_reverse.map[u] : -1;
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

std::wstring ToWide(std::string_view text)
{
    std::wstring wide(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        wide[i] = wchar_t(ch < 0x80 ? ch : kHigh[ch - 0x80]);
    }
    return wide;
}

std::wstring ToWide(const char* psz)
{
    return ToWide(std::string_view(psz ? psz : ""));
}

std::wstring ToWide(const CString& text)
{
    return ToWide(text.View());
}

CString FromWide(std::wstring_view text)
{
    CString str;
    char* pch = str.GetBufferSetLength(int(text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
        int b = ByteOf(text[i]);
        pch[i] = char(b < 0 ? '?' : b);
    }
    str.ReleaseBuffer(int(text.size()));
    return str;
}

bool IsWritable(wchar_t ch) noexcept
{
    return ByteOf(ch) >= 0;
}

size_t FindUnwritable(std::wstring_view text) noexcept
{
    for (size_t i = 0; i < text.size(); ++i)
        if (!IsWritable(text[i]))
            return i;
    return std::wstring_view::npos;
}
