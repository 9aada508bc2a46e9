// CFoldedSearch: finds a typed text inside entries as match-anywhere does:
// anywhere in the entry up to its first NUL, its bytes matched as
// CTypedText matches them. The common short entry is searched sixteen bytes
// at a time for places where the text's first three letters stand, in
// either case; only for longer texts are those places compared further.
#pragma once

#include "autocomplete/TypedText.h"
#include "platform/String.h"

#include <emmintrin.h>

class CFoldedSearch {
public:
    // text: not empty.
    explicit CFoldedSearch(const CTypedText& text);

    bool IsIn(const CString& entry) const;

private:
    bool IsInLong(const unsigned char* p, size_t nLength) const;

    CTypedText::CMatcher m_match;
    // The bytes that match the text's first, second and third byte (each
    // at most two in the code page; the same byte twice when only one).
    __m128i m_first[2];
    __m128i m_second[2];
    __m128i m_third[2];
};
