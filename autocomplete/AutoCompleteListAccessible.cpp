// CAutoCompleteListAccessible: each answer of the IAccessible interface,
// asked of the dropdown at the time of the call.
#include "autocomplete/AutoCompleteListAccessible.h"

#include "autocomplete/AutoCompleteList.h"

#include <cwchar>
#include <string>

namespace {

// What a row's default action is called: it takes the row into the box.
const wchar_t kTakeRow[] = L"Odaberi";

// The copy is length-counted, and the client that receives it frees it with SysFreeString. An
// empty text still yields a non-null BSTR and S_OK, so a null result means only that memory ran
// out.
HRESULT NewBstr(const std::wstring& text, BSTR* pbstr)
{
    *pbstr = ::SysAllocStringLen(text.data(), UINT(text.size()));
    return *pbstr ? S_OK : E_OUTOFMEMORY;
}

// Child id 0 is CHILDID_SELF, the list itself, so row 0 travels as 1 and row 4 as 5. Resolve
// undoes this shift; the two must change together.
void SetChild(VARIANT* pvar, int nRow)
{
    pvar->vt = VT_I4;
    pvar->lVal = nRow + 1;
}

// What an out parameter holds when a call fails: nothing.
template <class T>
void Empty(T** pp)
{
    *pp = nullptr;
}
// VariantInit marks the variant VT_EMPTY without freeing its old contents. That is right for an
// out parameter, which may arrive uninitialised; VariantClear could release garbage.
void Empty(VARIANT* pvar)
{
    ::VariantInit(pvar);
}
void Empty(LONG* pn)
{
    *pn = 0;
}

// The label before the owner box (GW_HWNDPREV, a static text) without its
// accelerator marks and final colon; empty when there is none. A dialog
// names a box by the static text just before it in tab order; the box's
// dropdown takes the same name.
std::wstring LabelOf(const CWnd* pOwner)
{
    HWND hLabel = pOwner ? ::GetWindow(*pOwner, GW_HWNDPREV) : nullptr;
    wchar_t szClass[16] = {};
    // A longer class name is cut to 15 characters plus the terminator, which still cannot be
    // mistaken for "Static".
    if (!hLabel || !::GetClassNameW(hLabel, szClass, 16) || std::wcscmp(szClass, L"Static") != 0)
        return {};
    std::wstring strLabel = CWnd::FromHandle(hLabel)->GetWindowTextWide();
    std::wstring strName;
    // On an ampersand the index steps past it and the next character is copied, whatever it is:
    // "&Grad" gives "Grad", and "A && B" gives "A & B". An ampersand at the very end has nothing
    // after it, so the loop stops.
    for (size_t i = 0; i < strLabel.size(); ++i) {
        // "&&" stands for "&"; a lone "&" marks the accelerator.
        if (strLabel[i] == L'&' && ++i == strLabel.size())
            break;
        strName += strLabel[i];
    }
    // Colons and spaces are stripped in any mix, so "Grad : " becomes "Grad". A label made only of
    // these ends up empty, which get_accName treats as having no name.
    while (!strName.empty() && (strName.back() == L':' || strName.back() == L' '))
        strName.pop_back();
    return strName;
}

} // namespace

// The list is held by plain pointer and its lifeline by weak_ptr, so this object never keeps the
// window alive. The pointer may be used only after IsConnected has said yes.
CAutoCompleteListAccessible::CAutoCompleteListAccessible(CAutoCompleteList& list) noexcept
    : m_pList(&list), m_lifeline(list.Announcer().Lifeline())
{
}

HRESULT CAutoCompleteListAccessible::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // The three interfaces form a single inheritance chain, so one pointer serves them all and a
    // client always gets the same IUnknown identity.
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CAutoCompleteListAccessible::AddRef()
{
    return ULONG(::InterlockedIncrement(&m_nRefs));
}

ULONG CAutoCompleteListAccessible::Release()
{
    // The result of the decrement is kept in a local because the member must not be read again:
    // another thread may have changed it, and after the delete it no longer exists.
    LONG nRefs = ::InterlockedDecrement(&m_nRefs);
    if (nRefs == 0)
        delete this;
    return ULONG(nRefs);
}

HRESULT CAutoCompleteListAccessible::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT CAutoCompleteListAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT CAutoCompleteListAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT CAutoCompleteListAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

HRESULT CAutoCompleteListAccessible::Resolve(const VARIANT& varChild, int* pnRow) const
{
    // This test has to come first, because the range check below already reads the list through
    // m_pList.
    if (!IsConnected())
        return CO_E_OBJNOTCONNECTED;
    // The upper bound is inclusive because ids are one higher than rows: with 3 rows, ids 0 to 3
    // pass and give -1 to 2. The count is read on each call, so an id kept from a longer list is
    // refused once the list has shrunk.
    if (varChild.vt != VT_I4 || varChild.lVal < CHILDID_SELF || varChild.lVal > m_pList->Suggestions().ItemCount())
        return E_INVALIDARG;
    *pnRow = int(varChild.lVal) - 1;
    return S_OK;
}

template <class TOut, class TAnswer>
HRESULT CAutoCompleteListAccessible::AnswerAbout(const VARIANT& varChild, TOut* pOut, TAnswer answer) const
{
    if (!pOut)
        return E_POINTER;
    // Emptied before the child is resolved, so that a client which ignores the error code still
    // finds a defined value.
    Empty(pOut);
    return AnswerAbout(varChild, answer);
}

template <class TAnswer>
HRESULT CAutoCompleteListAccessible::AnswerAbout(const VARIANT& varChild, TAnswer answer) const
{
    int nRow = -1;
    HRESULT hr = Resolve(varChild, &nRow);
    // The answer runs only for a resolved child, so the lambdas passed in may use m_pList freely
    // and need tell only -1 from a row.
    return FAILED(hr) ? hr : answer(nRow);
}

template <class TOut, class TAnswer>
HRESULT CAutoCompleteListAccessible::AnswerAboutList(TOut* pOut, TAnswer answer) const
{
    if (!pOut)
        return E_POINTER;
    Empty(pOut);
    return IsConnected() ? answer(*m_pList) : CO_E_OBJNOTCONNECTED;
}

HRESULT CAutoCompleteListAccessible::HighlightedChild(VARIANT* pvar) const
{
    return AnswerAboutList(pvar, [pvar](const CAutoCompleteList& list) {
        const CSuggestionList& rows = list.Suggestions();
        int nRow = rows.Selected();
        // With no row highlighted, or an index outside the rows, the variant stays VT_EMPTY and
        // the call still succeeds: an empty selection is a valid answer, not an error.
        if (nRow >= 0 && nRow < rows.ItemCount())
            SetChild(pvar, nRow);
        return S_OK;
    });
}

HRESULT CAutoCompleteListAccessible::get_accParent(IDispatch** ppdispParent)
{
    return AnswerAboutList(ppdispParent, [ppdispParent](const CAutoCompleteList& list) {
        // The client area's parent is its window, which the system describes.
        return ::AccessibleObjectFromWindow(list, DWORD(OBJID_WINDOW), __uuidof(IDispatch),
                                            reinterpret_cast<void**>(ppdispParent));
    });
}

HRESULT CAutoCompleteListAccessible::get_accChildCount(LONG* pcountChildren)
{
    return AnswerAboutList(pcountChildren, [pcountChildren](const CAutoCompleteList& list) {
        *pcountChildren = list.Suggestions().ItemCount();
        return S_OK;
    });
}

// S_FALSE with a null pointer tells the client that the child exists but has no object, so it goes
// on asking this one with the child id. Asking for the list as its own child is an error.
HRESULT CAutoCompleteListAccessible::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
{
    // The rows are simple elements of the list, not objects of their own.
    return AnswerAbout(varChild, ppdispChild, [](int nRow) { return nRow < 0 ? E_INVALIDARG : S_FALSE; });
}

HRESULT CAutoCompleteListAccessible::get_accName(VARIANT varChild, BSTR* pszName)
{
    return AnswerAbout(varChild, pszName, [this, pszName](int nRow) {
        if (nRow >= 0)
            return NewBstr(ToWide(m_pList->Suggestions().m_arrDisplay[nRow]), pszName);
        std::wstring strName = LabelOf(m_pList->Owner());
        return strName.empty() ? S_FALSE : NewBstr(strName, pszName);
    });
}

// The child is resolved even though no element has a value, so a lost connection or a bad id is
// reported ahead of DISP_E_MEMBERNOTFOUND. The description, help and shortcut calls share this
// answer.
HRESULT CAutoCompleteListAccessible::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    return AnswerAbout(varChild, pszValue, [](int) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT CAutoCompleteListAccessible::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    return get_accValue(varChild, pszDescription);
}

HRESULT CAutoCompleteListAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    return AnswerAbout(varChild, pvarRole, [pvarRole](int nRow) {
        pvarRole->vt = VT_I4;
        pvarRole->lVal = nRow < 0 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
        return S_OK;
    });
}

HRESULT CAutoCompleteListAccessible::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    return AnswerAbout(varChild, pvarState, [this, pvarState](int nRow) {
        LONG nState = 0;
        if (nRow < 0) {
            if (!m_pList->IsWindowVisible())
                nState = STATE_SYSTEM_INVISIBLE;
        } else {
            nState = STATE_SYSTEM_SELECTABLE;
            // Selected and focused go together, matching get_accSelection and get_accFocus, which
            // both name the highlighted row.
            if (nRow == m_pList->Suggestions().Selected())
                nState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
            // IsRowInSight is also false while the dropdown is hidden, so every row then reports
            // itself invisible, as the list does.
            if (!m_pList->IsRowInSight(nRow))
                nState |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
        }
        pvarState->vt = VT_I4;
        pvarState->lVal = nState;
        return S_OK;
    });
}

HRESULT CAutoCompleteListAccessible::get_accHelp(VARIANT varChild, BSTR* pszHelp)
{
    return get_accValue(varChild, pszHelp);
}

HRESULT CAutoCompleteListAccessible::get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic)
{
    // Both pointers are checked here because get_accValue knows only the string one; nothing is
    // written unless both are present.
    if (!pszHelpFile || !pidTopic)
        return E_POINTER;
    *pidTopic = 0;
    return get_accValue(varChild, pszHelpFile);
}

HRESULT CAutoCompleteListAccessible::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
{
    return get_accValue(varChild, pszKeyboardShortcut);
}

HRESULT CAutoCompleteListAccessible::get_accFocus(VARIANT* pvarChild)
{
    // The box keeps the keyboard focus; within the list, the highlighted
    // row is the one the arrow keys move from.
    return HighlightedChild(pvarChild);
}

HRESULT CAutoCompleteListAccessible::get_accSelection(VARIANT* pvarChildren)
{
    return HighlightedChild(pvarChildren);
}

HRESULT CAutoCompleteListAccessible::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    return AnswerAbout(varChild, pszDefaultAction, [pszDefaultAction](int nRow) {
        return nRow < 0 ? DISP_E_MEMBERNOTFOUND : NewBstr(kTakeRow, pszDefaultAction);
    });
}

HRESULT CAutoCompleteListAccessible::accSelect(LONG flagsSelect, VARIANT varChild)
{
    return AnswerAbout(varChild, [this, flagsSelect](int nRow) {
        // One row at a time, and the list itself never takes the focus
        // from its box.
        if (nRow < 0 || (flagsSelect & ~(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)) != 0)
            return E_INVALIDARG;
        // Either accepted flag moves the highlight, since focus and selection are the same row
        // here. SELFLAG_NONE succeeds and changes nothing, while flags that extend or add to a
        // selection were refused above.
        if (flagsSelect != SELFLAG_NONE)
            m_pList->HighlightRow(nRow);
        return S_OK;
    });
}

HRESULT CAutoCompleteListAccessible::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                                 VARIANT varChild)
{
    // AnswerAbout can check and empty just one out pointer, so the four are handled here and its
    // form without one is used.
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_POINTER;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    return AnswerAbout(varChild, [&](int nRow) {
        CRect rc;
        if (nRow < 0) {
            // The interface wants screen coordinates with a width and height, hence the
            // conversion. A row scrolled out of sight still gets a rectangle, one outside the
            // window.
            m_pList->GetClientRect(rc);
            m_pList->ClientToScreen(rc);
        } else {
            rc = m_pList->RowRectOnScreen(nRow);
        }
        *pxLeft = rc.left;
        *pyTop = rc.top;
        *pcxWidth = rc.Width();
        *pcyHeight = rc.Height();
        return S_OK;
    });
}

HRESULT CAutoCompleteListAccessible::accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt)
{
    return AnswerAbout(varStart, pvarEndUpAt, [this, navDir, pvarEndUpAt](int nRow) {
        int nCount = m_pList->Suggestions().ItemCount();
        // -1 stands for nowhere to go. Rows have no children and the list has no siblings here, so
        // those directions leave it at -1, as do left and right in a single column.
        int nTo = -1;
        switch (navDir) {
        case NAVDIR_FIRSTCHILD: nTo = nRow < 0 ? 0 : -1; break;
        case NAVDIR_LASTCHILD: nTo = nRow < 0 ? nCount - 1 : -1; break;
        case NAVDIR_NEXT:
        case NAVDIR_DOWN: nTo = nRow < 0 ? -1 : nRow + 1; break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP: nTo = nRow < 0 ? -1 : nRow - 1; break;
        case NAVDIR_LEFT:
        case NAVDIR_RIGHT: break;
        default: return E_INVALIDARG;
        }
        // Catches both ends: of 5 rows, next from row 4 gives 5 and previous from row 0 gives -1.
        // In an empty list the first child would be 0 and the last -1, and both fail here too. The
        // variant then stays VT_EMPTY.
        if (nTo < 0 || nTo >= nCount)
            return S_FALSE;
        SetChild(pvarEndUpAt, nTo);
        return S_OK;
    });
}

HRESULT CAutoCompleteListAccessible::accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild)
{
    return AnswerAboutList(pvarChild, [xLeft, yTop, pvarChild](const CAutoCompleteList& list) {
        POINT pt{xLeft, yTop};
        CRect rcClient;
        list.GetClientRect(rcClient);
        list.ClientToScreen(rcClient);
        // A hidden window keeps its rectangle, so visibility is tested separately. S_FALSE with an
        // empty variant means the point is not on this list.
        if (!list.IsWindowVisible() || !rcClient.PtInRect(pt))
            return S_FALSE;
        int nRow = list.RowAtScreenPoint(pt);
        if (nRow >= 0) {
            SetChild(pvarChild, nRow);
        } else {
            // Inside the client area but on no row, such as the margin, the hit is the list
            // itself.
            pvarChild->vt = VT_I4;
            pvarChild->lVal = CHILDID_SELF;
        }
        return S_OK;
    });
}

HRESULT CAutoCompleteListAccessible::accDoDefaultAction(VARIANT varChild)
{
    // S_OK means that the row will be taken, not that it has been. The list has no action of its
    // own, in line with get_accDefaultAction.
    return AnswerAbout(varChild, [this](int nRow) {
        if (nRow < 0)
            return DISP_E_MEMBERNOTFOUND;
        // Taken once this call has returned, so that a client in another
        // process is not kept waiting while the box and its parent react.
        m_pList->TakeRowSoon(nRow);
        return S_OK;
    });
}

HRESULT CAutoCompleteListAccessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT CAutoCompleteListAccessible::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}
