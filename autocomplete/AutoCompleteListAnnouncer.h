// CAutoCompleteListAnnouncer: the dropdown (CAutoCompleteList) toward
// assistive technology, and what it was told. It raises the events a
// screen reader speaks by: show and hide, the highlighted row (selection
// and focus) when a key or the pointer moves it, and reorder when the rows
// change while it shows; each only when that really changed. It answers the
// window's WM_GETOBJECT with the list's accessible object
// (CAutoCompleteListAccessible, which the window's owner knows how to make),
// one for each window, made at its first request. Each window has a
// lifeline of its own, which the object watches: when the window is
// destroyed the announcer lets go of the object and ends the lifeline, so a
// client that holds the object longer is told it is no longer connected,
// and a window made again is read through a new object.
//
// The window holds one and tells it each change as it happens, with the
// facts it needs; the announcer asks the window nothing.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <functional>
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

    // How the object assistive technology reads the list through is made;
    // the object comes with one reference, the announcer's.
    void SetObjectMaker(std::function<IAccessible*()> makeObject) { m_makeObject = std::move(makeObject); }
    // True when WM_GETOBJECT for the client area has an answer of the
    // announcer's (else the window's default one).
    bool CanAnswer() const noexcept { return m_pObject || m_makeObject; }
    // That answer: the window's object, made at its first request.
    LRESULT ClientObject(WPARAM wParam);
    // The window's lifeline: expires when the window is destroyed. The
    // object checks it at every call.
    std::weak_ptr<const void> Lifeline() const noexcept { return m_pLifeline; }
    // Called as the window is created, before its first message.
    void OnWindowCreating();
    // Called when the window is destroyed.
    void OnWindowDestroyed() noexcept;

private:
    std::function<IAccessible*()> m_makeObject;
    IAccessible* m_pObject = nullptr;
    std::shared_ptr<const void> m_pLifeline;
    // What assistive technology was last told: whether the dropdown shows,
    // the highlighted row, and the row changes it has seen.
    bool m_bToldShown = false;
    int m_nToldSelected = -1;
    unsigned m_nToldRowChanges = 0;
};
