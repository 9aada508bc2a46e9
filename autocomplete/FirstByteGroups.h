// CFirstByteGroups: the entries of a list grouped by their first byte,
// upper-cased in code page 1250 (an empty entry or one that starts with NUL
// falls in group 0), in list order within a group. Until a long list's index
// is ready, a search of the start of the entries reads only the group of
// the typed text's first letter instead of the whole list.
#pragma once

#include "platform/String.h"

#include <cstdint>
#include <vector>

class CFirstByteGroups {
public:
    // Notes the first bytes of texts[0 .. nCount), the entries after those
    // noted before.
    void Note(const CString* texts, size_t nCount);
    // Groups the noted entries; nothing more can be noted after.
    void Group();
    bool IsGrouped() const noexcept { return m_bGrouped; }

    // The entries whose upper-cased first byte is chUpper, ascending.
    const uint32_t* GroupBegin(unsigned char chUpper) const noexcept { return m_entries.data() + m_starts[chUpper]; }
    const uint32_t* GroupEnd(unsigned char chUpper) const noexcept { return m_entries.data() + m_starts[chUpper + 1]; }

private:
    std::vector<unsigned char> m_firsts; // until grouped
    std::vector<uint32_t> m_entries;     // group by group
    uint32_t m_starts[257] = {};         // group g is m_entries[m_starts[g] .. m_starts[g + 1])
    bool m_bGrouped = false;
};
