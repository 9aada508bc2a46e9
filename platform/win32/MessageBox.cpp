// AfxMessageBox, its test hook, and the report of an exception: a file
// error with the framework's text, anything else with a short one.
#include "platform/win32/MessageBox.h"

#include "platform/FileException.h"
#include "platform/WideText.h"
#include "platform/win32/WinApp.h"

#include <exception>
#include <new>

namespace {

AfxMessageBoxHook g_pfnMessageBoxHook = nullptr;
HHOOK g_hQuestionHook = nullptr;

// Names the buttons of the question that is about to show in Croatian,
// whatever language the system's own buttons speak; then lets go.
LRESULT CALLBACK NameQuestionButtons(int nCode, WPARAM wParam, LPARAM lParam)
{
    HHOOK hHook = g_hQuestionHook;
    if (nCode == HCBT_ACTIVATE) {
        HWND hBox = reinterpret_cast<HWND>(wParam);
        ::SetDlgItemTextW(hBox, IDYES, L"&Da");
        ::SetDlgItemTextW(hBox, IDNO, L"&Ne");
        ::UnhookWindowsHookEx(hHook);
        g_hQuestionHook = nullptr;
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

} // namespace

AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook pfnHook)
{
    AfxMessageBoxHook pfnOld = g_pfnMessageBoxHook;
    g_pfnMessageBoxHook = pfnHook;
    return pfnOld;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    return AfxMessageBox(ToWide(lpszText), nType);
}

int AfxMessageBox(const std::wstring& strText, UINT nType)
{
    if (g_pfnMessageBoxHook)
        return g_pfnMessageBoxHook(strText, nType);
    // Owned by the active window of the thread, so it is modal to the dialog.
    HWND hOwner = ::GetActiveWindow();
    if ((nType & MB_ICONMASK) == 0)
        nType |= MB_ICONEXCLAMATION;
    if ((nType & MB_TYPEMASK) == MB_YESNO && !g_hQuestionHook)
        g_hQuestionHook = ::SetWindowsHookExW(WH_CBT, NameQuestionButtons, nullptr, ::GetCurrentThreadId());
    return ::MessageBoxW(hOwner, strText.c_str(), ToWide(AfxGetAppName()).c_str(), nType);
}

void AfxReportCurrentException() noexcept
{
    try {
        try {
            throw;
        } catch (const CFileException& e) {
            AfxMessageBox(e.GetErrorMessage(), MB_ICONEXCLAMATION);
        } catch (const std::bad_alloc&) {
            AfxMessageBox("Out of memory.", MB_ICONEXCLAMATION);
        } catch (const std::exception& e) {
            AfxMessageBox(e.what(), MB_ICONEXCLAMATION);
        } catch (...) {
            AfxMessageBox("An unknown error has occurred.", MB_ICONEXCLAMATION);
        }
    } catch (...) {
        // Nothing may leave the window procedure, not even from the report.
    }
}
