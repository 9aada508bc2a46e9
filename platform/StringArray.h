// CStringArray: an ordered array of CString. Copying the array copies only
// the strings' references (see CString), never their text.
//
// The array counts every change that is not an append (RemoveAll, SetAt,
// SetSize, Copy, assignment). A reader that keeps something derived from
// the array (the suggestion list's index) remembers the count and the size:
// while the count is the same, only entries at or beyond the remembered
// size are new. Elements are read through GetAt, operator[], GetData and
// iteration, which hand out only const strings and never count, and are
// changed through SetAt. The one change that is not counted is packed
// storage putting strings with the same bytes in place
// (CPackedStrings::ShareEqual): what a reader derived from the texts still
// holds.
#pragma once

#include "platform/String.h"

#include <algorithm>
#include <utility>
#include <vector>

class CStringArray {
public:
    CStringArray() = default;
    CStringArray(const CStringArray& other) : m_items(other.m_items) {}
    CStringArray& operator=(const CStringArray& other)
    {
        Copy(other);
        return *this;
    }
    CStringArray& operator=(CStringArray&& other) noexcept
    {
        m_items = std::move(other.m_items);
        other.m_items.clear();
        ++m_nChanges;
        ++other.m_nChanges;
        return *this;
    }

    INT_PTR GetSize() const noexcept { return INT_PTR(m_items.size()); }
    INT_PTR GetCount() const noexcept { return GetSize(); }
    bool IsEmpty() const noexcept { return m_items.empty(); }

    const CString& GetAt(INT_PTR nIndex) const { return m_items[size_t(nIndex)]; }
    // The elements, one after another.
    const CString* GetData() const noexcept { return m_items.data(); }
    void SetAt(INT_PTR nIndex, const CString& text)
    {
        ++m_nChanges;
        m_items[size_t(nIndex)] = text;
    }
    const CString& operator[](INT_PTR nIndex) const { return m_items[size_t(nIndex)]; }

    INT_PTR Add(const CString& text)
    {
        m_items.push_back(text);
        return GetSize() - 1;
    }
    INT_PTR Add(CString&& text)
    {
        m_items.push_back(std::move(text));
        return GetSize() - 1;
    }
    // Adds copies of the strings, in their order. They may be elements of
    // this array.
    void AddAll(const CString* const* ppTexts, size_t nCount)
    {
        size_t nOld = m_items.size();
        if (m_items.capacity() >= nOld + nCount) {
            m_items.resize(nOld + nCount); // in place: the elements stay where they are
            CPackedStrings::ShareMany(ppTexts, nCount, m_items.data() + nOld);
            return;
        }
        // Copy the texts before the elements move to the larger storage.
        std::vector<CString> items;
        items.reserve(std::max(nOld + nCount, 2 * nOld));
        items.resize(nOld + nCount);
        CPackedStrings::ShareMany(ppTexts, nCount, items.data() + nOld);
        for (size_t i = 0; i < nOld; ++i)
            items[i] = std::move(m_items[i]);
        m_items.swap(items);
    }
    void RemoveAll() noexcept
    {
        ++m_nChanges;
        CPackedStrings::EmptyMany(m_items.data(), m_items.size());
        m_items.clear();
    }
    void Copy(const CStringArray& source)
    {
        ++m_nChanges;
        if (&source != this)
            m_items = source.m_items;
    }
    void SetSize(INT_PTR nNewSize)
    {
        ++m_nChanges;
        m_items.resize(size_t(nNewSize));
    }
    void Reserve(INT_PTR nCapacity) { m_items.reserve(size_t(nCapacity)); }
    // Removes the elements for which bGoes(i, element) holds, keeping the
    // order of the rest; a change when any went. Returns how many went.
    template <class Goes>
    INT_PTR RemoveIf(Goes bGoes)
    {
        size_t nKept = 0;
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (bGoes(i, std::as_const(m_items[i])))
                continue;
            if (nKept != i)
                m_items[nKept] = std::move(m_items[i]);
            ++nKept;
        }
        INT_PTR nGone = INT_PTR(m_items.size() - nKept);
        if (nGone > 0) {
            m_items.resize(nKept);
            ++m_nChanges;
        }
        return nGone;
    }

    // How many non-append changes the array has had.
    unsigned long long GetChangeCount() const noexcept { return m_nChanges; }

    auto begin() const noexcept { return m_items.begin(); }
    auto end() const noexcept { return m_items.end(); }

private:
    // Packed storage puts equal strings in place of elements.
    friend class CPackedStrings;
    CString* Elements() noexcept { return m_items.data(); }

    std::vector<CString> m_items;
    unsigned long long m_nChanges = 0;
};
