#include "autocomplete/FirstByteGroups.h"

#include <algorithm>

bool CFirstByteGroups::FindStartingWith(const CString* texts, const CTypedText& text, Keys& matches) const
{
    // A key holds the first eight bytes of its text: a text of up to eight
    // is decided by the keys alone.
    const size_t nKeyed = std::min<size_t>(text.GetLength(), 8);
    const CTypedText::CMatcher match = text.Matcher();
    auto startsWith = [&](const Key& key) {
        unsigned char keyed[8];
        for (size_t j = 0; j < 8; ++j)
            keyed[j] = static_cast<unsigned char>(key.first >> (56 - 8 * j));
        // Past the text's end the key holds NUL, which matches nothing.
        if (!match.Matches(keyed, 0, nKeyed))
            return false;
        // The rest from the text, which is at least eight bytes long.
        return match.IsStartOf(DisplayOrder::Bytes(texts[key.second]), nKeyed);
    };
    bool bInOrder = true;
    for (unsigned char g : text.VariantsAt(0).ordered) {
        const bool bSorted = m_bSorted[g].load(std::memory_order_acquire);
        const Keys& keys = bSorted ? m_sorted : m_grouped;
        bInOrder = bInOrder && bSorted;
        matches.reserve(matches.size() + (m_starts[g + 1] - m_starts[g]));
        for (uint32_t k = m_starts[g]; k < m_starts[g + 1]; ++k)
            if (startsWith(keys[k]))
                matches.push_back(keys[k]);
    }
    return bInOrder;
}

void CFirstByteGroups::Group(const Key* keys, size_t nCount)
{
    // A counting sort: the size of each group, where each starts, and then
    // every key in its place.
    auto groupOf = [](const Key& key) { return unsigned(key.first >> 56); };
    for (size_t i = 0; i < nCount; ++i)
        ++m_starts[groupOf(keys[i]) + 1];
    for (int g = 0; g < 256; ++g)
        m_starts[g + 1] += m_starts[g];
    m_grouped.resize(nCount);
    uint32_t next[256];
    std::copy(m_starts, m_starts + 256, next);
    for (size_t i = 0; i < nCount; ++i)
        m_grouped[next[groupOf(keys[i])]++] = keys[i];
    m_bGrouped.store(true, std::memory_order_release);
}
