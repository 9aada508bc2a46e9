// CWnd: binding of objects to windows, the message map dispatch with
// reflection, and the exception boundary of every window procedure.
#include "platform/win32/Wnd.h"

#include <cstdio>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// The window property that holds the bound object.
const wchar_t kObjectProp[] = L"platform.CWnd";

// Wrappers for windows without an object (the desktop, a dialog's plain
// controls); they only hold the handle and never destroy anything.
thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> t_temporaryMap;

} // namespace

// These hold the special insert-after values of SetWindowPos, not real windows, and no object is
// bound to them.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// Destroys the window only if this object is bound to it, so a temporary wrapper leaves its window
// alone. The derived parts are already gone here, so their message maps no longer take part; a
// class that must handle WM_DESTROY itself has to call DestroyWindow earlier.
CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) noexcept
{
    return hWnd ? static_cast<CWnd*>(::GetPropW(hWnd, kObjectProp)) : nullptr;
}

// Prefers the bound object, else makes or reuses this thread's wrapper for the handle. The map
// owns the wrapper, so the caller must not delete it.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    auto& pTemp = t_temporaryMap[hWnd];
    if (!pTemp)
        pTemp = std::make_unique<CWnd>(hWnd);
    return pTemp.get();
}

// Links both ways: the object knows its handle, and the window property leads StdWndProc back to
// the object. Checks nothing; Attach does that for its callers.
void CWnd::BindHandle(HWND hWnd)
{
    m_hWnd = hWnd;
    ::SetPropW(hWnd, kObjectProp, this);
}

// Keeps the pairing one to one: refuses a null handle, an object that already has a window and a
// window that already has an object.
BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    BindHandle(hWnd);
    return TRUE;
}

HWND CWnd::Detach() noexcept
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        // Put the old procedure back only while ours is still the outermost; if another subclass
        // was installed later, this would cut it out of the chain.
        if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == StdWndProc)
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        ::RemovePropW(hWnd, kObjectProp);
    }
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hWnd;
}

// Attach comes first because StdWndProc finds the object through the property it sets. Messages
// without a handler then go on to m_pfnSuper through DefWindowProc.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Set through the W function, the control becomes a Unicode window: its
    // texts and typed characters reach us in UTF-16, whatever the system's
    // ANSI code page.
    m_pfnSuper =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StdWndProc)));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu)
{
    // A class registered by AfxRegisterWndClass binds us at WM_NCCREATE; a
    // system class (a scroll bar) is subclassed once it exists.
    std::wstring strClass = ToWide(lpszClassName);
    std::wstring strName = ToWide(lpszWindowName);
    HWND hWnd = ::CreateWindowExW(dwExStyle, strClass.c_str(), lpszWindowName ? strName.c_str() : nullptr, dwStyle, x,
                                  y, nWidth, nHeight, hWndParent, nIDorHMenu, ::GetModuleHandleW(nullptr), this);
    if (!hWnd)
        return FALSE;
    // Equal handles mean StdWndProc bound us during creation through the "this" passed above.
    // Otherwise the object sees messages only from here on, not those sent while the control was
    // being created.
    if (m_hWnd != hWnd)
        SubclassWindow(hWnd);
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID)
{
    // RECT edges become a size: {10, 20, 110, 50} gives position 10, 20 and size 100 by 30. For a
    // child window the menu argument carries the control id.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(UINT_PTR(nID)));
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // WM_NCDESTROY unbinds a bound object; a plain wrapper lets go here.
    HWND hWnd = m_hWnd;
    BOOL bResult = ::DestroyWindow(hWnd);
    // After success the property is gone, so the handle is cleared. If the call failed on a bound
    // window, the binding still stands and the handle is kept.
    if (FromHandlePermanent(hWnd) != this)
        m_hWnd = nullptr;
    return bResult;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Passes on the message being handled with its original parameters, so changes a handler made to
// its own argument copies have no effect here.
LRESULT CWnd::Default()
{
    if (!m_pCurrentMsg) // not inside one of this window's handlers
        return 0;
    return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = FromWide(GetWindowTextWide());
}

std::wstring CWnd::GetWindowTextWide() const
{
    // One extra place for the terminator: a text of 5 characters gets a buffer of 6 and is cut
    // back to the 5 read. The reported length may exceed the real one, so the count read decides;
    // 0 gives an empty string.
    std::wstring strText(size_t(::GetWindowTextLengthW(m_hWnd)) + 1, L'\0');
    int nRead = ::GetWindowTextW(m_hWnd, strText.data(), int(strText.size()));
    strText.resize(size_t(nRead > 0 ? nRead : 0));
    return strText;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    // The root of every map chain: no entries, and a null base function that ends the walk in
    // FindEntry.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

// Searches from the most derived class to the base and returns the first match, so a derived entry
// overrides a base one. A null pfn, not a zero message, ends each table.
const AFX_MSGMAP_ENTRY* CWnd::FindEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn; ++pEntry) {
            if (pEntry->nMessage == nMessage && pEntry->nCode == nCode && pEntry->nID == nID)
                return pEntry;
        }
    }
    return nullptr;
}

// Offers a notification to the control that sent it before the parent's map is tried. Returns
// false, leaving *pResult alone, when there is no sending control (a menu command has lParam 0),
// no bound object or no matching entry.
bool CWnd::ReflectToChild(HWND hParent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    HWND hChild = nullptr;
    UINT nCode = 0;
    if (message == WM_COMMAND) {
        hChild = reinterpret_cast<HWND>(lParam);
        nCode = HIWORD(wParam);
    } else if (lParam) {
        auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        hChild = pHdr->hwndFrom;
        nCode = pHdr->code;
    }
    // Only a direct child qualifies, so a notification passed up through another window is not
    // reflected a second time.
    if (!hChild || ::GetAncestor(hChild, GA_PARENT) != hParent)
        return false;
    CWnd* pChild = FromHandlePermanent(hChild);
    if (!pChild)
        return false;
    // Reflected entries carry id 0, as the control's class does not know its id. WM_COMMAND
    // (0x0111) is looked up as 0xBD11.
    const AFX_MSGMAP_ENTRY* pEntry = pChild->FindEntry(WM_REFLECT_BASE + message, nCode, 0);
    if (!pEntry)
        return false;
    *pResult = pEntry->pfn(pChild, wParam, lParam);
    return true;
}

// Returns true once a handler has run, which keeps WindowProc from calling the default procedure
// as well; a handler that wants it calls Default().
bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        if (ReflectToChild(m_hWnd, message, wParam, lParam, pResult))
            return true;
        if (message == WM_COMMAND) {
            // The low word is the id and the high word the code: wParam 0x00000065 looks up code
            // 0, id 101.
            pEntry = FindEntry(WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
        } else if (lParam) {
            auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            pEntry = FindEntry(WM_NOTIFY, pHdr->code, UINT(pHdr->idFrom));
        }
    } else {
        // Plain message entries are stored with code and id 0.
        pEntry = FindEntry(message, 0, 0);
    }
    if (!pEntry)
        return false;
    *pResult = pEntry->pfn(this, wParam, lParam);
    return true;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DispatchSafely(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may send this window another message before it calls
    // Default(): that message's handling puts this one back when it ends.
    const MSG msg{hWnd, message, wParam, lParam, 0, {0, 0}};
    // msg lives in this stack frame, so the pointer must be put back before returning. The object
    // must also outlive its handlers, since it is used again after WindowProc.
    const MSG* pPrevious = std::exchange(pWnd->m_pCurrentMsg, &msg);
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // The exception ends here, as it must not unwind through the system's frames; the message
        // then yields 0.
        AfxReportCurrentException();
    }
    pWnd->m_pCurrentMsg = pPrevious;
    // The window is gone after its last message: let go of it.
    if (message == WM_NCDESTROY && pWnd->m_hWnd == hWnd)
        pWnd->Detach();
    return lResult;
}

LRESULT CALLBACK CWnd::StdWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = FromHandlePermanent(hWnd);
    // Messages can arrive before WM_NCCREATE, WM_GETMINMAXINFO for one; with no object bound yet
    // they take the default path below.
    if (!pWnd && message == WM_NCCREATE) {
        auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // Matches the CWnd pointer that CreateEx passed as its last argument; the cast from void*
        // relies on that exact type.
        pWnd = static_cast<CWnd*>(pCreate->lpCreateParams);
        if (pWnd)
            pWnd->BindHandle(hWnd);
    }
    if (!pWnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    return DispatchSafely(pWnd, hWnd, message, wParam, lParam);
}

// Builds the class name from all the arguments, so equal arguments share one class and different
// ones never collide. The result lies in a per-thread buffer that the next call on the thread
// overwrites, so use or copy it before then.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    thread_local char szName[96];
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    std::snprintf(szName, sizeof szName, "Afx:%p:%x:%p:%p:%p", static_cast<void*>(hInstance), nClassStyle,
                  static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::wstring strName = ToWide(szName);
    WNDCLASSW wc{};
    // Registering an existing name would fail, so a class found under it is reused.
    if (!::GetClassInfoW(hInstance, strName.c_str(), &wc)) {
        wc.style = nClassStyle;
        wc.lpfnWndProc = CWnd::StdWndProc;
        wc.hInstance = hInstance;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = strName.c_str();
        ::RegisterClassW(&wc);
    }
    return szName;
}

// Lets windows repaint during long work while queued input and timers wait. WM_PAINT keeps coming
// until the window's update region is validated, so a paint handler that skips BeginPaint or
// Default() would keep this loop running.
void PumpPaintMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}
