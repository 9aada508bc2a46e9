// CEntryApp: start-up of the tool.
#include "app/EntryApp.h"

#include "app/EntryDlg.h"

CEntryApp theApp;

CEntryApp::CEntryApp() = default;

BOOL CEntryApp::InitInstance()
{
    CWinApp::InitInstance();
    SetRegistryKey("Local AppWizard-Generated Applications");

    CEntryDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog object ends with this scope (its play log closes with it).
    m_pMainWnd = nullptr;
    return FALSE;
}
