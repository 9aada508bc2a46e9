// CFirstByteGroups: the entries of a list grouped by their first byte,
// upper-cased in code page 1250 (an empty entry or one that starts with NUL
// falls in group 0), in list order within a group. Each entry comes with
// its sort key, whose highest byte is its first byte as the display order
// folds it (ASCII letters to lower case), so that a search reads the keys
// of one group front to back and touches the texts only where the keys
// cannot decide. A long list's index build makes them first, so that until
// the index is ready a search of the start of the entries reads the group
// of the typed text's first letter instead of the whole list.
//
// One thread groups; once IsGrouped() is true, any thread may read.
#pragma once

#include "platform/String.h"

#include <atomic>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class CFirstByteGroups {
public:
    // A sort key (the first bytes of the text, first byte highest) and the
    // entry's number.
    using Key = std::pair<uint64_t, uint32_t>;

    // Groups the keys of entries 0 .. nCount-1, given in list order.
    void Group(const Key* keys, size_t nCount);
    bool IsGrouped() const noexcept { return m_bGrouped.load(std::memory_order_acquire); }

    // The keys of the entries whose upper-cased first byte is chUpper, in
    // list order.
    const Key* GroupBegin(unsigned char chUpper) const noexcept { return m_grouped.data() + m_starts[chUpper]; }
    const Key* GroupEnd(unsigned char chUpper) const noexcept { return m_grouped.data() + m_starts[chUpper + 1]; }

    // Adds to matches the keys of the entries whose text (texts[entry], up
    // to its first NUL, upper-cased) starts with upperText (upper-cased, not
    // empty, without NUL), in list order. A key holds the first eight bytes
    // of its text: a text of up to eight bytes is decided by the keys alone.
    void FindStartingWith(const CString* texts, std::string_view upperText, std::vector<Key>& matches) const;

private:
    std::vector<Key> m_grouped;  // group by group
    uint32_t m_starts[257] = {}; // group g is m_grouped[m_starts[g] .. m_starts[g + 1])
    std::atomic<bool> m_bGrouped{false};
};
