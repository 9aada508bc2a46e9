// CEntryApp: the application object. It shows the entry dialog modally and
// the program ends when the dialog closes.
#pragma once

#include "platform/win32/WinApp.h"

class CEntryApp : public CWinApp {
public:
    CEntryApp();

    BOOL InitInstance() override;
};

extern CEntryApp theApp;
