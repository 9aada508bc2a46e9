// The order in which the dropdown shows entries, and what the suggestion
// index keeps to sort into it fast: crt::stricmp on the text (ASCII letters
// folded to lower case, every other byte by its value), ties in search-list
// order.
//
// Sorting a million texts with stricmp reads each of them some twenty
// times, wherever it lies in memory. Instead each text gets a sort key, its
// first eight bytes as stricmp folds them in one number, and the keys are
// sorted with the entry numbers; only keys that agree in all eight bytes go
// back to their texts, for the next eight. Along the display order the
// entries fall into runs that agree in their first two folded bytes, which
// a search by a typed text's first two bytes finds by binary search.
#pragma once

#include "platform/CodePage.h"
#include "platform/String.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace DisplayOrder {

// A sort key and its entry's number.
using SortKey = std::pair<uint64_t, uint32_t>;
using SortKeys = std::vector<SortKey>;

inline const unsigned char* Bytes(const CString& text)
{
    return reinterpret_cast<const unsigned char*>(text.GetString());
}

// Whether a is shown before b (equal texts are not before each other).
inline bool Before(const CString* a, const CString* b)
{
    return crt::stricmp(a->GetString(), b->GetString()) < 0;
}

// The first eight bytes from p on as stricmp sees them, the first highest,
// NUL-padded: comparing two numbers compares those bytes of the texts.
inline uint64_t SortPrefix(const unsigned char* p)
{
    uint64_t n = 0;
    int i = 0;
    for (; i < 8 && p[i]; ++i)
        n = (n << 8) | crt::FoldForOrder(p[i]);
    return i == 0 ? 0 : n << (8 * (8 - i));
}

// Sorts keys[first, last) into display order. Each holds the eight bytes
// of its text from nOffset on (SortPrefix) and its number, whose text is
// textAt(number); runs that agree in all eight bytes are settled by the
// next eight, and so on, and equal texts stay in the order of their
// numbers. Past a long common start the rest is compared as text, which
// keeps the recursion shallow.
template <class TextAt>
void SortByText(TextAt textAt, SortKeys& keys, size_t first, size_t last, size_t nOffset)
{
    auto from = keys.begin() + ptrdiff_t(first), to = keys.begin() + ptrdiff_t(last);
    if (nOffset >= 256) {
        std::sort(from, to, [&](const SortKey& a, const SortKey& b) {
            int n = crt::stricmp(reinterpret_cast<const char*>(textAt(a.second)) + nOffset,
                                 reinterpret_cast<const char*>(textAt(b.second)) + nOffset);
            return n < 0 || (n == 0 && a.second < b.second);
        });
        return;
    }
    std::sort(from, to);
    for (size_t r = first; r < last;) {
        size_t rEnd = r + 1;
        while (rEnd < last && keys[rEnd].first == keys[r].first)
            ++rEnd;
        // A run whose eighth byte is NUL holds equal texts, already in order.
        if (rEnd - r > 1 && (keys[r].first & 0xFF) != 0) {
            size_t nNext = nOffset + 8;
            for (size_t j = r; j < rEnd; ++j) {
                // The run's texts lie all over memory: fetch ahead.
                if (j + CString::kPrefetchDistance < rEnd)
                    __builtin_prefetch(textAt(keys[j + CString::kPrefetchDistance].second) + nNext);
                keys[j].first = SortPrefix(textAt(keys[j].second) + nNext);
            }
            SortByText(textAt, keys, r, rEnd, nNext);
        }
        r = rEnd;
    }
}

// The same for keys numbered as the entries of texts.
void SortByText(const CString* texts, SortKeys& keys, size_t first, size_t last, size_t nOffset);

// The first sixteen bytes of a text as stricmp sees them, and its entry
// number: taken while the texts are read in the order in which they lie in
// memory (the matches of a search, say), so that sorting seldom has to go
// back to a text.
struct WideKey {
    uint64_t nFirst, nSecond;
    uint32_t nEntry;
    bool operator<(const WideKey& other) const noexcept
    {
        return nFirst != other.nFirst     ? nFirst < other.nFirst
               : nSecond != other.nSecond ? nSecond < other.nSecond
                                          : nEntry < other.nEntry;
    }
};

WideKey MakeWideKey(const CString& text, uint32_t nEntry);
// Sorts the keys into display order and gives it as sorted's entry numbers
// (texts[number] is the entry's text).
void SortWide(const CString* texts, std::vector<WideKey>& keys, SortKeys& sorted);

// The run of a text: its first two bytes as stricmp folds them (the second
// is 0 for a text of one byte; both for an empty text). Along the display
// order the runs only grow.
inline unsigned RunPair(const unsigned char* p)
{
    return p[0] ? (unsigned(crt::FoldForOrder(p[0])) << 8) | crt::FoldForOrder(p[1]) : 0u;
}

// The runs of n texts in display order (textAt(r) is the r-th): the pair
// of each (RunPair) and where it starts, then the end.
template <class TextAt>
void CountRuns(size_t n, TextAt textAt, std::vector<uint16_t>& runPairs, std::vector<uint32_t>& runStarts)
{
    for (size_t r = 0; r < n; ++r) {
        unsigned nPair = RunPair(textAt(r));
        if (runPairs.empty() || runPairs.back() != nPair) {
            runPairs.push_back(uint16_t(nPair));
            runStarts.push_back(uint32_t(r));
        }
    }
    runStarts.push_back(uint32_t(n));
    runPairs.shrink_to_fit();
    runStarts.shrink_to_fit();
}

} // namespace DisplayOrder
