#include "platform/CodePage.h"

#include <cstring>

namespace crt {
namespace {

// Built at compile time, so that other files' static objects may use it
// while the program starts.
struct UpperTable {
    unsigned char map[256];
    constexpr UpperTable() : map{}
    {
        for (int i = 0; i < 256; ++i)
            map[i] = static_cast<unsigned char>(i);
        for (int c = 'a'; c <= 'z'; ++c)
            map[c] = static_cast<unsigned char>(c - 'a' + 'A');
        // Code page 1250 letters whose capitals lie elsewhere in the page.
        constexpr unsigned char pairs[][2] = {
            {0x9A, 0x8A}, // š Š
            {0x9C, 0x8C}, // ś Ś
            {0x9D, 0x8D}, // ť Ť
            {0x9E, 0x8E}, // ž Ž
            {0x9F, 0x8F}, // ź Ź
            {0xB3, 0xA3}, // ł Ł
            {0xB9, 0xA5}, // ą Ą
            {0xBA, 0xAA}, // ş Ş
            {0xBE, 0xBC}, // ľ Ľ
            {0xBF, 0xAF}, // ż Ż
        };
        for (const auto& pair : pairs)
            map[pair[0]] = pair[1];
        // à..þ map to À..Þ (č→Č 0xE8→0xC8, ć→Ć, đ→Đ 0xF0→0xD0, ...),
        // except ÷ (0xF7), which is no letter; ß (0xDF) and ˙ (0xFF) have
        // no capital in the page.
        for (int c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7)
                map[c] = static_cast<unsigned char>(c - 0x20);
    }
};

constexpr UpperTable g_upper;

// The letters of the upper half of the page that carry a mark (or a
// stroke: Đ đ Ł ł), as the letter they are built on; 0 for every other
// byte. Eight a row, each row after the byte it starts with.
constexpr char kBaseLetters[128] = {
    /* 0x80 */ 0,   0,   0,   0,   0,   0,   0,   0,
    /* 0x88 */ 0,   0,   'S', 0,   'S', 'T', 'Z', 'Z', // Š Ś Ť Ž Ź
    /* 0x90 */ 0,   0,   0,   0,   0,   0,   0,   0,
    /* 0x98 */ 0,   0,   's', 0,   's', 't', 'z', 'z', // š ś ť ž ź
    /* 0xA0 */ 0,   0,   0,   'L', 0,   'A', 0,   0,   // Ł Ą
    /* 0xA8 */ 0,   0,   'S', 0,   0,   0,   0,   'Z', // Ş Ż
    /* 0xB0 */ 0,   0,   0,   'l', 0,   0,   0,   0,   // ł
    /* 0xB8 */ 0,   'a', 's', 0,   'L', 0,   'l', 'z', // ą ş Ľ ľ ż
    /* 0xC0 */ 'R', 'A', 'A', 'A', 'A', 'L', 'C', 'C', // Ŕ Á Â Ă Ä Ĺ Ć Ç
    /* 0xC8 */ 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'D', // Č É Ę Ë Ě Í Î Ď
    /* 0xD0 */ 'D', 'N', 'N', 'O', 'O', 'O', 'O', 0,   // Đ Ń Ň Ó Ô Ő Ö
    /* 0xD8 */ 'R', 'U', 'U', 'U', 'U', 'Y', 'T', 0,   // Ř Ů Ú Ű Ü Ý Ţ
    /* 0xE0 */ 'r', 'a', 'a', 'a', 'a', 'l', 'c', 'c', // ŕ á â ă ä ĺ ć ç
    /* 0xE8 */ 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'd', // č é ę ë ě í î ď
    /* 0xF0 */ 'd', 'n', 'n', 'o', 'o', 'o', 'o', 0,   // đ ń ň ó ô ő ö
    /* 0xF8 */ 'r', 'u', 'u', 'u', 'u', 'y', 't', 0,   // ř ů ú ű ü ý ţ
};

constexpr unsigned char BaseLetter(unsigned char ch)
{
    return ch >= 0x80 && kBaseLetters[ch - 0x80] ? static_cast<unsigned char>(kBaseLetters[ch - 0x80]) : ch;
}

struct UnmarkedUpperTable {
    unsigned char map[256];
    constexpr UnmarkedUpperTable() : map{}
    {
        for (int c = 0; c < 256; ++c)
            map[c] = g_upper.map[BaseLetter(static_cast<unsigned char>(c))];
    }
};

constexpr UnmarkedUpperTable g_unmarkedUpper;

// For every byte, the bytes that fold to it through fold.
struct VariantTable {
    FoldVariants of[256];
    constexpr explicit VariantTable(const unsigned char* fold) : of{}
    {
        for (int c = 1; c < 256; ++c) {
            const auto ch = static_cast<unsigned char>(c);
            FoldVariants& variants = of[fold[c]];
            variants.all.bytes[variants.all.nCount++] = ch;
            if (FoldForOrder(ch) == ch)
                variants.ordered.bytes[variants.ordered.nCount++] = ch;
        }
    }
};

constexpr VariantTable g_caseVariants(g_upper.map);
constexpr VariantTable g_markVariants(g_unmarkedUpper.map);

} // namespace

unsigned char ToUpper1250(unsigned char ch) noexcept
{
    return g_upper.map[ch];
}

const unsigned char* UpperTable1250() noexcept
{
    return g_upper.map;
}

const FoldVariants& CaseVariants(unsigned char chUpper) noexcept
{
    return g_caseVariants.of[chUpper];
}

unsigned char BaseLetter1250(unsigned char ch) noexcept
{
    return BaseLetter(ch);
}

const unsigned char* UnmarkedUpperTable1250() noexcept
{
    return g_unmarkedUpper.map;
}

const FoldVariants& MarkVariants(unsigned char chBase) noexcept
{
    return g_markVariants.of[chBase];
}

void mbsupr(char* pch, size_t nLength) noexcept
{
    for (size_t i = 0; i < nLength; ++i)
        pch[i] = static_cast<char>(g_upper.map[static_cast<unsigned char>(pch[i])]);
}

char* mbsupr(char* psz) noexcept
{
    mbsupr(psz, std::strlen(psz));
    return psz;
}

int stricmp(const char* a, const char* b) noexcept
{
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    for (;; ++pa, ++pb) {
        unsigned char ca = FoldForOrder(*pa);
        unsigned char cb = FoldForOrder(*pb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int mbscmp(const char* a, const char* b) noexcept
{
    int n = std::strcmp(a, b);
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

int mbscmp(const char* a, size_t nA, const char* b, size_t nB) noexcept
{
    int n = std::memcmp(a, b, nA < nB ? nA : nB);
    if (n == 0)
        return nA < nB ? -1 : (nA > nB ? 1 : 0);
    return n < 0 ? -1 : 1;
}

int mbsicmp(const char* a, const char* b) noexcept
{
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b);
    for (;; ++pa, ++pb) {
        unsigned char ca = g_upper.map[*pa];
        unsigned char cb = g_upper.map[*pb];
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

const char* mbsstr(const char* pszText, const char* pszSub) noexcept
{
    return std::strstr(pszText, pszSub);
}

} // namespace crt
