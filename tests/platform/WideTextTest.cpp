#include "platform/WideText.h"

#include "tests/platform/Cp1250Unicode.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Whether the code page defines a character for the byte.
bool IsDefined(int b)
{
    return b == 0 || cp1250::ToUnicode(static_cast<unsigned char>(b)) != 0;
}

} // namespace

// Every byte against the published mapping, there and back: a defined byte
// becomes its character, an undefined one the control character of its own
// number, and each comes back as the same byte.
TEST(WideText, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        char name[32];
        std::snprintf(name, sizeof name, "byte 0x%02X", b);
        SCOPED_TRACE(name);
        char ch = char(b);
        std::wstring wide = ToWide(CString(&ch, 1));
        ASSERT_EQ(1u, wide.size());
        unsigned expected = IsDefined(b) ? unsigned(cp1250::ToUnicode(static_cast<unsigned char>(b))) : unsigned(b);
        EXPECT_EQ(expected, unsigned(wide[0]));
        EXPECT_TRUE(IsWritable(wide[0]));
        CString back = FromWide(wide);
        ASSERT_EQ(1, back.GetLength());
        EXPECT_EQ(b, static_cast<unsigned char>(back[0]));
    }
}

// Every UTF-16 unit: the code page's characters become their bytes, every
// other unit exactly one '?', and FindUnwritable names just those.
TEST(WideText, EveryUnitOutsideThePageBecomesOneQuestionMark)
{
    int nWritable = 0;
    for (unsigned u = 0; u < 0x10000; ++u) {
        int byte = -1;
        for (int b = 0; b < 256 && byte < 0; ++b)
            if (IsDefined(b) ? cp1250::ToUnicode(static_cast<unsigned char>(b)) == u : unsigned(b) == u)
                byte = b;
        wchar_t ch = wchar_t(u);
        CString narrow = FromWide(std::wstring_view(&ch, 1));
        ASSERT_EQ(1, narrow.GetLength());
        if (byte >= 0) {
            ASSERT_EQ(byte, static_cast<unsigned char>(narrow[0])) << "U+" << std::hex << u;
            ASSERT_TRUE(IsWritable(ch)) << "U+" << std::hex << u;
            ++nWritable;
        } else {
            ASSERT_EQ('?', narrow[0]) << "U+" << std::hex << u;
            ASSERT_FALSE(IsWritable(ch)) << "U+" << std::hex << u;
        }
    }
    EXPECT_EQ(256, nWritable);
}

TEST(WideText, TextsKeepTheirLengthAndTheirNulBytes)
{
    struct Row {
        const char* name;
        std::wstring wide;
        std::string narrow;
        size_t nFirstUnwritable;
    };
    const size_t npos = std::wstring_view::npos;
    const Row rows[] = {
        {"empty", L"", "", npos},
        {"Croatian letters", L"\u010Ca\u0161a \u0111ur\u0111evak \u017D", "\310a\232a \360ur\360evak \216", npos},
        {"euro and quotes", L"\u20AC \u201Ex\u201C", "\200 \204x\223", npos},
        {"question mark is a character of its own", L"a?b", "a?b", npos},
        {"n tilde", L"Ma\u00F1ana", "Ma?ana", 2},
        {"o slash after a Croatian letter", L"\u010Dor\u00F8", "\350or?", 3},
        {"Cyrillic", L"\u0436\u0443\u043A", "???", 0},
        {"a letter outside the basic plane is two units", L"x\xD83C\xDFB5y", "x??y", 1},
        {"NUL inside", std::wstring(L"a\0\u010D", 3), std::string("a\0\350", 3), npos},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CString narrow = FromWide(row.wide);
        EXPECT_EQ(row.narrow, std::string(narrow.View()));
        EXPECT_EQ(row.nFirstUnwritable, FindUnwritable(row.wide));
        if (row.nFirstUnwritable == npos) {
            EXPECT_EQ(row.wide, ToWide(narrow));
        }
    }
    EXPECT_EQ(L"\u010Daj", ToWide("\350aj"));
    EXPECT_EQ(L"", ToWide(static_cast<const char*>(nullptr)));
}
