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
    // The bytes that match one byte of the text, each in every byte of a
    // register: at least two (the one byte twice when it is the only one),
    // more (bWide) only with marks ignored.
    struct Variants {
        int nCount;
        __m128i bytes[sizeof crt::ByteList::bytes];
    };
    static void MakeVariants(const crt::ByteList& bytes, Variants& variants);
    // Bit i set where byte i of x matches.
    template <bool bWide>
    static unsigned Mask(__m128i x, const Variants& variants);

    template <bool bWide>
    bool IsInRegisters(const unsigned char* p, size_t nLength) const;
    bool IsInLong(const unsigned char* p, size_t nLength) const;

    CTypedText::CMatcher m_match;
    // Those of the text's first, second and third byte.
    Variants m_first;
    Variants m_second;
    Variants m_third;
    bool m_bWide = false; // some of the three have more than two
};
