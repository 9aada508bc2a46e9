// Helpers of the window tests: a host window for a suite's controls, run
// the thread's messages for a while or until something holds, drive the
// real mouse (SendInput), which Wine delivers as ordinary input messages,
// and the fixture of the tests that type into an autocomplete box.
#pragma once

#include "MessageBoxRecorder.h"

#include "autocomplete/AutoCompleteEdit.h"
#include "platform/win32/Wnd.h"
#include "tests/ArrayStrings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Dispatches messages until the condition holds or the time is up; returns
// the condition's last value.
bool PumpUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs);
void PumpFor(DWORD dwMs);

// Creates a host window, 400 x 300 at (x, y), visible and in the
// foreground (for SuiteHost).
BOOL CreateTestHost(CWnd& host, LPCSTR pszTitle, int x, int y);

// The host window of a suite's controls, a THost (a CWnd, or one that
// records what they tell their parent), named by its title: made at the
// first call for that title and kept until the process ends, since under
// Wine without a window manager, hiding or destroying the active window
// waits two seconds.
template <class THost = CWnd>
THost& SuiteHost(LPCSTR pszTitle, int x, int y)
{
    static std::map<std::string, THost*> s_hosts;
    THost*& pHost = s_hosts[pszTitle];
    if (!pHost) {
        pHost = new THost;
        EXPECT_TRUE(CreateTestHost(*pHost, pszTitle, x, y)) << "no host window \"" << pszTitle << '"';
    }
    return *pHost;
}

// The colour of one pixel of a window's client area, painted first.
COLORREF PaintedPixel(CWnd& wnd, int x, int y);

// A window's text up to its first NUL.
std::string WindowText(const CWnd& wnd);
// An edit control's selection (EM_GETSEL): start and end.
std::pair<int, int> EditSelection(HWND hEdit);

// Moves the pointer to a screen point.
void MouseMoveTo(POINT pt);
// Presses and releases a button at a screen point; both events are queued
// at once, so a modal loop the press starts (sizing) also sees the release.
void MouseClickAt(POINT pt, bool bRightButton = false);
// Presses at one screen point, moves to another and releases there.
void MouseDrag(POINT ptFrom, POINT ptTo);

// A test of an autocomplete box: a fresh box (a CAutoCompleteEdit, or a
// class that opens its protected parts to the test) bound to a new control,
// and the operator's ways of typing into it and of seeing what it shows.
// A test that ends with a message box it did not expect fails.
template <class TEdit = CAutoCompleteEdit>
class AutoCompleteBoxTest : public testing::Test {
protected:
    void TearDown() override
    {
        m_pEdit.reset();
        EXPECT_TRUE(m_boxes.m_texts.empty()) << "unexpected message box: " << m_boxes.m_texts.front();
    }

    // A new control of the class in the parent, at (10, 10), bound to a
    // fresh box that is not initialised yet; its window.
    HWND BindControl(HWND hParent, int nId, LPCSTR pszClass, DWORD dwStyle)
    {
        m_pEdit = std::make_unique<TEdit>();
        bool bComboBox = std::string(pszClass) == "ComboBox";
        HWND hControl = ::CreateWindowExA(0, pszClass, "", WS_CHILD | WS_VISIBLE | dwStyle, 10, 10, 200,
                                          bComboBox ? 120 : 22, hParent, HMENU(INT_PTR(nId)), nullptr, nullptr);
        EXPECT_TRUE(m_pEdit->SubclassWindow(hControl));
        return hControl;
    }
    void AddStrings(std::initializer_list<const char*> items)
    {
        for (const char* psz : items)
            m_pEdit->AddString(psz);
    }

    // The window that takes typing: the control, or a ComboBox's inner edit.
    HWND Input() const
    {
        return m_pEdit->m_kind == CAutoCompleteEdit::Kind::comboBox ? m_pEdit->m_hInnerEdit : m_pEdit->m_hWnd;
    }
    // Letters as the control gets them (WM_CHAR), so that it changes its
    // own text and reports the change.
    void Type(const char* pszText)
    {
        ::SetFocus(Input());
        for (const char* p = pszText; *p; ++p)
            ::SendMessageA(Input(), WM_CHAR, WPARAM(static_cast<unsigned char>(*p)), 0);
    }
    // A key as the dialog's loop hands it on: first the box's
    // PreTranslateMessage, then, unless that took it, the control.
    void Key(UINT nKey)
    {
        if (!PreTranslateKey(nKey))
            ::SendMessageA(Input(), WM_KEYDOWN, nKey, 0);
    }
    // The dialog's step alone: whether PreTranslateMessage takes the key.
    BOOL PreTranslateKey(UINT nKey)
    {
        MSG msg = {Input(), WM_KEYDOWN, nKey, 0, 0, {}};
        return m_pEdit->PreTranslateMessage(&msg);
    }

    std::string Text() const { return WindowText(*m_pEdit); }
    std::pair<int, int> Selection() const { return EditSelection(Input()); }
    bool Shown() const { return m_pEdit->m_wndList.IsWindowVisible() != FALSE; }
    std::vector<std::string> Search() const { return Strings(m_pEdit->m_wndList.Suggestions().m_arrSearch); }
    std::vector<std::string> Displayed() const { return Strings(m_pEdit->m_wndList.Suggestions().m_arrDisplay); }

    CMessageBoxRecorder m_boxes;
    std::unique_ptr<TEdit> m_pEdit;
};
