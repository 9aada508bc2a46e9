// The table-driven message maps of window classes. A class declares its map
// with DECLARE_MESSAGE_MAP() and lists its entries between
// BEGIN_MESSAGE_MAP(theClass, baseClass) and END_MESSAGE_MAP(); CWnd looks a
// message up in the class's table, then in its base classes' tables, and
// otherwise hands it to Default(). Each entry holds a captureless lambda that
// unpacks wParam and lParam into the handler's arguments; the comment above
// each macro gives the handler it calls.
#pragma once

#include <windows.h>

class CWnd;

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // the message, or WM_REFLECT_BASE + WM_COMMAND / WM_NOTIFY
    UINT nCode;    // notification code of WM_COMMAND / WM_NOTIFY entries
    UINT nID;      // control id of WM_COMMAND / WM_NOTIFY entries
    LRESULT (*pfn)(CWnd* pWnd, WPARAM wParam, LPARAM lParam); // nullptr ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// A control's own notifications come back to it under this offset.
constexpr UINT WM_REFLECT_BASE = 0xBC00;

// The macros below are laid out by hand.
// clang-format off
#define DECLARE_MESSAGE_MAP()                                \
protected:                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                              \
    {                                                                            \
        using ThisClass = theClass;                                              \
        using TheBaseClass = baseClass;                                          \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                        \
            {0, 0, 0, nullptr}};                                                 \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
        return &messageMap;                                                      \
    }

#define AFX_ENTRY(msg, body)                                                     \
    {msg, 0, 0, [](CWnd* pWnd, WPARAM wParam, LPARAM lParam) -> LRESULT {        \
         auto* p = static_cast<ThisClass*>(pWnd);                                \
         (void)p; (void)wParam; (void)lParam;                                    \
         body}},

// void OnPaint()
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, p->OnPaint(); return 0;)
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE() AFX_ENTRY(WM_SIZE, p->OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
// BOOL OnEraseBkgnd(CDC* pDC)
#define ON_WM_ERASEBKGND() \
    AFX_ENTRY(WM_ERASEBKGND, CDC dc; dc.Attach(HDC(wParam)); BOOL b = p->OnEraseBkgnd(&dc); dc.Detach(); return b;)
// void OnNcPaint()
#define ON_WM_NCPAINT() AFX_ENTRY(WM_NCPAINT, p->OnNcPaint(); return 0;)
// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
#define ON_WM_KEYDOWN() \
    AFX_ENTRY(WM_KEYDOWN, p->OnKeyDown(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
// void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
#define ON_WM_NCCALCSIZE() \
    AFX_ENTRY(WM_NCCALCSIZE, p->OnNcCalcSize(BOOL(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)); return 0;)
// void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
#define ON_WM_VSCROLL()                                                          \
    AFX_ENTRY(WM_VSCROLL,                                                        \
        p->OnVScroll(LOWORD(wParam), HIWORD(wParam),                             \
                     dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(HWND(lParam)))); \
        return 0;)
// void OnActivateApp(BOOL bActive, DWORD dwThreadID)
#define ON_WM_ACTIVATEAPP() AFX_ENTRY(WM_ACTIVATEAPP, p->OnActivateApp(BOOL(wParam), DWORD(lParam)); return 0;)
// LRESULT OnNcHitTest(CPoint point)
#define ON_WM_NCHITTEST() AFX_ENTRY(WM_NCHITTEST, return p->OnNcHitTest(CPoint(lParam));)
// void OnLButtonDown(UINT nFlags, CPoint point)
#define ON_WM_LBUTTONDOWN() AFX_ENTRY(WM_LBUTTONDOWN, p->OnLButtonDown(UINT(wParam), CPoint(lParam)); return 0;)
// void OnRButtonDown(UINT nFlags, CPoint point)
#define ON_WM_RBUTTONDOWN() AFX_ENTRY(WM_RBUTTONDOWN, p->OnRButtonDown(UINT(wParam), CPoint(lParam)); return 0;)
// void OnMouseMove(UINT nFlags, CPoint point)
#define ON_WM_MOUSEMOVE() AFX_ENTRY(WM_MOUSEMOVE, p->OnMouseMove(UINT(wParam), CPoint(lParam)); return 0;)
// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR() \
    AFX_ENTRY(WM_SETCURSOR, return p->OnSetCursor(CWnd::FromHandle(HWND(wParam)), LOWORD(lParam), HIWORD(lParam));)
// void OnShowWindow(BOOL bShow, UINT nStatus)
#define ON_WM_SHOWWINDOW() AFX_ENTRY(WM_SHOWWINDOW, p->OnShowWindow(BOOL(wParam), UINT(lParam)); return 0;)
// void OnNcLButtonDown(UINT nHitTest, CPoint point)
#define ON_WM_NCLBUTTONDOWN() \
    AFX_ENTRY(WM_NCLBUTTONDOWN, p->OnNcLButtonDown(UINT(wParam), CPoint(lParam)); return 0;)
// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, p->OnTimer(UINT_PTR(wParam)); return 0;)
// void OnGetMinMaxInfo(MINMAXINFO* lpMMI)
#define ON_WM_GETMINMAXINFO() \
    AFX_ENTRY(WM_GETMINMAXINFO, p->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;)
// void OnWindowPosChanged(WINDOWPOS* lpwndpos)
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_ENTRY(WM_WINDOWPOSCHANGED, p->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); return 0;)
// void OnDestroy()
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, p->OnDestroy(); return 0;)
// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON() AFX_ENTRY(WM_QUERYDRAGICON, return LRESULT(p->OnQueryDragIcon());)
// LRESULT fn(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(msg, fn) AFX_ENTRY(msg, return p->fn(wParam, lParam);)

// WM_COMMAND from control nID with notification nCode (BN_CLICKED is 0, the
// code of menu and accelerator commands too, so ON_COMMAND matches both).
// void fn()
#define ON_CONTROL(nCode, nID, fn)                                               \
    {WM_COMMAND, UINT(nCode), UINT(nID), [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT { \
         static_cast<ThisClass*>(pWnd)->fn();                                    \
         return 0;                                                               \
     }},
// void fn()
#define ON_COMMAND(nID, fn) ON_CONTROL(0, nID, fn)
// void fn()
#define ON_BN_CLICKED(nID, fn) ON_CONTROL(BN_CLICKED, nID, fn)
// WM_NOTIFY from control nID with notification nCode; fn sets the result.
// void fn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY(nCode, nID, fn)                                                \
    {WM_NOTIFY, UINT(nCode), UINT(nID), [](CWnd* pWnd, WPARAM, LPARAM lParam) -> LRESULT { \
         LRESULT result = 0;                                                     \
         static_cast<ThisClass*>(pWnd)->fn(reinterpret_cast<NMHDR*>(lParam), &result); \
         return result;                                                          \
     }},

// The control's own WM_COMMAND notification, handled by the control's class;
// the parent's map never sees it.
// void fn()
#define ON_CONTROL_REFLECT(nCode, fn)                                            \
    {WM_REFLECT_BASE + WM_COMMAND, UINT(nCode), 0, [](CWnd* pWnd, WPARAM, LPARAM) -> LRESULT { \
         static_cast<ThisClass*>(pWnd)->fn();                                    \
         return 0;                                                               \
     }},
// The same for WM_NOTIFY: fn(NMHDR*, LRESULT*) sets the parent's result.
// void fn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY_REFLECT(nCode, fn)                                             \
    {WM_REFLECT_BASE + WM_NOTIFY, UINT(nCode), 0, [](CWnd* pWnd, WPARAM, LPARAM lParam) -> LRESULT { \
         LRESULT result = 0;                                                     \
         static_cast<ThisClass*>(pWnd)->fn(reinterpret_cast<NMHDR*>(lParam), &result); \
         return result;                                                          \
     }},
// clang-format on
