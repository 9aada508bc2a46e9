// CWinApp: the application object. The program defines exactly one global
// object of a class derived from CWinApp; the program entry (WinMain) finds
// it and runs its InitInstance. An InitInstance that runs a modal dialog
// returns FALSE, and the program ends when the dialog has closed. The
// thread is in a COM apartment of its own (single-threaded) from before
// InitInstance until the program ends.
#pragma once

#include "platform/String.h"

#include <windows.h>

class CWnd;

class CWinApp {
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    // The message loop of a program whose InitInstance returned TRUE.
    virtual int Run();
    virtual int ExitInstance();

    // Names the registry key under which profile settings would be kept;
    // nothing is read or written there.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // The help command; the program has no help file, so it does nothing.
    void OnHelp() {}

    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CString m_strAppName;
    CString m_strRegistryKey;
    CWnd* m_pMainWnd = nullptr;
};

// The application object, or nullptr when the program has none (tests).
CWinApp* AfxGetApp() noexcept;
// The application's name: the executable's name without its extension
// unless the application set another. Captions the framework's message boxes.
LPCTSTR AfxGetAppName() noexcept;
