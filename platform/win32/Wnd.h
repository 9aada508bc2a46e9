// CWnd: a C++ object bound to a window. A window we create gets its object
// at WM_NCCREATE (the object travels in the creation parameter); an existing
// control gets one when it is subclassed (DDX_Control). From then on every
// message goes through the class's message map, reflection of the control's
// own notifications, and otherwise Default(), the window procedure that was
// there before. Whatever a handler throws stops at the window procedure: a
// CFileException shows the framework's message box and the window goes on.
// Every window bound here is a Unicode window: texts cross into Windows
// through the W functions, converted from and to code page 1250 by WideText,
// so the system's ANSI code page never touches them.
#pragma once

#include "platform/String.h"
#include "platform/WideText.h"
#include "platform/win32/DC.h"
#include "platform/win32/MessageMap.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Rect.h"

class CScrollBar;

class CWnd {
public:
    CWnd() noexcept = default;
    explicit CWnd(HWND hWnd) noexcept : m_hWnd(hWnd) {}
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys the window if this object still owns one.
    virtual ~CWnd();

    HWND m_hWnd = nullptr;

    // The window to insert after in SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    operator HWND() const noexcept { return m_hWnd; }

    // The object bound to hWnd, or a wrapper kept for the thread's lifetime
    // for a window that has none; nullptr for a null handle.
    static CWnd* FromHandle(HWND hWnd);
    // The object bound to hWnd, or nullptr.
    static CWnd* FromHandlePermanent(HWND hWnd) noexcept;

    // Binds the object without taking the window's messages.
    BOOL Attach(HWND hWnd);
    HWND Detach() noexcept;
    // Binds the object and routes the window's messages through it; the old
    // window procedure becomes Default().
    BOOL SubclassWindow(HWND hWnd);

    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID);
    virtual BOOL DestroyWindow();

    // Routes a message before the dialog manager sees it; TRUE when handled.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The previous window procedure for the message this window is handling;
    // 0 outside its handlers.
    LRESULT Default();

    // The text in code page 1250; a character the code page cannot hold is
    // '?' (GetWindowTextWide has it as it is).
    void GetWindowText(CString& rString) const;
    std::wstring GetWindowTextWide() const;
    // In UTF-16 units, which are the characters of the code page 1250 text.
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetWindowText(LPCTSTR lpszString) { ::SetWindowTextW(m_hWnd, ToWide(lpszString).c_str()); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
    {
        return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
    }
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
    }
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE)
    {
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
    }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ScreenToClient(LPRECT lpRect) const
    {
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
    }
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const
    {
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
    }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
    CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    DWORD GetStyle() const { return DWORD(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return DWORD(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr)
    {
        return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
    }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

protected:
    // The message map of this class (DECLARE_MESSAGE_MAP overrides it).
    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

    // Handlers whose default derived classes call explicitly.
    void OnPaint() { Default(); }
    void OnDestroy() { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }

    // The whole handling of one message: the map, else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Looks the message up in the maps (with reflection of WM_COMMAND and
    // WM_NOTIFY to the child that sent them); true when a handler ran.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The previous window procedure with explicit arguments.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // The window procedure of every window bound to a CWnd.
    static LRESULT CALLBACK StdWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Runs one message through pWnd with the exception boundary.
    static LRESULT DispatchSafely(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend LPCTSTR AfxRegisterWndClass(UINT, HCURSOR, HBRUSH, HICON);

    // A notification from a direct child, offered to the child's own map.
    static bool ReflectToChild(HWND hParent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    const AFX_MSGMAP_ENTRY* FindEntry(UINT nMessage, UINT nCode, UINT nID) const;
    void BindHandle(HWND hWnd);

    WNDPROC m_pfnSuper = nullptr;
    // The message this window's handler is running for, handed over by
    // DispatchSafely, for Default().
    const MSG* m_pCurrentMsg = nullptr;
};

// Registers (once) a window class with StdWndProc and returns its generated
// name, which stays valid until the next call on this thread.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);

// Dispatches every pending WM_PAINT message of the thread and nothing else.
void PumpPaintMessages();
