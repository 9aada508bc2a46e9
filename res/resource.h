// Resource ids of entry.exe, shared by entry.rc and the dialog code.
#pragma once

#define IDD_ENTRY_DIALOG 102
#define IDR_MAINFRAME 128

#define IDC_TITLE_EDIT 1000
#define IDC_PERFORMER_EDIT 1002
#define IDC_ENTER_BUTTON 1005
#define IDC_HISTORY_LIST 1006

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
