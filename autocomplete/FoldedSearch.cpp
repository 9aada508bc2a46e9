#include "autocomplete/FoldedSearch.h"

#include <algorithm>
#include <cstring>

namespace {

// Entries up to this long are searched with whole-register compares (the
// masks hold a bit per byte); longer ones, and the shortest, byte by byte.
constexpr size_t kShort = 64;

} // namespace

CFoldedSearch::CFoldedSearch(const CTypedText& text) : m_match(text.Matcher())
{
    const size_t nLast = text.GetLength() - 1;
    MakeVariants(text.VariantsAt(0).all, m_first);
    // A shorter text repeats its last byte; those masks are then not used.
    MakeVariants(text.VariantsAt(std::min<size_t>(1, nLast)).all, m_second);
    MakeVariants(text.VariantsAt(std::min<size_t>(2, nLast)).all, m_third);
    m_bWide = m_first.nCount > 2 || m_second.nCount > 2 || m_third.nCount > 2;
}

void CFoldedSearch::MakeVariants(const crt::ByteList& bytes, Variants& variants)
{
    variants.nCount = std::max<int>(bytes.nCount, 2);
    for (int i = 0; i < variants.nCount; ++i)
        variants.bytes[i] = _mm_set1_epi8(static_cast<char>(bytes.bytes[i < bytes.nCount ? i : 0]));
}

template <bool bWide>
unsigned CFoldedSearch::Mask(__m128i x, const Variants& variants)
{
    __m128i m = _mm_or_si128(_mm_cmpeq_epi8(x, variants.bytes[0]), _mm_cmpeq_epi8(x, variants.bytes[1]));
    if constexpr (bWide)
        for (int i = 2; i < variants.nCount; ++i)
            m = _mm_or_si128(m, _mm_cmpeq_epi8(x, variants.bytes[i]));
    return unsigned(_mm_movemask_epi8(m));
}

bool CFoldedSearch::IsIn(const CString& entry) const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(entry.GetString());
    const size_t nLength = size_t(entry.GetLength());
    if (nLength < m_match.GetLength())
        return false;
    if (nLength < 4 || nLength > kShort)
        return IsInLong(p, nLength);
    return m_bWide ? IsInRegisters<true>(p, nLength) : IsInRegisters<false>(p, nLength);
}

template <bool bWide>
bool CFoldedSearch::IsInRegisters(const unsigned char* p, size_t nLength) const
{
    // Bit i of each mask tells about byte i. The loads stay inside the
    // text: a text of 16 bytes or more is read in blocks of 16 and once more
    // ending at its last byte; a shorter one as two overlapping halves of 8
    // (or 4) bytes.
    const size_t k = m_match.GetLength();
    uint64_t nFirst = 0, nSecond = 0, nThird = 0, nNul = 0;
    auto add = [&](__m128i x, auto place) {
        nFirst |= place(Mask<bWide>(x, m_first));
        nSecond |= place(Mask<bWide>(x, m_second));
        nThird |= place(Mask<bWide>(x, m_third));
        nNul |= place(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128()))));
    };
    if (nLength >= 16) {
        for (size_t o = 0; o + 16 <= nLength; o += 16)
            add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + o)), [o](unsigned m) { return uint64_t(m) << o; });
        size_t o = nLength - 16;
        add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + o)), [o](unsigned m) { return uint64_t(m) << o; });
    } else {
        size_t nHalf = nLength >= 8 ? 8 : 4;
        uint64_t a = 0, b = 0;
        std::memcpy(&a, p, nHalf);
        std::memcpy(&b, p + nLength - nHalf, nHalf);
        // The halves in bytes 0.. and 8.. of the register.
        size_t o = nLength - nHalf;
        add(_mm_set_epi64x(int64_t(b), int64_t(a)), [o, nHalf](unsigned m) {
            unsigned nLow = (1u << nHalf) - 1;
            return uint64_t(m & nLow) | (uint64_t((m >> 8) & nLow) << o);
        });
    }
    // The key ends at the first NUL, or with the text.
    size_t nKey = nNul ? size_t(__builtin_ctzll(nNul)) : nLength;
    if (nKey < k)
        return false;
    uint64_t nPlaces = nFirst & ((uint64_t(2) << (nKey - k)) - 1);
    if (k >= 2)
        nPlaces &= nSecond >> 1;
    if (k >= 3)
        nPlaces &= nThird >> 2;
    if (k <= 3)
        return nPlaces != 0;
    for (; nPlaces; nPlaces &= nPlaces - 1)
        if (m_match.Matches(p + __builtin_ctzll(nPlaces), 3, k))
            return true;
    return false;
}

bool CFoldedSearch::IsInLong(const unsigned char* p, size_t nLength) const
{
    const size_t nKey = size_t(std::find(p, p + nLength, 0) - p);
    const size_t k = m_match.GetLength();
    for (size_t i = 0; i + k <= nKey; ++i)
        if (m_match.IsStartOf(p + i))
            return true;
    return false;
}
