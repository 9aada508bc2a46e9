#include "autocomplete/FoldedSearch.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>

namespace {

// Entries shorter than this are copied into a zero-padded buffer and
// searched with whole-register compares; longer ones byte by byte.
constexpr size_t kShort = 47;

// The two bytes that upper-case to ch.
void Variants(unsigned char ch, const unsigned char* upper, __m128i out[2])
{
    unsigned char found[2] = {ch, ch};
    int n = 0;
    for (int c = 1; c < 256 && n < 2; ++c)
        if (upper[c] == ch)
            found[n++] = static_cast<unsigned char>(c);
    out[0] = _mm_set1_epi8(static_cast<char>(found[0]));
    out[1] = _mm_set1_epi8(static_cast<char>(found[n == 2 ? 1 : 0]));
}

unsigned Mask(__m128i x, const __m128i v[2])
{
    return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, v[0]), _mm_cmpeq_epi8(x, v[1]))));
}

} // namespace

CFoldedSearch::CFoldedSearch(std::string_view upperText) : m_text(upperText), m_upper(crt::UpperTable1250())
{
    Variants(static_cast<unsigned char>(upperText[0]), m_upper, m_first);
    // A one-byte text: every position is a place for the "second" byte.
    if (upperText.size() >= 2)
        Variants(static_cast<unsigned char>(upperText[1]), m_upper, m_second);
}

bool CFoldedSearch::IsIn(const CString& entry) const
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(entry.GetString());
    const size_t nLength = size_t(entry.GetLength());
    const size_t k = m_text.size();
    if (nLength < k)
        return false;
    if (nLength > kShort)
        return IsInLong(p, nLength);

    alignas(16) unsigned char buf[48] = {};
    std::memcpy(buf, p, nLength);
    uint64_t nFirst = 0, nSecond = 0, nNul = 0;
    const __m128i zero = _mm_setzero_si128();
    for (size_t c = 0; c * 16 <= nLength; ++c) {
        __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(buf + 16 * c));
        nFirst |= uint64_t(Mask(x, m_first)) << (16 * c);
        if (k >= 2)
            nSecond |= uint64_t(Mask(x, m_second)) << (16 * c);
        nNul |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, zero)))) << (16 * c);
    }
    // The key ends at the first NUL (the padding has one); a match must lie
    // within it.
    size_t nKey = size_t(__builtin_ctzll(nNul));
    if (nKey < k)
        return false;
    uint64_t nPlaces = nFirst & ((uint64_t(2) << (nKey - k)) - 1);
    if (k >= 2)
        nPlaces &= nSecond >> 1;
    for (; nPlaces; nPlaces &= nPlaces - 1) {
        const unsigned char* q = buf + __builtin_ctzll(nPlaces);
        size_t j = 2;
        while (j < k && m_upper[q[j]] == static_cast<unsigned char>(m_text[j]))
            ++j;
        if (j >= k)
            return true;
    }
    return false;
}

bool CFoldedSearch::IsInLong(const unsigned char* p, size_t nLength) const
{
    const size_t nKey = size_t(std::find(p, p + nLength, 0) - p);
    for (size_t i = 0; i + m_text.size() <= nKey; ++i) {
        size_t j = 0;
        while (j < m_text.size() && m_upper[p[i + j]] == static_cast<unsigned char>(m_text[j]))
            ++j;
        if (j == m_text.size())
            return true;
    }
    return false;
}
