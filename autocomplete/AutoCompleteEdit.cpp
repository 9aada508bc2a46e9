// CAutoCompleteEdit: change handling, key handling and completion.
#include "autocomplete/AutoCompleteEdit.h"

#include "autocomplete/AutoCompleteListAccessible.h"
#include "platform/File.h"

#include <cstring>
#include <cwchar>

namespace {

// Sets the busy flag for the length of a completion, also when the parent's
// handler of CN_ACCEPTED throws: a flag left set would stop all filtering.
class CBusyScope {
public:
    // The flag drops to false at the end rather than to its earlier value, so two scopes must not
    // be nested: the inner one would end the outer one's protection.
    explicit CBusyScope(bool& bBusy) : m_bBusy(bBusy) { m_bBusy = true; }
    ~CBusyScope() { m_bBusy = false; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    bool& m_bBusy;
};

// Left and Right are absent on purpose of use: they stay with the control and move the caret while
// the dropdown shows.
bool IsNavigationKey(UINT nChar)
{
    switch (nChar) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
    }
}

} // namespace

// The EN_ and CBN_ codes share their handlers because the control may be of either class.
// WM_KEYDOWN serves an Edit; a ComboBox's keys go to its inner edit and are caught in
// PreTranslateMessage.
BEGIN_MESSAGE_MAP(CAutoCompleteEdit, CWnd)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocusReflect)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocusReflect)
    ON_WM_KEYDOWN()
    ON_CONTROL_REFLECT(EN_CHANGE, OnChangeReflect)
    ON_CONTROL_REFLECT(CBN_EDITCHANGE, OnChangeReflect)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDownReflect)
    ON_MESSAGE(WM_COMPLETION_NOTIFY, OnCompletionNotify)
END_MESSAGE_MAP()

CAutoCompleteEdit::CAutoCompleteEdit()
{
    // From the moment its window exists, and for each window it has.
    m_wndList.Announcer().SetObjectMaker([this] { return new CAutoCompleteListAccessible(m_wndList); });
}

CAutoCompleteEdit::~CAutoCompleteEdit()
{
    // Done here because the handlers that run during destruction use members such as m_wndList,
    // which are gone by the time the base class's destructor runs.
    if (m_hWnd)
        DestroyWindow();
}

void CAutoCompleteEdit::Init()
{
    // A repeated Init (SetMode on an unattached edit) keeps the dropdown
    // window it has rather than leaking a second one.
    if (!m_wndList.m_hWnd)
        m_wndList.Create(this);

    // Zero-filled, so a failed GetClassNameW compares as an empty name and the edit stays
    // unattached.
    wchar_t szClass[32] = {};
    ::GetClassNameW(m_hWnd, szClass, 32);
    if (std::wcscmp(szClass, L"Edit") == 0) {
        m_kind = Kind::edit;
    } else if (std::wcscmp(szClass, L"ComboBox") == 0) {
        // Only a ComboBox with an edit inside can be completed; a drop-down
        // list (no child) or a foreign first child stays unattached, so no
        // caret or selection message ever goes to a missing window.
        HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
        wchar_t szChild[32] = {};
        if (hChild)
            ::GetClassNameW(hChild, szChild, 32);
        if (std::wcscmp(szChild, L"Edit") == 0) {
            m_kind = Kind::comboBox;
            m_hInnerEdit = hChild;
        }
    }
    if (m_kind == Kind::unattached)
        return;
    m_wndList.Init(this);
}

void CAutoCompleteEdit::SetMode(DWORD dwMode)
{
    if (m_kind == Kind::unattached)
        Init();
    // AC_MODE_SHOW_ALL alone names no way to filter, so FilterByText would do nothing with typed
    // text; whole-text matching is added. Combined with other flags it is stored as given.
    m_dwMode = dwMode == AC_MODE_SHOW_ALL ? (AC_MODE_SHOW_ALL | AC_MODE_WHOLE_TEXT) : dwMode;
    if (dwMode & AC_MODE_PATH)
        m_strSeparators = "\\";
    // Starts from the bits the list already has, so those not handled here survive.
    CSuggestionList& list = m_wndList.Suggestions();
    int nListMode = list.Mode();
    if (dwMode & AC_MODE_ANYWHERE)
        nListMode |= AC_MODE_ANYWHERE;
    // Paths name the system's files as they are written.
    if ((dwMode & AC_MODE_IGNORE_MARKS) && !(dwMode & (AC_MODE_PATH | AC_MODE_BARE_NAMES)))
        nListMode |= AC_MODE_IGNORE_MARKS;
    else
        nListMode &= ~int(AC_MODE_IGNORE_MARKS);
    list.SetMode(nListMode);
}

void CAutoCompleteEdit::AddString(LPCTSTR lpszString)
{
    AddString(CString(lpszString));
}

void CAutoCompleteEdit::AddString(const CString& string)
{
    if (m_kind == Kind::unattached)
        return;
    m_wndList.Suggestions().AddString(string);
}

SuggestionRemoval CAutoCompleteEdit::RemoveString(const CString& string)
{
    SuggestionRemoval removal = m_wndList.Suggestions().RemoveString(string);
    if (!removal.IsEmpty())
        RefreshMatches();
    return removal;
}

void CAutoCompleteEdit::RemoveStrings(const std::vector<CString>& strings)
{
    // One refresh after all the texts are gone, not one for each.
    if (m_wndList.Suggestions().RemoveStrings(strings) > 0)
        RefreshMatches();
}

BOOL CAutoCompleteEdit::HasString(const CString& string) const
{
    return m_wndList.Suggestions().Contains(string);
}

void CAutoCompleteEdit::RefreshMatches()
{
    // A row the operator moved to stays as it is: the keys go on from it.
    if (m_kind == Kind::unattached || m_bWrittenOver || !m_wndList.m_hWnd || !m_wndList.IsWindowVisible())
        return;
    // Nothing has been written over the typed text at this point, so the control's text is what
    // the operator typed.
    GetWindowText(m_strText);
    FilterByText();
}

int CAutoCompleteEdit::CaretIndex() const
{
    // GetCaretPos answers for the calling thread's caret, in the client coordinates of the window
    // that holds it, so the edit control must have the focus.
    POINT pt = {};
    ::GetCaretPos(&pt);
    LRESULT lResult = ::SendMessageW(EditControl(), EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y));
    // The low word is the character's index, the high word its line.
    return LOWORD(lResult);
}

// With ";" as separator, "ab;cd" and nPos 4, the scan stops at index 2 and returns 3. For nPos -1
// (caret at the very start) the loop does not run and the result is 0.
int CAutoCompleteEdit::FindWordStart(int nPos) const
{
    for (int i = nPos; i >= 0; --i)
        if (m_strSeparators.Find(m_strText[i]) >= 0)
            return i + 1;
    return 0;
}

// A separator at nPos itself gives nPos, which makes an empty word possible; without one further
// on, the word runs to the end of the text.
int CAutoCompleteEdit::FindWordEnd(int nPos) const
{
    int n = m_strText.GetLength();
    for (int i = nPos; i < n; ++i)
        if (m_strSeparators.Find(m_strText[i]) >= 0)
            return i;
    return n;
}

void CAutoCompleteEdit::HideList()
{
    if (m_wndList.m_hWnd)
        m_wndList.ShowWindow(SW_HIDE);
}

// Sent, not posted: the parent has finished with the code when this returns. The control's id lets
// one parent tell several edits apart.
void CAutoCompleteEdit::NotifyParent(UINT nCode)
{
    ::SendMessageW(::GetParent(m_hWnd), WM_COMPLETION_NOTIFY, nCode, GetDlgCtrlID());
}

void CAutoCompleteEdit::NotifyRemoved(const SuggestionRemoval& removal)
{
    NMSUGGESTIONREMOVED notify = {};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    notify.hdr.code = CN_REMOVED;
    // Only a pointer to the caller's object, which suffices because SendMessage returns after the
    // parent is done. A parent that needs the removal later must copy it.
    notify.pRemoval = &removal;
    ::SendMessageW(::GetParent(m_hWnd), WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

void CAutoCompleteEdit::OnChangeReflect()
{
    if (m_kind == Kind::unattached)
        return;
    GetWindowText(m_strText);
    // While busy, the change comes from a completion or from putting the typed text back. Taking
    // it as typed would overwrite m_strTyped and filter away the rows the keys are moving through.
    if (!m_bBusy) {
        m_strTyped = m_strText;
        DWORD dwEnd = 0;
        ::SendMessageW(EditControl(), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&dwEnd));
        m_nTypedCaret = int(dwEnd);
        m_bWrittenOver = false;
        FilterByText();
    }
    NotifyParent(CN_CHANGED);
}

void CAutoCompleteEdit::FilterByText()
{
    int n = m_strText.GetLength();
    if (m_dwMode & (AC_MODE_PATH | AC_MODE_BARE_NAMES)) {
        // A path is matched from three characters on and only with the caret at its end: "C:\"
        // with the caret at 3 passes, with the caret at 1 the dropdown hides.
        int c = CaretIndex();
        if (m_dwMode & AC_MODE_BARE_NAMES) {
            if (n > 0)
                m_wndList.Suggestions().ShowMatches(m_strText);
            else
                HideList();
        } else if (n > 2 && c == n) {
            // A wildcard names nothing that exists; refuse it before the
            // runtime's existence test, which may take it as a pattern.
            if (std::strpbrk(m_strText, "*?<>\"") == nullptr && CFile::Exists(m_strText))
                ScanDirectory(m_strText);
            // Runs also when the path names nothing yet, so an unfinished name is matched against
            // the entries already in the list.
            m_wndList.Suggestions().ShowMatches(m_strText);
        } else {
            HideList();
        }
    }
    if (m_dwMode & AC_MODE_SEPARATED) {
        int c = CaretIndex();
        // Starts at the character before the caret, so a caret right behind a separator begins a
        // new word: in "ab;" with c = 3, s and e are both 3 and the word is empty.
        int s = FindWordStart(c - 1);
        int e = FindWordEnd(c);
        m_wndList.Suggestions().ShowMatches(m_strText.Mid(s, e - s));
    }
    if (m_dwMode & AC_MODE_WHOLE_TEXT)
        m_wndList.Suggestions().ShowMatches(m_strText);
}

bool CAutoCompleteEdit::RemoveHighlighted()
{
    // GetKeyState is negative while a key is down, so this asks for Shift down and Ctrl up; a
    // plain Delete stays with the control.
    if (!(m_dwMode & AC_MODE_ALLOW_REMOVE) || ::GetKeyState(VK_SHIFT) >= 0 || ::GetKeyState(VK_CONTROL) < 0)
        return false;
    if (!m_wndList.m_hWnd || !m_wndList.IsWindowVisible())
        return false;
    CSuggestionList& list = m_wndList.Suggestions();
    int nRow = list.Selected();
    if (nRow < 0 || nRow >= list.ItemCount())
        return false;

    const SuggestionRemoval removal = list.RemoveString(list.m_arrDisplay.GetAt(nRow));

    // The removed text must not stay in the box, where Enter would log it.
    if (m_bWrittenOver) {
        // SetWindowText can bring OnChangeReflect in at once. Without the flag it would store the
        // reset caret in m_nTypedCaret before the next line uses it.
        CBusyScope busy(m_bBusy);
        SetWindowText(m_strTyped);
        ::SendMessageW(EditControl(), EM_SETSEL, m_nTypedCaret, m_nTypedCaret);
        m_bWrittenOver = false;
    }
    // Once the rows are filtered again, the old index would stand for another text.
    list.Select(-1);
    GetWindowText(m_strText);
    FilterByText();
    // Told once the box is as it stays: the parent may look at the search
    // list, or change it.
    NotifyRemoved(removal);
    return true;
}

bool CAutoCompleteEdit::HandleKey(UINT nChar, bool bTakeCurrent)
{
    // Consumed even when the dropdown is already hidden, so OnKeyDown does not pass these keys on.
    if (nChar == VK_ESCAPE || nChar == VK_RETURN) {
        HideList();
        return true;
    }
    if (nChar == VK_DELETE)
        return RemoveHighlighted();
    if (!IsNavigationKey(nChar))
        return false;

    bool bVisible = m_wndList.m_hWnd && m_wndList.IsWindowVisible();
    // On an empty box the first navigation key only opens the full list; the next one selects.
    // With text in the box the key goes back to the control.
    if (!bVisible && (m_dwMode & AC_MODE_SHOW_ALL)) {
        GetWindowText(m_strText);
        if (m_strText.IsEmpty()) {
            m_wndList.Suggestions().ShowAll();
            return true;
        }
    }
    if (!bVisible)
        return false;
    // Tested before AC_MODE_SEPARATED, so a mode with both replaces the whole text.
    if (m_dwMode & (AC_MODE_WHOLE_TEXT | AC_MODE_PATH | AC_MODE_BARE_NAMES)) {
        CompleteWholeText(nChar, bTakeCurrent);
        return true;
    }
    if (m_dwMode & AC_MODE_SEPARATED) {
        CompleteWord(nChar, bTakeCurrent);
        return true;
    }
    return false;
}

CString CAutoCompleteEdit::TakeSuggestion(UINT nChar, bool bTakeCurrent)
{
    CSuggestionList& list = m_wndList.Suggestions();
    // MoveSelection moves the highlight as well as returning the text, so call this once per key.
    // For a click the dropdown has already selected the row, and nChar plays no part.
    return bTakeCurrent ? list.GetCurrentSuggestion() : list.MoveSelection(nChar);
}

void CAutoCompleteEdit::CompleteWholeText(UINT nChar, bool bTakeCurrent)
{
    CBusyScope busy(m_bBusy);
    m_strText = TakeSuggestion(nChar, bTakeCurrent);
    // Set before the text changes, so a parent that calls RefreshMatches from its handler leaves
    // the rows alone.
    m_bWrittenOver = true;
    int n = m_strText.GetLength();
    // "C:\Temp\" (n = 8) becomes "C:\Temp" (n = 7), and n then also places the caret. Typing the
    // backslash again is a change that looks the directory up.
    if ((m_dwMode & AC_MODE_PATH) && n > 0 && m_strText[n - 1] == '\\')
        m_strText = m_strText.Left(--n);
    m_wndList.Suggestions().EnsureSelectionVisible();
    // Setting the text resets the caret and the modified flag, so both are set again after it.
    SetWindowText(m_strText);
    ::SendMessageW(EditControl(), EM_SETSEL, n, n);
    ::SendMessageW(EditControl(), EM_SETMODIFY, TRUE, 0);
    m_wndList.AnnounceSelection();
    NotifyParent(CN_ACCEPTED);
}

void CAutoCompleteEdit::CompleteWord(UINT nChar, bool bTakeCurrent)
{
    CBusyScope busy(m_bBusy);
    GetWindowText(m_strText);
    // The caret must be read before SetWindowText moves it.
    int c = CaretIndex();
    int f = FindWordStart(c - 1);
    int e = FindWordEnd(c);
    CString s = TakeSuggestion(nChar, bTakeCurrent);
    m_bWrittenOver = true;
    // For "ab;cd;ef" with the caret at 5 and the suggestion "cde", f is 3 and e is 5, giving
    // "ab;cde;ef" with 3 to 6 selected. Both ends of that selection lie in the same word, so the
    // next arrow key replaces it again.
    CString strNew = m_strText.Left(f) + s + m_strText.Mid(e);
    m_wndList.Suggestions().EnsureSelectionVisible();
    int g = s.GetLength();
    SetWindowText(strNew);
    m_wndList.AnnounceSelection();
    NotifyParent(CN_ACCEPTED);
    ::SendMessageW(EditControl(), EM_SETMODIFY, TRUE, 0);
    ::SendMessageW(EditControl(), EM_SETSEL, f, f + g);
    if (m_kind == Kind::edit)
        ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}

void CAutoCompleteEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (!HandleKey(nChar, false))
        Default();
}

BOOL CAutoCompleteEdit::PreTranslateMessage(MSG* pMsg)
{
    // Only while the dropdown shows; otherwise Enter and Esc keep their meaning for the dialog.
    if (pMsg->message == WM_KEYDOWN && m_wndList.m_hWnd && m_wndList.IsWindowVisible()) {
        UINT nKey = UINT(pMsg->wParam);
        if (m_kind == Kind::comboBox && (nKey == VK_DOWN || nKey == VK_UP || nKey == VK_DELETE) &&
            HandleKey(nKey, false))
            return TRUE;
        if ((nKey == VK_ESCAPE || nKey == VK_RETURN) && HandleKey(nKey, false))
            return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CAutoCompleteEdit::OnCompletionNotify(WPARAM wParam, LPARAM)
{
    // VK_DOWN only gets the call past the navigation key test. HandleKey also needs a visible
    // dropdown, which holds because TakeRow hides it after this message returns.
    if (wParam == CN_ACCEPTED)
        HandleKey(VK_DOWN, true);
    return 0;
}

void CAutoCompleteEdit::OnKillFocusReflect()
{
    // A click on the dropdown does not end up here first, as that window never takes the focus
    // from the edit.
    HideList();
}

void CAutoCompleteEdit::OnDropDownReflect()
{
    // Both lists open below the box and would cover each other.
    HideList();
}
