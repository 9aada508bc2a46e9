// CSuggestionList: the dropdown's data and the logic that needs no window.
// The search list holds every suggestion known to one edit; ShowMatches
// filters it by the typed text (case folded in the ANSI code page, at the
// start of an entry or, with AC_MODE_ANYWHERE, anywhere; with
// AC_MODE_IGNORE_MARKS letters typed without marks match those with: see
// CTypedText) into the display list, sorted by crt::stricmp, and shows or
// hides the dropdown through its view. The view state (top row, selection)
// and keyboard navigation live here too, and the search index, which the
// list gets ready in the idle time its view gives it. The dropdown window
// (CAutoCompleteList) owns one; others read its search and display lists
// and change the list only through its operations (the lists are theirs to
// read, never to write).
#pragma once

#include "autocomplete/DisplayList.h"
#include "autocomplete/SuggestionIndex.h"
#include "autocomplete/SuggestionListView.h"
#include "autocomplete/SuggestionRemoval.h"
#include "platform/StringArray.h"

#include <vector>

class CSuggestionList {
public:
    explicit CSuggestionList(ISuggestionListView& view);
    CSuggestionList(const CSuggestionList&) = delete;
    CSuggestionList& operator=(const CSuggestionList&) = delete;

    void ShowMatches(LPCTSTR pszText);
    void ShowAll();
    CString GetCurrentSuggestion() const;
    CString MoveSelection(UINT nKey);
    void EnsureSelectionVisible();
    BOOL ScrollToItem(int nIndex, BOOL bAnimate);
    // Index of the row under a client point (x, y), which becomes the
    // selection; -1 when no row is there.
    int HitTestRow(int x, int y);
    // The same without selecting it.
    int RowAt(int x, int y) const;
    static void SortStrings(CStringArray& arr);
    // A scroll-bar request (SB_LINEUP ... SB_THUMBTRACK) with its position.
    void OnScrollRequest(UINT nSBCode, int nPos);
    // Called by the window whenever the dropdown is hidden.
    void OnHidden();
    // Called by the window when it has recomputed the visible rows for a
    // non-empty list: pulls the top index back so the last page is full,
    // and then sets the scroll bar's position itself.
    void ClampTopIndex();
    // Appends a suggestion at the end of the search list.
    void AddString(const CString& string);
    // Makes the search list these entries (a directory's, in path mode) and
    // empties the display list.
    void ReplaceSearchList(CStringArray&& arrSearch);
    // Removes from the search list every entry whose bytes equal the text;
    // other spellings stay, in their order. Returns what was removed. The
    // display list is left for the next ShowMatches.
    SuggestionRemoval RemoveString(const CString& text);
    // The same for many texts at once, in one pass over the search list
    // (the index is then built again).
    INT_PTR RemoveStrings(const std::vector<CString>& texts);
    // TRUE when the search list holds the text, byte for byte.
    BOOL Contains(const CString& text) const;
    // Empties the display list, so that the next ShowMatches fills it afresh
    // rather than finding the rows it holds (benchmarks measure keystrokes
    // so, one after another).
    void EmptyDisplayList() noexcept;

    // Called in the idle time the list asked its view for: gets the search
    // index ready a share at a time. True while it wants more.
    bool OnIdleTime() { return PrepareIndex(); }
    // Gets the search index ready (see CSuggestionIndex::Prepare). True
    // while it is still being built on a worker.
    bool PrepareIndex();
    // After the search list was filled at once (loading): starts its index
    // now rather than a share at a time (see CSuggestionIndex::StartNow).
    void StartIndexNow();
    // Lists of at least this many entries are indexed on a worker thread.
    void SetBackgroundIndexFrom(size_t nEntries) noexcept { m_index.SetBuildAtOnceBelow(nEntries); }
    // Bytes held by the search index (measured by the benchmarks).
    size_t IndexMemoryBytes() const noexcept { return m_index.MemoryBytes(); }

    // The mode flags the list reads: AC_MODE_ANYWHERE, AC_MODE_IGNORE_MARKS.
    int Mode() const noexcept { return m_nMode; }
    void SetMode(int nMode) noexcept { m_nMode = nMode; }
    // The display entry in the first row.
    int TopIndex() const noexcept { return m_nTopIndex; }
    // The rows of the display list.
    int ItemCount() const noexcept { return int(m_arrDisplayList.GetSize()); }
    // The height of a row in pixels (the window measures its font).
    int ItemHeight() const noexcept { return m_nItemHeight; }
    void SetItemHeight(int nHeight) noexcept { m_nItemHeight = nHeight; }
    // The whole rows the window holds (the window computes them).
    int VisibleRows() const noexcept { return m_nVisibleRows; }
    void SetVisibleRows(int nRows) noexcept { m_nVisibleRows = nRows; }
    // The highlighted display entry, or -1.
    int Selected() const noexcept { return m_nSelected; }
    void Select(int nIndex) noexcept { m_nSelected = nIndex; }
    // Counts the fillings of the display list that changed its rows. One
    // that puts the same rows back (a letter that every offer goes on
    // with) leaves it as it was, so that assistive technology is told of
    // new rows only when there are some.
    unsigned RowChanges() const noexcept { return m_nRowChanges; }

    // The pixels left of a row's text: the highlight covers them, but a
    // click or the pointer there finds no row.
    static constexpr int kRowMargin = 2;

    // The search list and the display list, for reading. The display
    // list's rows are the search list's strings (or the index's copies of
    // them), good until the next operation of this list.
    const CStringArray& m_arrSearch = m_arrSearchList;
    const CDisplayList& m_arrDisplay = m_arrDisplayList;

private:
    CStringArray m_arrSearchList;
    CDisplayList m_arrDisplayList;

    // Showing steps shared by ShowMatches and ShowAll; the display list is
    // already in sorted order.
    void ShowDisplayList(INT_PTR nPrevSize);
    // Makes the display list the matches the index found.
    void FillDisplay();
    // True when the display list holds the matches, row for row.
    bool DisplayHoldsMatches() const noexcept;
    // After the index may have let go of entries: keeps at most one such
    // lot for the display list's rows (more get rows of their own).
    void KeepLetGoForDisplay();
    void StepTopIndex(int nStep, BOOL bAnimate);

    ISuggestionListView& m_view;
    int m_nMode = 0;
    int m_nTopIndex = 0;
    int m_nItemHeight = 16;
    int m_nVisibleRows = 0;
    int m_nSelected = -1;
    unsigned m_nRowChanges = 0;
    CSuggestionIndex m_index;
    std::vector<const CString*> m_matches; // kept to reuse its capacity
};
