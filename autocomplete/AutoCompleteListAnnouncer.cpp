// CAutoCompleteListAnnouncer: the events that tell assistive technology of
// the dropdown, and the object it reads the list through.
#include "autocomplete/AutoCompleteListAnnouncer.h"

void CAutoCompleteListAnnouncer::BeforeShowing(HWND hWnd, unsigned nRowChanges)
{
    // New rows in a dropdown that already shows: a screen reader reads the
    // list again. (Showing it is told as it shows.)
    if (nRowChanges == m_nToldRowChanges)
        return;
    m_nToldRowChanges = nRowChanges;
    m_nToldSelected = -1;
    if (m_bToldShown)
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, hWnd, OBJID_CLIENT, CHILDID_SELF);
}

void CAutoCompleteListAnnouncer::AfterPositionChanged(HWND hWnd, bool bShown)
{
    if (bShown == m_bToldShown)
        return;
    m_bToldShown = bShown;
    m_nToldSelected = -1;
    ::NotifyWinEvent(bShown ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, hWnd, OBJID_CLIENT, CHILDID_SELF);
}

void CAutoCompleteListAnnouncer::AnnounceSelection(HWND hWnd, int nSelected, int nRows)
{
    if (nSelected == m_nToldSelected || !m_bToldShown)
        return;
    m_nToldSelected = nSelected;
    if (nSelected < 0 || nSelected >= nRows)
        return;
    LONG idChild = nSelected + 1;
    ::NotifyWinEvent(EVENT_OBJECT_SELECTION, hWnd, OBJID_CLIENT, idChild);
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hWnd, OBJID_CLIENT, idChild);
}

LRESULT CAutoCompleteListAnnouncer::ClientObject(WPARAM wParam)
{
    if (!m_pObject)
        m_pObject = m_makeObject();
    return ::LresultFromObject(__uuidof(IAccessible), wParam, m_pObject);
}

void CAutoCompleteListAnnouncer::OnWindowCreating()
{
    // The objects of a window before this one stay disconnected.
    m_pLifeline = std::make_shared<int>(0);
}

void CAutoCompleteListAnnouncer::OnWindowDestroyed() noexcept
{
    m_pLifeline.reset();
    if (m_pObject)
        m_pObject->Release();
    m_pObject = nullptr;
}
