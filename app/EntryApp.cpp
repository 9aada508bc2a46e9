// CEntryApp: start-up of the tool.
#include "app/EntryApp.h"

#include "app/EntryDlg.h"

#include <string>

CEntryApp theApp;

namespace {

// Windows restarts the tool after an update with the command line it
// registered: /folder "<the working folder>" (the quotes may be left out of
// a folder without spaces). Any other command line is none of the tool's.
void EnterRestartFolder()
{
    std::wstring strLine = ::GetCommandLineW();
    size_t nArguments = strLine.empty() || strLine[0] != L'"' ? strLine.find(L' ') : strLine.find(L'"', 1);
    if (nArguments == std::wstring::npos)
        return;
    const std::wstring kFolder = L"/folder ";
    size_t nStart = strLine.find(kFolder, nArguments);
    if (nStart == std::wstring::npos)
        return;
    nStart = strLine.find_first_not_of(L' ', nStart + kFolder.size());
    if (nStart == std::wstring::npos)
        return;
    wchar_t chEnd = L' ';
    if (strLine[nStart] == L'"')
        chEnd = strLine[nStart++];
    size_t nEnd = strLine.find(chEnd, nStart);
    ::SetCurrentDirectoryW(strLine.substr(nStart, nEnd == std::wstring::npos ? nEnd : nEnd - nStart).c_str());
}

} // namespace

CEntryApp::CEntryApp() = default;

BOOL CEntryApp::InitInstance()
{
    CWinApp::InitInstance();
    EnterRestartFolder();
    SetRegistryKey("Local AppWizard-Generated Applications");

    CEntryDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog object ends with this scope (its play log closes with it).
    m_pMainWnd = nullptr;
    return FALSE;
}
