/*
 * Sorts entries by numeric keys made from their leading bytes, going back to the texts only where
 * those keys tie.
 */
#include "autocomplete/DisplayOrder.h"

namespace DisplayOrder {

void SortByText(const CString* texts, SortKeys& keys, size_t first, size_t last, size_t nOffset)
{
    SortByText([texts](uint32_t n) { return Bytes(texts[n]); }, keys, first, last, nOffset);
}

WideKey MakeWideKey(const CString& text, uint32_t nEntry)
{
    const unsigned char* p = Bytes(text);
    uint64_t nFirst = SortPrefix(p);
    // A zero low byte means the text ended within seven bytes, as "abc" does, so p + 8 could lie
    // past its terminator.
    return {nFirst, (nFirst & 0xFF) ? SortPrefix(p + 8) : 0, nEntry};
}

void SortWide(const CString* texts, std::vector<WideKey>& keys, SortKeys& sorted)
{
    std::sort(keys.begin(), keys.end());
    // Expects sorted to be empty: the loop below uses the same positions in both arrays.
    sorted.reserve(keys.size());
    for (const WideKey& key : keys)
        sorted.push_back({key.nSecond, key.nEntry});
    // Texts alike in all sixteen bytes are settled by the bytes after them.
    for (size_t r = 0; r < keys.size();) {
        size_t rEnd = r + 1;
        while (rEnd < keys.size() && keys[rEnd].nFirst == keys[r].nFirst && keys[rEnd].nSecond == keys[r].nSecond)
            ++rEnd;
        // A zero last byte means the tied texts ended and are equal, already in entry order.
        if (rEnd - r > 1 && (keys[r].nSecond & 0xFF) != 0) {
            for (size_t j = r; j < rEnd; ++j)
                sorted[j].first = SortPrefix(Bytes(texts[sorted[j].second]) + 16);
            SortByText(texts, sorted, r, rEnd, 16);
        }
        r = rEnd;
    }
}

} // namespace DisplayOrder
