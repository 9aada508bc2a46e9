// CWinApp: the application object and its name.
#include "platform/win32/WinApp.h"

#include "platform/WideText.h"

namespace {

// Set by the CWinApp constructor and cleared by its destructor; null outside that span.
CWinApp* g_pApp = nullptr;

CString ModuleBaseName()
{
    wchar_t szPath[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    CString strName = FromWide(szPath);
    int nStart = 0;
    for (int i = 0; i < strName.GetLength(); ++i) {
        if (strName[i] == '\\' || strName[i] == '/')
            nStart = i + 1;
    }
    strName = strName.Mid(nStart);
    // The last dot starts the extension: "C:\Apps\my.tool.exe" gives nStart 8, then "my.tool.exe"
    // gives nDot 7, so the result is "my.tool".
    int nDot = -1;
    for (int i = strName.Find('.'); i >= 0; i = strName.Find('.', i + 1))
        nDot = i;
    return nDot >= 0 ? strName.Left(nDot) : strName;
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName)
        m_strAppName = lpszAppName;
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // A later object may have taken the pointer over; it must survive this one's end.
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT, whose wParam becomes the exit code.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ExitInstance();
    return int(msg.wParam);
}

int CWinApp::ExitInstance()
{
    return 0;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
}

CWinApp* AfxGetApp() noexcept
{
    return g_pApp;
}

// The result points into a string held by the application object or by this function, so it is
// good only until that string changes.
LPCTSTR AfxGetAppName() noexcept
{
    static CString strModuleName;
    if (g_pApp && !g_pApp->m_strAppName.IsEmpty())
        return g_pApp->m_strAppName;
    if (strModuleName.IsEmpty())
        strModuleName = ModuleBaseName();
    return strModuleName;
}
