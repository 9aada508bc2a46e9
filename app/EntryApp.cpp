// CEntryApp: start-up of the tool.
#include "app/EntryApp.h"

#include "app/EntryDlg.h"
#include "app/OperatorTexts.h"
#include "platform/File.h"
#include "platform/OsError.h"
#include "platform/RetryUntil.h"
#include "platform/WideText.h"
#include "platform/win32/MessageBox.h"

#include <string>

CEntryApp theApp;

namespace {

// How long a restart waits for its folder: a network share may connect only
// seconds after the logon that started the tool again.
constexpr std::chrono::milliseconds kFolderWait{10000};
constexpr std::chrono::milliseconds kFolderRetry{250};

// Windows restarts the tool after an update with the command line it
// registered: /folder "<the working folder>" (the quotes may be left out of
// a folder without spaces). Any other command line is none of the tool's.
// The folder given, or empty.
std::wstring RestartFolder()
{
    std::wstring strLine = ::GetCommandLineW();
    size_t nArguments = strLine.empty() || strLine[0] != L'"' ? strLine.find(L' ') : strLine.find(L'"', 1);
    if (nArguments == std::wstring::npos)
        return std::wstring();
    const std::wstring kFolder = L"/folder ";
    size_t nStart = strLine.find(kFolder, nArguments);
    if (nStart == std::wstring::npos)
        return std::wstring();
    nStart = strLine.find_first_not_of(L' ', nStart + kFolder.size());
    if (nStart == std::wstring::npos)
        return std::wstring();
    wchar_t chEnd = L' ';
    if (strLine[nStart] == L'"')
        chEnd = strLine[nStart++];
    size_t nEnd = strLine.find(chEnd, nStart);
    return strLine.substr(nStart, nEnd == std::wstring::npos ? nEnd : nEnd - nStart);
}

// Enters the folder of a restart, waiting for it a while, then as long as
// the operator asks to try again. FALSE when the operator gave up: the tool
// never starts in another folder, where it would begin lists and a play
// log of their own.
bool EnterRestartFolder()
{
    std::wstring strFolder = RestartFolder();
    if (strFolder.empty())
        return true;
    for (std::chrono::milliseconds wait = kFolderWait;; wait = std::chrono::milliseconds(0)) {
        DWORD dwError = 0;
        if (RetryUntil(wait, kFolderRetry, [&] {
                if (::SetCurrentDirectoryW(strFolder.c_str()))
                    return Attempt::done;
                dwError = ::GetLastError();
                return Attempt::tryAgain;
            }) == Attempt::done)
            return true;
        std::wstring strText =
            kFolderNotOpened + CFile::GetFullPath(strFolder) + L"\n" + ToWide(OsErrorText(LONG(dwError)));
        if (AfxMessageBox(strText, MB_RETRYCANCEL | MB_ICONEXCLAMATION) != IDRETRY)
            return false;
    }
}

} // namespace

CEntryApp::CEntryApp() = default;

BOOL CEntryApp::InitInstance()
{
    CWinApp::InitInstance();
    if (!EnterRestartFolder())
        return FALSE;
    SetRegistryKey("Local AppWizard-Generated Applications");

    CEntryDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog object ends with this scope (its play log closes with it).
    m_pMainWnd = nullptr;
    return FALSE;
}
