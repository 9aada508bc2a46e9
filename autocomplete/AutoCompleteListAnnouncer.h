// CAutoCompleteListAnnouncer: the dropdown (CAutoCompleteList) toward
// assistive technology, and what it was told. It raises the events a
// screen reader speaks by: show and hide, the highlighted row (selection
// and focus) when a key or the pointer moves it, and reorder when the rows
// change while it shows; each only when that really changed. It answers the
// window's WM_GETOBJECT with the list's accessible object
// (CAutoCompleteListAccessible, which the window's owner makes and gives
// it), and when the window is destroyed it lets go of that object and ends
// the lifeline the object watches: a client that holds the object longer
// is told it is no longer connected.
//
// The window holds one and tells it each change as it happens, with the
// facts it needs; the announcer asks the window nothing.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <memory>

class CAutoCompleteListAnnouncer {
public:
    CAutoCompleteListAnnouncer() = default;
    CAutoCompleteListAnnouncer(const CAutoCompleteListAnnouncer&) = delete;
    CAutoCompleteListAnnouncer& operator=(const CAutoCompleteListAnnouncer&) = delete;
    ~CAutoCompleteListAnnouncer() { OnWindowDestroyed(); }

    // Before every showing, also of a dropdown that shows already, with the
    // list's count of changed rows (CSuggestionList::RowChanges).
    void BeforeShowing(HWND hWnd, unsigned nRowChanges);
    // After the window was shown, hidden, moved or sized.
    void AfterPositionChanged(HWND hWnd, bool bShown);
    // The highlighted row of nRows (-1: none), told when it is not the one
    // last told (a key, the pointer or a click moved it).
    void AnnounceSelection(HWND hWnd, int nSelected, int nRows);

    // Takes the object assistive technology reads the list through, with
    // the caller's reference.
    void SetObject(IAccessible* pObject) noexcept;
    bool HasObject() const noexcept { return m_pObject != nullptr; }
    // The answer to WM_GETOBJECT for the client area (OBJID_CLIENT).
    LRESULT ClientObject(WPARAM wParam) const;
    // Expires when the window is destroyed: the object checks it at every
    // call.
    std::weak_ptr<const void> Lifeline() const noexcept { return m_pLifeline; }
    // Called when the window is destroyed.
    void OnWindowDestroyed() noexcept;

private:
    IAccessible* m_pObject = nullptr;
    std::shared_ptr<const void> m_pLifeline = std::make_shared<int>(0);
    // What assistive technology was last told: whether the dropdown shows,
    // the highlighted row, and the row changes it has seen.
    bool m_bToldShown = false;
    int m_nToldSelected = -1;
    unsigned m_nToldRowChanges = 0;
};
