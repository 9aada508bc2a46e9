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
