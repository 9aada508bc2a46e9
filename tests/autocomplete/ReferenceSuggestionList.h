// CReferenceSuggestionList: the suggestion list done the slow, obvious way,
// as the dropdown originally did it: every keystroke upper-cases a copy of
// every entry, keeps those that contain the typed text (at the start, or
// anywhere with AC_MODE_ANYWHERE) and sorts the matches. With
// AC_MODE_IGNORE_MARKS a typed letter that is no letter with a mark also
// matches every letter whose decomposition starts with it (or, for Đ and
// Ł, whose stroke it carries), letter by letter. The sort is stable,
// so entries that stricmp calls equal keep their search-list order. The
// navigation follows the rules step by step (a row-by-row hit test, one
// step of the top index at a time). Tests and benchmarks compare
// CSuggestionList against it. Upper-casing goes through Unicode's mapping
// of the code page, not through the program's own table, so that a fault of
// that table shows as a difference.
#pragma once

#include "autocomplete/AutoCompleteModes.h"
#include "autocomplete/SuggestionListView.h"
#include "autocomplete/SuggestionRemoval.h"
#include "platform/CodePage.h"
#include "platform/StringArray.h"
#include "tests/platform/Cp1250Unicode.h"

#include <algorithm>
#include <array>
#include <vector>

class CReferenceSuggestionList {
public:
    explicit CReferenceSuggestionList(ISuggestionListView& view) : m_view(view) {}

    void ShowMatches(LPCTSTR pszText)
    {
        INT_PTR nPrev = m_arrDisplay.GetSize();
        if (!m_view.HasOwner() || *pszText == '\0') {
            m_view.Hide();
            return;
        }
        m_arrDisplay.RemoveAll();
        CString strText = Upper(pszText);
        for (const CString& entry : m_arrSearch) {
            // The C routines see a text up to its first NUL.
            CString strEntry = Upper(entry.GetString());
            bool bMatch = false;
            for (int nAt = 0; nAt + strText.GetLength() <= strEntry.GetLength() && !bMatch; ++nAt) {
                bMatch = MatchesAt(strEntry, nAt, strText);
                if (!(m_nMode & AC_MODE_ANYWHERE))
                    break;
            }
            if (bMatch)
                m_arrDisplay.Add(entry);
        }
        Show(nPrev);
    }

    void AddString(const CString& text) { m_arrSearch.Add(text); }

    void ReplaceSearchList(CStringArray&& arrSearch)
    {
        m_arrSearch = std::move(arrSearch);
        m_arrDisplay.RemoveAll();
        m_nItemCount = 0;
    }

    INT_PTR RemoveStrings(const std::vector<CString>& texts)
    {
        INT_PTR nGone = 0;
        for (const CString& text : texts)
            nGone += INT_PTR(RemoveString(text).positions.size());
        return nGone;
    }

    void EmptyDisplayList() { m_arrDisplay.RemoveAll(); }

    SuggestionRemoval RemoveString(const CString& text)
    {
        SuggestionRemoval removal{text, {}};
        CStringArray kept;
        for (INT_PTR i = 0; i < m_arrSearch.GetSize(); ++i) {
            if (m_arrSearch[i] == text)
                removal.positions.push_back(i);
            else
                kept.Add(m_arrSearch[i]);
        }
        m_arrSearch = kept;
        return removal;
    }

    BOOL Contains(const CString& text) const
    {
        return std::find(m_arrSearch.begin(), m_arrSearch.end(), text) != m_arrSearch.end();
    }

    void ShowAll()
    {
        m_arrDisplay.Copy(m_arrSearch);
        m_nItemCount = int(m_arrDisplay.GetSize());
        if (m_nItemCount > 0)
            Show(m_nItemCount);
    }

    CString GetCurrentSuggestion() const
    {
        if (m_arrDisplay.IsEmpty())
            return CString();
        bool bValid = m_nSelected != -1 && m_nSelected < m_arrDisplay.GetSize();
        return m_arrDisplay.GetAt(bValid ? m_nSelected : 0);
    }

    CString MoveSelection(UINT nKey)
    {
        int n = m_nSelected;
        if (nKey == 0x21)
            n = n - m_nVisibleRows < 0 ? 0 : n - m_nVisibleRows;
        else if (nKey == 0x22)
            n = n + m_nVisibleRows >= m_nItemCount - 1 ? m_nItemCount - 1 : n + m_nVisibleRows;
        else if (nKey == 0x23)
            n = m_nItemCount - 1;
        else if (nKey == 0x24)
            n = 0;
        else if (nKey == 0x26)
            n = n - 1;
        else if (nKey == 0x28)
            n = n + 1;
        if (n < 0)
            n = m_nItemCount - 1;
        if (n >= m_nItemCount)
            n = 0;
        m_nSelected = n;
        if (ScrollToItem(n, m_nItemCount <= 50))
            m_view.RefreshView();
        return GetCurrentSuggestion();
    }

    void EnsureSelectionVisible()
    {
        ScrollToItem(m_nSelected, FALSE);
        m_view.Invalidate();
    }

    BOOL ScrollToItem(int n, BOOL bAnimate)
    {
        int& top = m_nTopIndex;
        const int rows = m_nVisibleRows, count = m_nItemCount;
        if (top <= n && n < top + rows)
            return FALSE;
        for (;;) {
            bool bDown = n > top && top < count - rows && top + rows <= n;
            bool bUp = n < top && top > 0;
            if (!bDown && !bUp)
                break;
            top += bDown ? 1 : -1;
            if (bAnimate) {
                m_view.RefreshView();
                m_view.Sleep(10);
                m_view.PumpPaintMessages();
            }
        }
        m_view.RefreshView();
        return TRUE;
    }

    int HitTestRow(int x, int y)
    {
        const int w = m_view.GetRowWidth();
        for (int i = m_nTopIndex; i < m_nItemCount; ++i) {
            int nTop = (i - m_nTopIndex) * m_nItemHeight, nBottom = nTop + m_nItemHeight;
            if (x >= 2 && x < w && y >= nTop && y < nBottom) {
                m_nSelected = i;
                return i;
            }
        }
        return -1;
    }

    static void SortStrings(CStringArray& arr)
    {
        if (arr.GetSize() <= 1)
            return;
        std::vector<CString> v(arr.begin(), arr.end());
        std::stable_sort(v.begin(), v.end(), [](const CString& a, const CString& b) { return crt::stricmp(a, b) < 0; });
        arr.RemoveAll();
        for (const CString& s : v)
            arr.Add(s);
    }

    void OnScrollRequest(UINT nSBCode, int nPos)
    {
        int nOld = m_nTopIndex;
        int nMaxTop = m_nItemCount - m_nVisibleRows > 0 ? m_nItemCount - m_nVisibleRows : 0;
        if (nSBCode == 0 || nSBCode == 2)
            m_nTopIndex = std::max(0, m_nTopIndex - (nSBCode == 0 ? 1 : m_nVisibleRows));
        else if (nSBCode == 1 || nSBCode == 3)
            m_nTopIndex = std::min(nMaxTop, m_nTopIndex + (nSBCode == 1 ? 1 : m_nVisibleRows));
        else if (nSBCode == 5)
            m_nTopIndex = nPos;
        m_view.SetScrollPos(m_nTopIndex);
        if (nOld != m_nTopIndex)
            m_view.Invalidate();
    }

    void OnHidden()
    {
        m_nSelected = -1;
        m_nTopIndex = 0;
    }

    void ClampTopIndex()
    {
        if (m_nItemCount > 0 && m_nTopIndex + m_nVisibleRows > m_nItemCount) {
            m_nTopIndex = m_nItemCount - m_nVisibleRows < 0 ? 0 : m_nItemCount - m_nVisibleRows;
            m_view.SetScrollPos(m_nTopIndex);
        }
    }

    // The accessors of CSuggestionList, over the members as they were.
    int Mode() const { return m_nMode; }
    void SetMode(int nMode) { m_nMode = nMode; }
    int TopIndex() const { return m_nTopIndex; }
    int ItemCount() const { return m_nItemCount; }
    int ItemHeight() const { return m_nItemHeight; }
    int VisibleRows() const { return m_nVisibleRows; }
    void SetVisibleRows(int nRows) { m_nVisibleRows = nRows; }
    int Selected() const { return m_nSelected; }
    void Select(int nIndex) { m_nSelected = nIndex; }

    CStringArray m_arrSearch;
    CStringArray m_arrDisplay;

private:
    int m_nMode = 0;
    int m_nTopIndex = 0;
    int m_nItemCount = 0;
    int m_nItemHeight = 16;
    int m_nVisibleRows = 0;
    int m_nSelected = -1;

    static CString Upper(const char* psz)
    {
        static const auto upper = [] {
            std::array<char, 256> table{};
            for (int b = 0; b < 256; ++b)
                table[size_t(b)] = char(cp1250::UpperByte(static_cast<unsigned char>(b)));
            return table;
        }();
        CString result(psz);
        char* p = result.GetBufferSetLength(result.GetLength());
        for (int i = 0; i < result.GetLength(); ++i)
            p[i] = upper[static_cast<unsigned char>(p[i])];
        return result;
    }

    // Whether the upper-cased entry holds the upper-cased text at nAt.
    bool MatchesAt(const CString& strEntry, int nAt, const CString& strText) const
    {
        for (int j = 0; j < strText.GetLength(); ++j) {
            const auto t = static_cast<unsigned char>(strText[j]);
            const auto e = static_cast<unsigned char>(strEntry[nAt + j]);
            bool bUnmarked = BaseOf(t) == t;
            if (e != t && !((m_nMode & AC_MODE_IGNORE_MARKS) && bUnmarked && BaseOf(e) == t))
                return false;
        }
        return true;
    }

    // The upper-cased letter an upper-cased letter is built on.
    static unsigned char BaseOf(unsigned char ch)
    {
        switch (ch) {
        case 0xD0: return 'D'; // Đ
        case 0xA3: return 'L'; // Ł
        default: return cp1250::UpperByte(cp1250::DecomposedBase(ch));
        }
    }

    void Show(INT_PTR nPrev)
    {
        m_nItemCount = int(m_arrDisplay.GetSize());
        if (m_nItemCount == 0) {
            m_view.Hide();
            return;
        }
        m_view.ShowBelowOwner();
        if (m_arrDisplay.GetSize() != nPrev)
            m_nSelected = -1;
        SortStrings(m_arrDisplay);
    }

    ISuggestionListView& m_view;
};
