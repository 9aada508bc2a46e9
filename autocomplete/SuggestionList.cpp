/*
 * Filters a list of suggestions into rows of pointers, and moves a selection and a top row over
 * them. Typing runs the index over the search list, takes its matches as the display rows, then
 * asks the view to show or hide them. The rows may point into the search list or into entries the
 * index has let go, so an operation that moves or drops either one first repoints, copies or
 * empties the rows. Index work beyond what a search needs is done in idle time requested from the
 * view.
 */
#include "autocomplete/SuggestionList.h"

#include "autocomplete/AutoCompleteModes.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace {

// The navigation keys (winuser.h's VK_ codes).
enum : UINT {
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
    kKeyUp = 0x26,
    kKeyDown = 0x28,
};

// Scroll-bar requests (winuser.h's SB_ codes).
enum : UINT {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbTrack = 5,
};

// Lists longer than this jump to the selection at once.
constexpr int kMaxAnimatedItems = 50;
constexpr unsigned kScrollStepMs = 10;

} // namespace

CSuggestionList::CSuggestionList(ISuggestionListView& view) : m_view(view) {}

void CSuggestionList::ShowMatches(LPCTSTR pszText)
{
    // Read before FillDisplay replaces the rows, because ShowDisplayList compares it with the new
    // size to decide whether the selection survives.
    INT_PTR nPrevSize = m_arrDisplayList.GetSize();
    if (!m_view.HasOwner() || pszText == nullptr || *pszText == '\0') {
        m_view.Hide();
        return;
    }
    const CTypedText text(pszText, (m_nMode & AC_MODE_IGNORE_MARKS) != 0);
    const bool bAnywhere = (m_nMode & AC_MODE_ANYWHERE) != 0;
    m_index.Update(m_arrSearchList, bAnywhere);
    m_index.Find(m_arrSearchList, text, bAnywhere, m_matches);
    FillDisplay();
    ShowDisplayList(nPrevSize);
}

void CSuggestionList::ShowAll()
{
    // An empty result returns before the view is called. Otherwise the size passed on is the one
    // just filled, so ShowDisplayList sees no change and the selection is kept.
    m_index.Complete(m_arrSearchList, (m_nMode & AC_MODE_ANYWHERE) != 0);
    m_index.All(m_arrSearchList, m_matches);
    FillDisplay();
    if (ItemCount() == 0)
        return;
    ShowDisplayList(m_arrDisplayList.GetSize());
}

void CSuggestionList::StartIndexNow()
{
    m_index.StartNow(m_arrSearchList, (m_nMode & AC_MODE_ANYWHERE) != 0);
    KeepLetGoForDisplay();
}

// The result is held until KeepLetGoForDisplay has run, as preparing may let go of entries that
// rows still point to. OnIdleTime passes it on, so false ends the idle calls.
bool CSuggestionList::PrepareIndex()
{
    const bool bBuilding = m_index.Prepare(m_arrSearchList, (m_nMode & AC_MODE_ANYWHERE) != 0);
    KeepLetGoForDisplay();
    return bBuilding;
}

void CSuggestionList::KeepLetGoForDisplay()
{
    // One lot may stay while there are rows that could point into it. With two lots, or one lot
    // and no rows, the rows get their own strings first and only then are the lots released; the
    // other order would leave rows pointing at freed entries.
    if (m_index.LetGoCount() == 0 || (m_index.LetGoCount() == 1 && !m_arrDisplayList.IsEmpty()))
        return;
    m_arrDisplayList.Own();
    m_index.ReleaseLetGo();
}

void CSuggestionList::FillDisplay()
{
    // Compared before Take, while the display list still holds the previous rows.
    if (!DisplayHoldsMatches())
        ++m_nRowChanges;
    m_arrDisplayList.Take(m_matches);
    // Nothing points to the entries the index let go any more.
    m_index.ReleaseLetGo();
}

void CSuggestionList::EmptyDisplayList() noexcept
{
    m_arrDisplayList.RemoveAll();
    m_index.ReleaseLetGo();
}

bool CSuggestionList::DisplayHoldsMatches() const noexcept
{
    // Almost every keystroke changes the number of matches; only the same
    // number costs a pass, and a row that shares its match's text (as rows
    // do until the search list changes) is the same without reading it.
    const std::vector<const CString*>& rows = m_arrDisplayList.Rows();
    if (rows.size() != m_matches.size())
        return false;
    for (size_t i = 0; i < m_matches.size(); ++i)
        if (rows[i] != m_matches[i] && rows[i]->GetString() != m_matches[i]->GetString() && *rows[i] != *m_matches[i])
            return false;
    return true;
}

void CSuggestionList::ShowDisplayList(INT_PTR nPrevSize)
{
    if (ItemCount() == 0) {
        m_view.Hide();
        return;
    }
    m_view.ShowBelowOwner();
    // Only the number of entries is compared: other matches of the same
    // number keep the selected index.
    if (m_arrDisplayList.GetSize() != nPrevSize)
        m_nSelected = -1;
}

void CSuggestionList::SortStrings(CStringArray& arr)
{
    if (arr.GetSize() < 2)
        return;
    std::vector<CString> items(arr.begin(), arr.end());
    // A stable sort keeps entries that differ only in case, which compare as equal here, in the
    // order they came in.
    std::stable_sort(items.begin(), items.end(),
                     [](const CString& a, const CString& b) { return crt::stricmp(a.GetString(), b.GetString()) < 0; });
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        arr.SetAt(i, items[size_t(i)]);
}

void CSuggestionList::AddString(const CString& string)
{
    // Rows that point into the search list follow it to larger storage.
    const CString* pOld = m_arrSearchList.GetData();
    // Address and count are taken before Add, which may move the strings to new storage; Rebase
    // needs both to tell which rows pointed into the old one.
    const size_t nOld = size_t(m_arrSearchList.GetSize());
    m_arrSearchList.Add(string);
    if (m_arrSearchList.GetData() != pOld)
        m_arrDisplayList.Rebase(pOld, nOld, m_arrSearchList.GetData());
    m_view.RequestIdleTime();
}

void CSuggestionList::ReplaceSearchList(CStringArray&& arrSearch)
{
    // The rows go first, since they may point at strings the assignment replaces.
    m_arrDisplayList.RemoveAll();
    m_arrSearchList = std::move(arrSearch);
    m_index.ReleaseLetGo();
    m_view.RequestIdleTime();
}

SuggestionRemoval CSuggestionList::RemoveString(const CString& text)
{
    // The text may be a row's, whose string the removal moves.
    SuggestionRemoval removal{text, {}};
    const size_t nSearch = size_t(m_arrSearchList.GetSize());
    std::vector<size_t> erased;
    removal.positions = m_index.RemoveEvery(m_arrSearchList, removal.text, &erased);
    if (removal.IsEmpty())
        return removal;
    // The rows of what went keep its text; the others follow their strings.
    m_arrDisplayList.Remove(m_index.Entries(), size_t(m_index.IndexedCount()) + erased.size(), erased, removal.text);
    std::vector<size_t> gone(removal.positions.begin(), removal.positions.end());
    m_arrDisplayList.Remove(m_arrSearchList.GetData(), nSearch, gone, removal.text);
    KeepLetGoForDisplay();
    m_view.RequestIdleTime(); // for the index, where it could not follow
    return removal;
}

INT_PTR CSuggestionList::RemoveStrings(const std::vector<CString>& texts)
{
    // The set holds views into the caller's strings, not copies, which is enough as texts outlives
    // the call. Duplicate texts collapse into one.
    std::unordered_set<std::string_view> gone;
    for (const CString& text : texts)
        gone.insert(text.View());
    // Must come before RemoveIf, which drops and shifts strings that rows may point to.
    m_arrDisplayList.Own();
    INT_PTR nGone =
        m_arrSearchList.RemoveIf([&gone](size_t, const CString& entry) { return gone.count(entry.View()) > 0; });
    if (nGone > 0)
        m_view.RequestIdleTime();
    return nGone;
}

BOOL CSuggestionList::Contains(const CString& text) const
{
    return m_index.Holds(m_arrSearchList, text);
}

CString CSuggestionList::GetCurrentSuggestion() const
{
    INT_PTR nSize = m_arrDisplayList.GetSize();
    if (nSize == 0)
        return CString();
    // With no selection, or one beyond the rows, the first row is the suggestion: index 5 of 3
    // rows gives row 0.
    INT_PTR nIndex = (m_nSelected < 0 || m_nSelected >= nSize) ? 0 : m_nSelected;
    return m_arrDisplayList.GetAt(nIndex);
}

// Page keys stop at the ends, while the arrows wrap. With 10 entries and 4 visible rows, Page Down
// from 8 gives min(12, 9) = 9; Down from 9 gives 10, which becomes 0; Up from 0 gives -1, which
// becomes 9.
CString CSuggestionList::MoveSelection(UINT nKey)
{
    const int nCount = ItemCount();
    const int nRows = m_nVisibleRows;
    switch (nKey) {
    case kKeyPageUp: m_nSelected = std::max(m_nSelected - nRows, 0); break;
    case kKeyPageDown: m_nSelected = std::min(m_nSelected + nRows, nCount - 1); break;
    case kKeyEnd: m_nSelected = nCount - 1; break;
    case kKeyHome: m_nSelected = 0; break;
    case kKeyUp: --m_nSelected; break;
    case kKeyDown: ++m_nSelected; break;
    default: break;
    }
    if (m_nSelected < 0)
        m_nSelected = nCount - 1;
    if (m_nSelected >= nCount)
        m_nSelected = 0;
    if (ScrollToItem(m_nSelected, nCount <= kMaxAnimatedItems))
        m_view.RefreshView();
    return GetCurrentSuggestion();
}

void CSuggestionList::EnsureSelectionVisible()
{
    // With nothing selected (-1) this scrolls back to the top. The repaint that follows is
    // unconditional because ScrollToItem returns without one when the row is already visible.
    ScrollToItem(m_nSelected, FALSE);
    m_view.Invalidate();
}

// Without animation only the index moves, and the caller repaints once at the end.
void CSuggestionList::StepTopIndex(int nStep, BOOL bAnimate)
{
    m_nTopIndex += nStep;
    if (bAnimate) {
        m_view.RefreshView();
        m_view.Sleep(kScrollStepMs);
        m_view.PumpPaintMessages();
    }
}

BOOL CSuggestionList::ScrollToItem(int nIndex, BOOL bAnimate)
{
    const int nRows = m_nVisibleRows;
    const int nCount = ItemCount();
    if (m_nTopIndex <= nIndex && nIndex < m_nTopIndex + nRows)
        return FALSE;
    if (nIndex > m_nTopIndex) {
        // Scrolls down just until the row is the last visible one. With 20 entries, 5 rows and top
        // 0, item 7 stops at top 3, showing 3 to 7. The middle test keeps the last page full.
        while (m_nTopIndex < nIndex && m_nTopIndex < nCount - nRows && m_nTopIndex + nRows <= nIndex)
            StepTopIndex(+1, bAnimate);
    } else if (nIndex < m_nTopIndex) {
        do {
            if (m_nTopIndex <= 0)
                break;
            StepTopIndex(-1, bAnimate);
        } while (nIndex < m_nTopIndex);
    }
    m_view.RefreshView();
    return TRUE;
}

int CSuggestionList::HitTestRow(int x, int y)
{
    int nIndex = RowAt(x, y);
    // A miss leaves the selection as it was.
    if (nIndex >= 0)
        m_nSelected = nIndex;
    return nIndex;
}

int CSuggestionList::RowAt(int x, int y) const
{
    // Row r covers x from the margin to the row width and y from
    // r * height to (r + 1) * height, for the rows that hold entries.
    if (m_nItemHeight <= 0 || x < kRowMargin || x >= m_view.GetRowWidth() || y < 0)
        return -1;
    // With top row 3 and height 16, y = 40 gives 3 + 2 = 5. Negative y was refused above because
    // division rounds toward zero, so -5 would count as the first row.
    int nIndex = m_nTopIndex + y / m_nItemHeight;
    return nIndex < ItemCount() ? nIndex : -1;
}

void CSuggestionList::OnScrollRequest(UINT nSBCode, int nPos)
{
    const int nOldTop = m_nTopIndex;
    // A list that fits has no scroll range: never above the first entry.
    const int nLastTop = std::max(ItemCount() - m_nVisibleRows, 0);
    switch (nSBCode) {
    case kScrollLineUp: m_nTopIndex = std::max(m_nTopIndex - 1, 0); break;
    case kScrollLineDown: m_nTopIndex = std::min(m_nTopIndex + 1, nLastTop); break;
    case kScrollPageUp: m_nTopIndex = std::max(m_nTopIndex - m_nVisibleRows, 0); break;
    // With 20 entries and 6 visible rows the last top is 14, so a page down from 10 stops there
    // rather than at 16.
    case kScrollPageDown: m_nTopIndex = std::min(m_nTopIndex + m_nVisibleRows, nLastTop); break;
    case kScrollThumbTrack: m_nTopIndex = nPos; break;
    default: break;
    }
    m_view.SetScrollPos(m_nTopIndex);
    if (m_nTopIndex != nOldTop)
        m_view.Invalidate();
}

void CSuggestionList::OnHidden()
{
    m_nSelected = -1;
    m_nTopIndex = 0;
}

void CSuggestionList::ClampTopIndex()
{
    const int nCount = ItemCount();
    if (nCount == 0 || m_nTopIndex + m_nVisibleRows <= nCount)
        return;
    // With 12 entries, 5 visible rows and top 10, the top becomes 7. A list shorter than the
    // window gives a negative difference, which is raised to 0.
    m_nTopIndex = std::max(nCount - m_nVisibleRows, 0);
    m_view.SetScrollPos(m_nTopIndex);
}
