#include "autocomplete/FirstByteGroups.h"

#include "platform/CodePage.h"

#include <algorithm>

void CFirstByteGroups::FindStartingWith(const CString* texts, std::string_view upperText,
                                        std::vector<Key>& matches) const
{
    const unsigned char* upper = crt::UpperTable1250();
    const size_t nKeyed = std::min<size_t>(upperText.size(), 8);
    auto startsWith = [&](const Key& key) {
        for (size_t j = 0; j < nKeyed; ++j)
            if (upper[(key.first >> (56 - 8 * j)) & 0xFF] != static_cast<unsigned char>(upperText[j]))
                return false; // also past the text's end: upper[0] is 0
        // The rest from the text, which is at least eight bytes long.
        const auto* p = reinterpret_cast<const unsigned char*>(texts[key.second].GetString());
        for (size_t j = nKeyed; j < upperText.size(); ++j)
            if (upper[p[j]] != static_cast<unsigned char>(upperText[j]))
                return false;
        return true;
    };
    const auto chFirst = static_cast<unsigned char>(upperText[0]);
    for (const Key* p = GroupBegin(chFirst); p != GroupEnd(chFirst); ++p)
        if (startsWith(*p))
            matches.push_back(*p);
}

void CFirstByteGroups::Group(const Key* keys, size_t nCount)
{
    // A counting sort: the size of each group, where each starts, and then
    // every key in its place.
    const unsigned char* upper = crt::UpperTable1250();
    auto groupOf = [&](const Key& key) { return upper[key.first >> 56]; };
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
