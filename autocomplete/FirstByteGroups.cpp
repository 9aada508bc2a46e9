#include "autocomplete/FirstByteGroups.h"

#include "platform/CodePage.h"

#include <algorithm>

void CFirstByteGroups::Group()
{
    // A counting sort: the size of each group, where each starts, and then
    // every key in its place.
    const unsigned char* upper = crt::UpperTable1250();
    auto groupOf = [&](const Key& key) { return upper[key.first >> 56]; };
    for (const Key& key : m_keys)
        ++m_starts[groupOf(key) + 1];
    for (int g = 0; g < 256; ++g)
        m_starts[g + 1] += m_starts[g];
    m_grouped.resize(m_keys.size());
    uint32_t next[256];
    std::copy(m_starts, m_starts + 256, next);
    for (const Key& key : m_keys)
        m_grouped[next[groupOf(key)]++] = key;
    std::vector<Key>().swap(m_keys);
    m_bGrouped = true;
}
