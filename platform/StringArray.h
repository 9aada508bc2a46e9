// CStringArray: an ordered array of CString. Copying the array copies only
// the strings' references (see CString), never their text.
#pragma once

#include "platform/String.h"

#include <vector>

class CStringArray {
public:
    INT_PTR GetSize() const noexcept { return INT_PTR(m_items.size()); }
    INT_PTR GetCount() const noexcept { return GetSize(); }
    bool IsEmpty() const noexcept { return m_items.empty(); }

    const CString& GetAt(INT_PTR nIndex) const { return m_items[size_t(nIndex)]; }
    void SetAt(INT_PTR nIndex, const CString& text) { m_items[size_t(nIndex)] = text; }
    const CString& operator[](INT_PTR nIndex) const { return m_items[size_t(nIndex)]; }
    CString& operator[](INT_PTR nIndex) { return m_items[size_t(nIndex)]; }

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
    void RemoveAll() noexcept { m_items.clear(); }
    void Copy(const CStringArray& source) { m_items = source.m_items; }
    void SetSize(INT_PTR nNewSize) { m_items.resize(size_t(nNewSize)); }
    void Reserve(INT_PTR nCapacity) { m_items.reserve(size_t(nCapacity)); }

    auto begin() const noexcept { return m_items.begin(); }
    auto end() const noexcept { return m_items.end(); }

private:
    std::vector<CString> m_items;
};
