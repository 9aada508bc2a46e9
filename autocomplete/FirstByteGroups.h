// CFirstByteGroups: the entries of a list grouped by their first byte as the
// display order folds it (ASCII letters to lower case; an empty entry or one
// that starts with NUL is in group 0). Each entry comes with its sort key,
// whose highest byte is that first byte, so that a search reads the keys of
// a group front to back and touches the texts only where the keys cannot
// decide.
//
// A long list's index build makes them before anything else: it groups the
// keys, which searches can use from then on, and then sorts a copy of each
// group in turn into display order, which searches use from then on
// instead. The sorted groups, one after another, are the whole list in
// display order, which the build goes on with. So until the index is ready
// a search of the start of the entries reads the groups of the typed text's
// first letter instead of the whole list, and once they are sorted it need
// not sort what it finds.
//
// One thread (the build's) makes the groups; once IsGrouped() is true, any
// thread may search them.
#pragma once

#include "autocomplete/DisplayOrder.h"
#include "autocomplete/TypedText.h"
#include "platform/String.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CFirstByteGroups {
public:
    // A sort key (DisplayOrder::SortPrefix of the text) and the entry's
    // number.
    using Key = DisplayOrder::SortKey;
    using Keys = DisplayOrder::SortKeys;

    // Groups the keys of entries 0 .. nCount-1, given in list order.
    void Group(const Key* keys, size_t nCount);
    bool IsGrouped() const noexcept { return m_bGrouped.load(std::memory_order_acquire); }
    // Sorts the groups one by one: sort(keys, group) puts keys in display
    // order, where keys[j] holds the sort key of group[j] and j (sorting
    // may change the sort keys). Stops early, false, when cancel is set.
    template <class Sort>
    bool SortEach(Sort sort, const std::atomic<bool>& cancel);
    // The keys of every entry in display order, once SortEach returned true.
    const Keys& Sorted() const noexcept { return m_sorted; }

    // Adds to matches the keys of the entries whose text (texts[entry])
    // starts with the typed text (not empty), from the groups of the bytes
    // that match its first. True when they were added in display order;
    // else they come group by group, in list order within a group.
    bool FindStartingWith(const CString* texts, const CTypedText& text, Keys& matches) const;

private:
    Keys m_grouped;              // group by group, in list order within a group
    Keys m_sorted;               // the same, each group sorted once its flag is set
    uint32_t m_starts[257] = {}; // group g is [m_starts[g], m_starts[g + 1]) of both
    std::atomic<bool> m_bGrouped{false};
    std::atomic<bool> m_bSorted[256] = {};
};

template <class Sort>
bool CFirstByteGroups::SortEach(Sort sort, const std::atomic<bool>& cancel)
{
    m_sorted.resize(m_grouped.size());
    Keys keys;
    for (int g = 0; g < 256; ++g) {
        if (cancel.load(std::memory_order_relaxed))
            return false;
        const Key* group = m_grouped.data() + m_starts[g];
        const uint32_t nCount = m_starts[g + 1] - m_starts[g];
        keys.resize(nCount);
        for (uint32_t j = 0; j < nCount; ++j)
            keys[j] = {group[j].first, j};
        sort(keys, group);
        for (uint32_t r = 0; r < nCount; ++r)
            m_sorted[m_starts[g] + r] = group[keys[r].second];
        m_bSorted[g].store(true, std::memory_order_release);
    }
    return true;
}
