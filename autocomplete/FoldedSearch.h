// CFoldedSearch: finds an upper-cased text inside entries as the typed text
// is matched anywhere: the entry is upper-cased in code page 1250 and seen
// up to its first NUL. The common short entry is searched sixteen bytes at a
// time for places where the text's first three letters stand, in either
// case; only for longer texts are those places compared further.
#pragma once

#include "platform/String.h"

#include <emmintrin.h>
#include <string_view>

class CFoldedSearch {
public:
    // upperText: upper-cased, without NUL, not empty.
    explicit CFoldedSearch(std::string_view upperText);

    bool IsIn(const CString& entry) const;

private:
    bool IsInLong(const unsigned char* p, size_t nLength) const;

    std::string_view m_text;
    const unsigned char* m_upper;
    // The bytes that upper-case to the text's first, second and third byte
    // (each at most two in the code page; the same byte twice when only one).
    __m128i m_first[2];
    __m128i m_second[2];
    __m128i m_third[2];
};
