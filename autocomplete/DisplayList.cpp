#include "autocomplete/DisplayList.h"

#include <algorithm>
#include <functional>

namespace {

// Whether p points into the n strings at pBase (compared as any two
// pointers may be).
bool IsIn(const CString* p, const CString* pBase, size_t n) noexcept
{
    const std::less<const CString*> below;
    return !below(p, pBase) && below(p, pBase + n);
}

} // namespace

void CDisplayList::Take(std::vector<const CString*>& rows) noexcept
{
    m_rows.swap(rows);
    rows.clear();
    m_owned.clear();
}

void CDisplayList::RemoveAll() noexcept
{
    m_rows.clear();
    m_owned.clear();
}

void CDisplayList::Rebase(const CString* pOld, size_t n, const CString* pNew) noexcept
{
    for (const CString*& p : m_rows)
        if (IsIn(p, pOld, n))
            p = pNew + (p - pOld);
}

void CDisplayList::Remove(const CString* pBase, size_t n, const std::vector<size_t>& gone, const CString& text)
{
    if (gone.empty())
        return;
    const CString* pText = nullptr;
    // Rows from an index lie in ascending order, so the place among the
    // positions is usually found by stepping on from the last.
    size_t k = 0, nLast = 0;
    for (const CString*& p : m_rows) {
        if (!IsIn(p, pBase, n))
            continue;
        const auto i = size_t(p - pBase);
        if (i < nLast)
            k = size_t(std::lower_bound(gone.begin(), gone.end(), i) - gone.begin());
        while (k < gone.size() && gone[k] < i)
            ++k;
        nLast = i;
        if (k < gone.size() && gone[k] == i) {
            if (!pText) {
                m_owned.emplace_back(1, text);
                pText = m_owned.back().data();
            }
            p = pText;
        } else {
            p = pBase + (i - k);
        }
    }
}

void CDisplayList::Own()
{
    if (m_rows.empty())
        return;
    std::vector<CString> owned;
    owned.reserve(m_rows.size());
    for (const CString* p : m_rows)
        owned.push_back(*p);
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i] = &owned[i];
    m_owned.clear();
    m_owned.push_back(std::move(owned));
}
