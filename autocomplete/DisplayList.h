// CDisplayList: the suggestion list's display list, the entries offered, in
// display order. Its rows are pointers to strings that live elsewhere (the
// index's entries and the search list's): filling it with a million matches
// then costs a pointer each, and emptying it nothing, where copies of the
// strings would touch each one's counter, spread over all memory.
//
// The strings a row points to must stay where they are while the row does,
// so whoever moves them tells the list first: a search list that grows
// into new storage (Rebase), entries taken out of an array whose rest
// closes up (Remove), or any other change (Own: the rows get strings of
// their own). The index keeps the entries it let go until the list is
// filled again (CSuggestionIndex::ReleaseLetGo).
#pragma once

#include "platform/String.h"

#include <cstdint>
#include <vector>

class CDisplayList {
public:
    CDisplayList() = default;
    CDisplayList(const CDisplayList&) = delete;
    CDisplayList& operator=(const CDisplayList&) = delete;

    INT_PTR GetSize() const noexcept { return INT_PTR(m_rows.size()); }
    INT_PTR GetCount() const noexcept { return GetSize(); }
    bool IsEmpty() const noexcept { return m_rows.empty(); }
    const CString& GetAt(INT_PTR nIndex) const { return *m_rows[size_t(nIndex)]; }
    const CString& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }

    // The rows, for filling: a pointer for each, which the list then owns.
    std::vector<const CString*>& Rows() noexcept { return m_rows; }
    const std::vector<const CString*>& Rows() const noexcept { return m_rows; }
    // Makes the rows these (swapped in) and lets go of the strings it held.
    void Take(std::vector<const CString*>& rows) noexcept;
    void RemoveAll() noexcept;

    // The array of n strings at pOld now lies at pNew.
    void Rebase(const CString* pOld, size_t n, const CString* pNew) noexcept;
    // The strings at positions gone (ascending) of the array of n at pBase,
    // all with the text, went and the rest closed up.
    void Remove(const CString* pBase, size_t n, const std::vector<size_t>& gone, const CString& text);
    // Gives every row a string of its own.
    void Own();

private:
    std::vector<const CString*> m_rows;
    // Strings of the list's own that rows point to (each vector filled once,
    // so that they never move).
    std::vector<std::vector<CString>> m_owned;
};
