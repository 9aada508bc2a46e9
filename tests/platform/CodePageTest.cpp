#include "platform/CodePage.h"
#include "platform/String.h"

#include "tests/platform/Cp1250Unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <vector>

TEST(CodePage1250, UpperCasingFoldsTheLettersOfThePage)
{
    struct Row {
        const char* name;
        unsigned char lower, upper;
    } rows[] = {
        {"a", 'a', 'A'},
        {"z", 'z', 'Z'},
        {"c caron", 0xE8, 0xC8},
        {"c acute", 0xE6, 0xC6},
        {"d stroke", 0xF0, 0xD0},
        {"s caron", 0x9A, 0x8A},
        {"z caron", 0x9E, 0x8E},
        {"l stroke", 0xB3, 0xA3},
        {"z dot", 0xBF, 0xAF},
        {"s cedilla", 0xBA, 0xAA},
        {"division sign stays", 0xF7, 0xF7},
        {"sharp s stays", 0xDF, 0xDF},
        {"dot above stays", 0xFF, 0xFF},
        {"digit stays", '5', '5'},
        {"capital stays", 0xC8, 0xC8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(crt::ToUpper1250(row.lower), row.upper);
    }
}

// Every byte against what Unicode says of its character: a letter whose
// capital is in the page becomes that capital, every other byte stays.
TEST(CodePage1250, UpperCasingFollowsUnicodeForEveryByte)
{
    int nPairs = 0;
    for (int b = 0; b < 256; ++b) {
        char name[48];
        std::snprintf(name, sizeof name, "byte 0x%02X, U+%04X", b,
                      unsigned(cp1250::ToUnicode(static_cast<unsigned char>(b))));
        SCOPED_TRACE(name);
        unsigned char expected = cp1250::UpperByte(static_cast<unsigned char>(b));
        EXPECT_EQ(crt::ToUpper1250(static_cast<unsigned char>(b)), expected);
        char text[2] = {char(b), 0};
        crt::mbsupr(text, 1);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), expected);
        nPairs += expected != b;
    }
    // 26 ASCII letters, 30 letters from 0xE0 on, and š ś ť ž ź ł ą ş ľ ż.
    EXPECT_EQ(nPairs, 26 + 30 + 10);
}

TEST(CodePage1250, StricmpFoldsOnlyAscii)
{
    EXPECT_EQ(crt::stricmp("ABC", "abc"), 0);
    EXPECT_LT(crt::stricmp("zadar", "\310aj"), 0) << "accented letters sort after ASCII";
    EXPECT_LT(crt::stricmp("\310aj", "\350aj"), 0) << "Č (0xC8) before č (0xE8): not folded";
    EXPECT_LT(crt::stricmp("_x", "ax"), 0) << "folds to lower case, so '_' sorts before letters";
    EXPECT_LT(crt::stricmp("ab", "abc"), 0);
}

TEST(CodePage1250, ByteAndCaseInsensitiveComparison)
{
    EXPECT_NE(crt::mbscmp("abc", "ABC"), 0);
    EXPECT_GT(crt::mbscmp("\350", "a"), 0) << "unsigned bytes";
    EXPECT_EQ(crt::mbsicmp("c:\\data\\", "C:\\DATA\\"), 0);
    EXPECT_EQ(crt::mbsicmp("\232um", "\212UM"), 0);
    EXPECT_EQ(crt::mbsicmp("\272", "\252"), 0) << "ş and Ş";
    EXPECT_STREQ(crt::mbsstr("ZAGREB", "RE"), "REB");
}

namespace {

// The letter a byte's character is built on: as Unicode decomposes it, and
// for the stroke letters, which it does not, the letter under the stroke.
unsigned char ExpectedBase(unsigned char ch)
{
    const struct {
        unsigned char letter, base;
    } kStrokes[] = {{0xD0, 'D'}, {0xF0, 'd'}, {0xA3, 'L'}, {0xB3, 'l'}};
    for (const auto& stroke : kStrokes)
        if (stroke.letter == ch)
            return stroke.base;
    return cp1250::DecomposedBase(ch);
}

} // namespace

// Every byte: a letter with a mark is built on the letter its decomposition
// starts with, a stroke letter on the letter under the stroke, and every
// other byte is its own. Upper case without marks is the same whichever of
// the two is taken first.
TEST(CodePage1250, BaseLettersFollowTheDecompositions)
{
    const unsigned char* unmarkedUpper = crt::UnmarkedUpperTable1250();
    int nBuilt = 0;
    for (int b = 0; b < 256; ++b) {
        const auto ch = static_cast<unsigned char>(b);
        char name[48];
        std::snprintf(name, sizeof name, "byte 0x%02X, U+%04X", b, unsigned(cp1250::ToUnicode(ch)));
        SCOPED_TRACE(name);
        EXPECT_EQ(crt::BaseLetter1250(ch), ExpectedBase(ch));
        EXPECT_EQ(unmarkedUpper[ch], cp1250::UpperByte(ExpectedBase(ch)));
        EXPECT_EQ(unmarkedUpper[ch], unmarkedUpper[cp1250::UpperByte(ch)]);
        nBuilt += ExpectedBase(ch) != ch;
    }
    EXPECT_EQ(nBuilt, int(std::size(cp1250::kDecompositions)) + 4);
}

// The bytes that fold to each byte, against Unicode's upper case (and
// decompositions) of the page's characters: every byte that folds to it,
// and of them those that stricmp does not fold (all but the ASCII capitals).
TEST(CodePage1250, FoldVariantsAreTheBytesThatFoldToEachByte)
{
    struct Row {
        const char* name;
        const crt::FoldVariants& (*variants)(unsigned char) noexcept;
        unsigned char (*fold)(unsigned char);
    } rows[] = {
        {"upper case", crt::CaseVariants, cp1250::UpperByte},
        {"upper case without marks", crt::MarkVariants,
         [](unsigned char ch) { return cp1250::UpperByte(ExpectedBase(ch)); }},
    };
    for (const Row& row : rows) {
        for (int u = 0; u < 256; ++u) {
            char name[64];
            std::snprintf(name, sizeof name, "%s 0x%02X", row.name, u);
            SCOPED_TRACE(name);
            std::vector<unsigned char> all, ordered;
            for (int b = 1; b < 256; ++b) {
                if (row.fold(static_cast<unsigned char>(b)) != u)
                    continue;
                all.push_back(static_cast<unsigned char>(b));
                if (b < 'A' || b > 'Z')
                    ordered.push_back(static_cast<unsigned char>(b));
            }
            const crt::FoldVariants& variants = row.variants(static_cast<unsigned char>(u));
            EXPECT_EQ(std::vector<unsigned char>(variants.all.begin(), variants.all.end()), all);
            EXPECT_EQ(std::vector<unsigned char>(variants.ordered.begin(), variants.ordered.end()), ordered);
        }
    }
}
