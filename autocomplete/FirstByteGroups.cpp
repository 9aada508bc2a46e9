#include "autocomplete/FirstByteGroups.h"

#include "platform/CodePage.h"

#include <algorithm>

void CFirstByteGroups::Note(const CString* texts, size_t nCount)
{
    const unsigned char* upper = crt::UpperTable1250();
    for (size_t i = 0; i < nCount; ++i)
        m_firsts.push_back(upper[static_cast<unsigned char>(texts[i].GetString()[0])]);
}

void CFirstByteGroups::Group()
{
    // A counting sort: the size of each group, where each starts, and then
    // every entry in its place.
    for (unsigned char ch : m_firsts)
        ++m_starts[ch + 1];
    for (int g = 0; g < 256; ++g)
        m_starts[g + 1] += m_starts[g];
    m_entries.resize(m_firsts.size());
    uint32_t next[256];
    std::copy(m_starts, m_starts + 256, next);
    for (size_t i = 0; i < m_firsts.size(); ++i)
        m_entries[next[m_firsts[i]]++] = uint32_t(i);
    std::vector<unsigned char>().swap(m_firsts);
    m_bGrouped = true;
}
