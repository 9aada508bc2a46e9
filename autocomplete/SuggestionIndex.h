// CSuggestionIndex: what the suggestion list keeps about its search list so
// that a keystroke does not have to fold and sort a million entries.
//
// An entry's key is its text up to the first NUL, upper-cased in code page
// 1250 (crt::ToUpper1250); the display order is crt::stricmp on the text,
// ties in search-list order. The index holds, as entry numbers:
//   - every indexed entry in display order;
//   - for each entry, which letters its key holds (a text's letters must
//     all be there before the key is searched for it);
//   - the entries grouped by the first byte of their key, each group in
//     display order (a one-letter text is exactly one group);
//   - the same by the first two bytes of the key (longer texts walk one
//     group and check only the rest of each key).
// Entries appended after the last build form a short unindexed tail that
// each search scans and merges in; when the tail grows past a small share
// of the list, or the list changed in any other way than by appends
// (CStringArray::GetChangeCount), the index is built again.
#pragma once

#include "platform/StringArray.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class CSuggestionIndex {
public:
    // Brings the index up to date with the search list.
    void Update(const CStringArray& arrSearch);

    // Entries whose key starts with (bAnywhere: contains) the upper-cased
    // text, in display order. Update must have been called since the last
    // change of arrSearch.
    void Find(const CStringArray& arrSearch, std::string_view upperText, bool bAnywhere,
        std::vector<uint32_t>& result) const;
    // Every entry in display order.
    void All(const CStringArray& arrSearch, std::vector<uint32_t>& result) const;

    // Bytes the index holds (not counting the search list itself).
    size_t MemoryBytes() const noexcept;
    // How many entries are indexed; the rest of the search list is the tail.
    size_t IndexedCount() const noexcept { return m_nIndexed; }

private:
    void Build(const CStringArray& arrSearch);
    // Adds the tail's entries that pass bMatch, merged into the sorted
    // entries already in result.
    template <class Match>
    void MergeTail(const CStringArray& arrSearch, Match bMatch, std::vector<uint32_t>& result) const;
    // Puts entries of the indexed part, given in any order, into display
    // order.
    void SortIndexed(const CStringArray& arrSearch, std::vector<uint32_t>& entries) const;

    unsigned long long m_nChanges = 0;
    size_t m_nIndexed = 0;
    bool m_bBuilt = false;
    // The entries of one group of grouped: its key's position in keys
    // gives its bounds in starts. Empty ranges for a group with no entries.
    static std::pair<const uint32_t*, const uint32_t*> GroupRange(const std::vector<uint32_t>& grouped,
        const std::vector<uint16_t>& keys, const std::vector<uint32_t>& starts, uint16_t nKey);

    std::vector<uint32_t> m_order;   // indexed entries in display order
    std::vector<uint32_t> m_letters; // per entry: LettersOf its key
    // Entries grouped by the first key byte and by the first two, each group
    // in display order; the keys of the groups that have entries, ascending,
    // and their starts (one more, the end).
    std::vector<uint32_t> m_byFirst;
    std::vector<uint16_t> m_firstKeys;
    std::vector<uint32_t> m_firstStart;
    std::vector<uint32_t> m_byPair;
    std::vector<uint16_t> m_pairKeys;
    std::vector<uint32_t> m_pairStart;
};
