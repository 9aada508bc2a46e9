// What the suggestion list logic needs of its window: the dropdown
// (CAutoCompleteList) implements it on the screen, tests with a recorder.
#pragma once

class ISuggestionListView {
public:
    // The dropdown has an owner edit (its window was initialised); until then
    // nothing is ever shown.
    virtual bool HasOwner() const = 0;
    // ShowWindow(SW_HIDE). Hiding resets the selection and the top index
    // (the window calls CSuggestionList::OnHidden when it really hides).
    virtual void Hide() = 0;
    // Places the scroll bar, recomputes the visible rows and the scroll
    // range, shows the dropdown, requests a repaint and sets its position and
    // size under the edit.
    virtual void ShowBelowOwner() = 0;
    // Sets the scroll bar's position (with redraw).
    virtual void SetScrollPos(int nPos) = 0;
    // Requests a repaint of the whole client area.
    virtual void Invalidate() = 0;
    // SetScrollPos(top index), Invalidate(), PumpPaintMessages().
    virtual void RefreshView() = 0;
    // Dispatches every pending WM_PAINT message of the thread.
    virtual void PumpPaintMessages() = 0;
    // Blocks the thread; the stepped scrolling waits 10 ms a step.
    virtual void Sleep(unsigned nMilliseconds) = 0;
    // The row width W: the client width less the scroll bar while it shows.
    virtual int GetRowWidth() const = 0;
    // Calls the list's OnIdleTime between messages, every few milliseconds,
    // until it returns false; a request while that runs changes nothing.
    virtual void RequestIdleTime() = 0;

protected:
    ~ISuggestionListView() = default;
};
