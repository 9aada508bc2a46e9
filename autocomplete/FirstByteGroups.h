// CFirstByteGroups: the entries of a list grouped by their first byte,
// upper-cased in code page 1250 (an empty entry or one that starts with NUL
// falls in group 0), in list order within a group. Each entry is noted with
// its sort key, whose highest byte is its first byte as the display order
// folds it (ASCII letters to lower case), so that a search reads the keys
// of one group front to back and touches the texts only where the keys
// cannot decide. Until a long list's index is ready, a search of the start
// of the entries reads the group of the typed text's first letter instead
// of the whole list.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class CFirstByteGroups {
public:
    // A sort key (the first bytes of the text, first byte highest) and the
    // entry's number.
    using Key = std::pair<uint64_t, uint32_t>;

    // Notes the next entry.
    void Note(Key key) { m_keys.push_back(key); }
    // Groups the noted entries; nothing more can be noted after.
    void Group();
    bool IsGrouped() const noexcept { return m_bGrouped; }

    // The keys of the entries whose upper-cased first byte is chUpper, in
    // the order they were noted.
    const Key* GroupBegin(unsigned char chUpper) const noexcept { return m_grouped.data() + m_starts[chUpper]; }
    const Key* GroupEnd(unsigned char chUpper) const noexcept { return m_grouped.data() + m_starts[chUpper + 1]; }

private:
    std::vector<Key> m_keys;     // as noted, until grouped
    std::vector<Key> m_grouped;  // group by group
    uint32_t m_starts[257] = {}; // group g is m_grouped[m_starts[g] .. m_starts[g + 1])
    bool m_bGrouped = false;
};
