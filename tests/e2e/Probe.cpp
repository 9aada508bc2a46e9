// e2e_probe.exe: looks into a running entry.exe from outside, the way the
// end-to-end scripts need it, and prints what it finds, one fact a line:
//   title: <text>          performer: <text>
//   focus: title|performer|button|history|other|none
//   selection: <start> <end>        (of the focused control)
//   dropdown: shown|hidden
//   menu: shown|hidden              (a menu of the tool, the system menu say)
//   active: yes|no                  (a window of the tool is the one that
//                                    gets the keys typed on the desktop)
//   row: <time>|<title>|<performer> (the history, row 0 first)
//   button: <x> <y>                 (screen point in the middle of the button)
//   enter: <text>                   (the default button's text)
//   selected: <row>                 (the history's selected row, or -1)
//   messagebox: <text>              (a message box of the tool, if one shows;
//                                    its line breaks written as " | ")
//   answers: <button>|<button>...   (its buttons, the one Enter presses with a *)
// Texts are bytes of code page 1250, whatever the system's code page; a
// character that code page cannot hold is written <U+XXXX>.
// "e2e_probe.exe at X Y [...]" looks at the copy of the tool whose window
// holds that screen point, where two copies run.
// "e2e_probe.exe dismiss [retry|cancel|yes|no]" presses OK (or Retry, Cancel, Yes, No) in
// the tool's message box; that and the messagebox line work for a box the
// tool shows before its dialog too (a folder that cannot be entered).
// "e2e_probe.exe access" prints what a screen reader finds, asked from
// outside through Active Accessibility and the controls' own messages:
//   focused: <role> "<name>"        (the focused control's object)
//   label: <title|performer> "<text>" (the static text just before a box
//                                    in tab order, which names it)
//   headings: <heading>|<heading>|... (the history's column headers)
//   list: "<name>" <rows> <shown|hidden> (each dropdown's object)
//   offer: "<name>" <states>        (its highlighted row: selected,
//                                    focused, offscreen)
// "e2e_probe.exe listen" prints "listening", then, until the tool ends, each
// event of the tool's client objects that a screen reader speaks by, with
// the object it names:
//   event: <show|hide|reorder|focus|selection|value> <role> "<name>"
// (roles: list, list item, text, button, other ones by number).
// "e2e_probe.exe offers" prints each row of the dropdown that shows, as a
// screen reader reads it, one "offer: <name>" a row.
// "e2e_probe.exe close" sends the tool WM_CLOSE, as another program may;
// "e2e_probe.exe sysclose" the taskbar's Close (WM_SYSCOMMAND SC_CLOSE);
// "e2e_probe.exe endsession [cancelled]" what the Restart Manager sends to
// close a program (an installer updating it): WM_QUERYENDSESSION, then
// WM_ENDSESSION, both with ENDSESSION_CLOSEAPP, the second with wParam FALSE
// when the session goes on after all.
// "e2e_probe.exe scaling" prints the sizes that follow the display's DPI:
//   dpi: <the system's DPI>         vscroll: <the system's scroll bar width>
//   dialog: <width> <height>        columns: <widths of the history's columns>
//   dropdown: <width> <height> <width of its scroll bar> (while one shows)
// Without a running tool, with texts taken as given, whatever the system's
// code page:
// "e2e_probe.exe record STAMP [TITLE PERFORMER]" prints the line of an entry
// record (the closing record without texts), as the tool writes it.
// "e2e_probe.exe clipboard TEXT" puts the text on the clipboard; \r, \n
// and \\ in it stand for CR, LF and a backslash.
// The history rows live in the tool's memory, so they are read through a
// buffer placed in that process (LVM_GETITEMTEXT does not cross processes).
#include "records/PlayLogFormat.h"
#include "res/resource.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int kDropdownId = 1000;

struct Windows {
    bool bAtPoint = false; // only a dialog holding ptAt counts
    POINT ptAt = {};
    HWND hDialog = nullptr;
    DWORD dwProcess = 0;
    std::vector<HWND> others; // further top-level windows of the tool
};

std::string ClassOf(HWND hWnd)
{
    char sz[64] = {};
    GetClassNameA(hWnd, sz, sizeof sz);
    return sz;
}

// A UTF-16 text as code page 1250 bytes, without a look-alike for what that
// code page cannot hold.
std::string Narrow(const wchar_t* pszText)
{
    std::string text;
    for (const wchar_t* p = pszText; *p; ++p) {
        char sz[16] = {};
        BOOL bUnwritable = FALSE;
        int n = WideCharToMultiByte(1250, WC_NO_BEST_FIT_CHARS, p, 1, sz, sizeof sz, nullptr, &bUnwritable);
        if (n != 1 || bUnwritable)
            n = std::snprintf(sz, sizeof sz, "<U+%04X>", unsigned(*p));
        text.append(sz, size_t(n));
    }
    return text;
}

std::string TextOf(HWND hWnd)
{
    wchar_t sz[4096] = {};
    SendMessageW(hWnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(sz));
    return Narrow(sz);
}

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    auto& w = *reinterpret_cast<Windows*>(lParam);
    std::string text = TextOf(hWnd);
    RECT rc = {};
    GetWindowRect(hWnd, &rc);
    if (w.bAtPoint && !PtInRect(&rc, w.ptAt))
        return TRUE;
    if (ClassOf(hWnd) == "#32770" && text.size() >= 12 && text.compare(text.size() - 12, 12, "unos pjesama") == 0) {
        w.hDialog = hWnd;
        GetWindowThreadProcessId(hWnd, &w.dwProcess);
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindOthers(HWND hWnd, LPARAM lParam)
{
    auto& w = *reinterpret_cast<Windows*>(lParam);
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    if (dwProcess == w.dwProcess && hWnd != w.hDialog)
        w.others.push_back(hWnd);
    return TRUE;
}

// A message box that the tool shows before its dialog: a dialog window of a
// process whose program is entry.exe.
BOOL CALLBACK FindLoneMessageBox(HWND hWnd, LPARAM lParam)
{
    auto& w = *reinterpret_cast<Windows*>(lParam);
    if (ClassOf(hWnd) != "#32770" || !IsWindowVisible(hWnd))
        return TRUE;
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwProcess);
    wchar_t szImage[MAX_PATH] = {};
    DWORD nLength = MAX_PATH;
    bool bTool = hProcess && QueryFullProcessImageNameW(hProcess, 0, szImage, &nLength) && nLength >= 10 &&
                 _wcsicmp(szImage + nLength - 10, L"\\entry.exe") == 0;
    if (hProcess)
        CloseHandle(hProcess);
    if (!bTool)
        return TRUE;
    w.dwProcess = dwProcess;
    w.others.push_back(hWnd);
    return FALSE;
}

HWND FindMessageBox(const Windows& w)
{
    for (HWND h : w.others)
        if (ClassOf(h) == "#32770" && IsWindowVisible(h))
            return h;
    return nullptr;
}

bool MenuShown(const Windows& w)
{
    for (HWND h : w.others)
        if (ClassOf(h) == "#32768" && IsWindowVisible(h))
            return true;
    return false;
}

std::string MessageBoxText(HWND hBox)
{
    std::string text;
    for (HWND h = GetWindow(hBox, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (ClassOf(h) == "Static")
            text += TextOf(h);
    std::string oneLine;
    for (char ch : text) {
        if (ch == '\n')
            oneLine += " | ";
        else if (ch != '\r')
            oneLine += ch;
    }
    return oneLine;
}

// Text of one list-view cell, read through memory in the tool's process.
std::string CellText(HANDLE hProcess, HWND hList, int nRow, int nSub)
{
    constexpr SIZE_T kText = 1024;
    char* pRemote = static_cast<char*>(
        VirtualAllocEx(hProcess, nullptr, sizeof(LVITEMW) + kText * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    if (!pRemote)
        return "<no memory>";
    LVITEMW item = {};
    item.iSubItem = nSub;
    item.pszText = reinterpret_cast<wchar_t*>(pRemote + sizeof(LVITEMW));
    item.cchTextMax = kText;
    WriteProcessMemory(hProcess, pRemote, &item, sizeof item, nullptr);
    SendMessageW(hList, LVM_GETITEMTEXTW, nRow, reinterpret_cast<LPARAM>(pRemote));
    wchar_t sz[kText] = {};
    ReadProcessMemory(hProcess, pRemote + sizeof(LVITEMW), sz, (kText - 1) * sizeof(wchar_t), nullptr);
    VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
    return Narrow(sz);
}

HWND ShownDropdown(const Windows& w)
{
    for (HWND h : w.others)
        if (ClassOf(h) != "#32770" && GetDlgCtrlID(h) == kDropdownId && IsWindowVisible(h))
            return h;
    return nullptr;
}

const char* FocusName(HWND hDialog, HWND hFocus)
{
    if (!hFocus)
        return "none";
    switch (GetParent(hFocus) == hDialog ? GetDlgCtrlID(hFocus) : 0) {
    case IDC_TITLE_EDIT: return "title";
    case IDC_PERFORMER_EDIT: return "performer";
    case IDC_ENTER_BUTTON: return "button";
    case IDC_HISTORY_LIST: return "history";
    default: return "other";
    }
}

int PrintState(const Windows& w)
{
    std::printf("title: %s\n", TextOf(GetDlgItem(w.hDialog, IDC_TITLE_EDIT)).c_str());
    std::printf("performer: %s\n", TextOf(GetDlgItem(w.hDialog, IDC_PERFORMER_EDIT)).c_str());

    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(w.hDialog, nullptr), &gui);
    std::printf("focus: %s\n", FocusName(w.hDialog, gui.hwndFocus));
    if (gui.hwndFocus && ClassOf(gui.hwndFocus) == "Edit") {
        DWORD dwSel = static_cast<DWORD>(SendMessageW(gui.hwndFocus, EM_GETSEL, 0, 0));
        std::printf("selection: %u %u\n", LOWORD(dwSel), HIWORD(dwSel));
    }

    std::printf("dropdown: %s\n", ShownDropdown(w) ? "shown" : "hidden");
    std::printf("menu: %s\n", MenuShown(w) ? "shown" : "hidden");
    DWORD dwForeground = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &dwForeground);
    std::printf("active: %s\n", dwForeground == w.dwProcess ? "yes" : "no");

    RECT rcButton = {};
    GetWindowRect(GetDlgItem(w.hDialog, IDC_ENTER_BUTTON), &rcButton);
    std::printf("button: %ld %ld\n", (rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2);
    std::printf("enter: %s\n", TextOf(GetDlgItem(w.hDialog, IDC_ENTER_BUTTON)).c_str());

    HWND hList = GetDlgItem(w.hDialog, IDC_HISTORY_LIST);
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, w.dwProcess);
    int nRows = static_cast<int>(SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0));
    std::printf("selected: %d\n", int(SendMessageW(hList, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)));
    for (int r = 0; hProcess && r < nRows; ++r)
        std::printf("row: %s|%s|%s\n", CellText(hProcess, hList, r, 0).c_str(), CellText(hProcess, hList, r, 1).c_str(),
                    CellText(hProcess, hList, r, 2).c_str());
    if (hProcess)
        CloseHandle(hProcess);

    if (HWND hBox = FindMessageBox(w)) {
        std::printf("messagebox: %s\n", MessageBoxText(hBox).c_str());
        // Enter presses the button that has the focus: the default one
        // while none other was chosen.
        GUITHREADINFO boxGui = {};
        boxGui.cbSize = sizeof boxGui;
        GetGUIThreadInfo(GetWindowThreadProcessId(hBox, nullptr), &boxGui);
        std::string answers;
        for (HWND h = GetWindow(hBox, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
            if (ClassOf(h) == "Button") {
                if (!answers.empty())
                    answers += '|';
                answers += TextOf(h);
                if (h == boxGui.hwndFocus)
                    answers += '*';
            }
        std::printf("answers: %s\n", answers.c_str());
    }
    return 0;
}

int Width(HWND hWnd)
{
    RECT rc = {};
    GetWindowRect(hWnd, &rc);
    return int(rc.right - rc.left);
}

int Height(HWND hWnd)
{
    RECT rc = {};
    GetWindowRect(hWnd, &rc);
    return int(rc.bottom - rc.top);
}

int PrintScaling(const Windows& w)
{
    // The probe's own: Wine answers GetDpiForWindow about another process's
    // window with no certain value, and every program started since the
    // setting has the same.
    HDC hScreen = GetDC(nullptr);
    std::printf("dpi: %d\n", GetDeviceCaps(hScreen, LOGPIXELSY));
    ReleaseDC(nullptr, hScreen);
    std::printf("vscroll: %d\n", GetSystemMetrics(SM_CXVSCROLL));
    std::printf("dialog: %d %d\n", Width(w.hDialog), Height(w.hDialog));
    HWND hList = GetDlgItem(w.hDialog, IDC_HISTORY_LIST);
    std::printf("columns:");
    for (int i = 0; i < 3; ++i)
        std::printf(" %d", int(SendMessageW(hList, LVM_GETCOLUMNWIDTH, i, 0)));
    std::printf("\n");
    if (HWND hDropdown = ShownDropdown(w)) {
        HWND hBar = GetWindow(hDropdown, GW_CHILD);
        std::printf("dropdown: %d %d %d\n", Width(hDropdown), Height(hDropdown),
                    hBar && IsWindowVisible(hBar) ? Width(hBar) : 0);
    }
    return 0;
}

// The command line's arguments as the system's UTF-16 has them, not in the
// system's code page, which may lack the letters of code page 1250.
std::vector<std::wstring> WideArguments()
{
    int nArgs = 0;
    LPWSTR* ppszArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    std::vector<std::wstring> args(ppszArgs, ppszArgs + (ppszArgs ? nArgs : 0));
    LocalFree(ppszArgs);
    return args;
}

int PrintRecord(const std::vector<std::wstring>& args)
{
    auto text = [&](size_t i) { return CString(Narrow(args[i].c_str())); };
    CString strLine;
    if (args.size() == 3)
        strLine = FormatClosingRecord(text(2));
    else if (args.size() == 5)
        strLine = FormatEntryRecord(text(2), text(3), text(4));
    else
        return 2;
    std::printf("%s\n", strLine.GetString());
    return 0;
}

int PutOnClipboard(const std::wstring& escaped)
{
    std::wstring text;
    for (size_t i = 0; i < escaped.size(); ++i) {
        wchar_t ch = escaped[i];
        if (ch == L'\\' && i + 1 < escaped.size() && std::wcschr(L"rn\\", escaped[i + 1])) {
            ch = escaped[++i];
            ch = ch == L'r' ? L'\r' : ch == L'n' ? L'\n' : L'\\';
        }
        text += ch;
    }
    size_t nBytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (!hText)
        return 1;
    std::memcpy(GlobalLock(hText), text.c_str(), nBytes);
    GlobalUnlock(hText);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(hText);
        return 1;
    }
    EmptyClipboard();
    bool bSet = SetClipboardData(CF_UNICODETEXT, hText) != nullptr;
    CloseClipboard();
    if (!bSet)
        GlobalFree(hText);
    return bSet ? 0 : 1;
}

// Heading of a list-view column, read through memory in the tool's process.
std::string ColumnHeading(HANDLE hProcess, HWND hList, int nColumn)
{
    constexpr SIZE_T kText = 256;
    char* pRemote = static_cast<char*>(
        VirtualAllocEx(hProcess, nullptr, sizeof(LVCOLUMNW) + kText * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    if (!pRemote)
        return "<no memory>";
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = reinterpret_cast<wchar_t*>(pRemote + sizeof(LVCOLUMNW));
    column.cchTextMax = kText;
    WriteProcessMemory(hProcess, pRemote, &column, sizeof column, nullptr);
    wchar_t sz[kText] = {};
    if (SendMessageW(hList, LVM_GETCOLUMNW, nColumn, reinterpret_cast<LPARAM>(pRemote)))
        ReadProcessMemory(hProcess, pRemote + sizeof(LVCOLUMNW), sz, (kText - 1) * sizeof(wchar_t), nullptr);
    VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
    return Narrow(sz);
}

VARIANT Child(LONG nId)
{
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = nId;
    return var;
}

std::string NameOf(IAccessible* pAcc, LONG nChild)
{
    BSTR bstr = nullptr;
    std::string text = SUCCEEDED(pAcc->get_accName(Child(nChild), &bstr)) && bstr ? Narrow(bstr) : "";
    SysFreeString(bstr);
    return text;
}

LONG NumberOf(HRESULT hr, const VARIANT& var)
{
    return SUCCEEDED(hr) && var.vt == VT_I4 ? var.lVal : -1;
}

// A role in words that do not depend on the system's language.
std::string RoleName(LONG nRole)
{
    switch (nRole) {
    case ROLE_SYSTEM_LIST: return "list";
    case ROLE_SYSTEM_LISTITEM: return "list item";
    case ROLE_SYSTEM_TEXT: return "text";
    case ROLE_SYSTEM_PUSHBUTTON: return "button";
    default: return std::to_string(nRole);
    }
}

IAccessible* ObjectOf(HWND hWnd)
{
    IAccessible* pAcc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hWnd, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&pAcc))))
        return nullptr;
    return pAcc;
}

void PrintLabel(HWND hDialog, const char* pszBox, int nId)
{
    HWND hLabel = GetWindow(GetDlgItem(hDialog, nId), GW_HWNDPREV);
    std::printf("label: %s \"%s\"\n", pszBox, hLabel && ClassOf(hLabel) == "Static" ? TextOf(hLabel).c_str() : "");
}

void PrintDropdown(HWND hDropdown)
{
    IAccessible* pAcc = ObjectOf(hDropdown);
    if (!pAcc) {
        std::printf("list: <no object>\n");
        return;
    }
    LONG nRows = -1;
    pAcc->get_accChildCount(&nRows);
    std::printf("list: \"%s\" %ld %s\n", NameOf(pAcc, CHILDID_SELF).c_str(), long(nRows),
                IsWindowVisible(hDropdown) ? "shown" : "hidden");
    VARIANT var;
    LONG nFocus = NumberOf(pAcc->get_accFocus(&var), var);
    if (nFocus > 0) {
        LONG nState = NumberOf(pAcc->get_accState(Child(nFocus), &var), var);
        std::printf("offer: \"%s\"%s%s%s\n", NameOf(pAcc, nFocus).c_str(),
                    nState & STATE_SYSTEM_SELECTED ? " selected" : "", nState & STATE_SYSTEM_FOCUSED ? " focused" : "",
                    nState & STATE_SYSTEM_OFFSCREEN ? " offscreen" : "");
    }
    pAcc->Release();
}

// The rows of the dropdown that shows, as a screen reader reads them.
int PrintOffers(const Windows& w)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND hDropdown = ShownDropdown(w);
    IAccessible* pAcc = hDropdown ? ObjectOf(hDropdown) : nullptr;
    if (!pAcc)
        return 0;
    LONG nRows = 0;
    pAcc->get_accChildCount(&nRows);
    for (LONG nRow = 1; nRow <= nRows; ++nRow)
        std::printf("offer: %s\n", NameOf(pAcc, nRow).c_str());
    pAcc->Release();
    return 0;
}

int PrintAccess(const Windows& w)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(w.hDialog, nullptr), &gui);
    if (IAccessible* pAcc = gui.hwndFocus ? ObjectOf(gui.hwndFocus) : nullptr) {
        VARIANT var;
        LONG nRole = NumberOf(pAcc->get_accRole(Child(CHILDID_SELF), &var), var);
        std::printf("focused: %s \"%s\"\n", RoleName(nRole).c_str(), NameOf(pAcc, CHILDID_SELF).c_str());
        pAcc->Release();
    }
    PrintLabel(w.hDialog, "title", IDC_TITLE_EDIT);
    PrintLabel(w.hDialog, "performer", IDC_PERFORMER_EDIT);

    HWND hList = GetDlgItem(w.hDialog, IDC_HISTORY_LIST);
    HWND hHeader = reinterpret_cast<HWND>(SendMessageW(hList, LVM_GETHEADER, 0, 0));
    int nColumns = hHeader ? int(SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 0;
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, w.dwProcess);
    std::string strHeadings;
    for (int i = 0; hProcess && i < nColumns; ++i) {
        if (i > 0)
            strHeadings += '|';
        strHeadings += ColumnHeading(hProcess, hList, i);
    }
    if (hProcess)
        CloseHandle(hProcess);
    std::printf("headings: %s\n", strHeadings.c_str());

    for (HWND h : w.others)
        if (ClassOf(h) != "#32770" && GetDlgCtrlID(h) == kDropdownId)
            PrintDropdown(h);
    CoUninitialize();
    return 0;
}

// The events of the tool's client objects, in the order they came: one
// that arrives while an earlier one is described (a call into the tool lets
// messages in) waits its turn.
struct Event {
    DWORD dwEvent;
    HWND hWnd;
    LONG idChild;
};
std::deque<Event> g_events;
bool g_bDescribing = false;

const char* EventName(DWORD dwEvent)
{
    switch (dwEvent) {
    case EVENT_OBJECT_SHOW: return "show";
    case EVENT_OBJECT_HIDE: return "hide";
    case EVENT_OBJECT_REORDER: return "reorder";
    case EVENT_OBJECT_FOCUS: return "focus";
    case EVENT_OBJECT_SELECTION: return "selection";
    case EVENT_OBJECT_VALUECHANGE: return "value";
    default: return nullptr;
    }
}

void PrintEvent(const Event& e)
{
    IAccessible* pAcc = nullptr;
    VARIANT varChild;
    VariantInit(&varChild);
    std::string strObject = "<no object>";
    if (SUCCEEDED(AccessibleObjectFromEvent(e.hWnd, OBJID_CLIENT, e.idChild, &pAcc, &varChild)) && pAcc) {
        VARIANT var;
        LONG nChild = varChild.vt == VT_I4 ? varChild.lVal : CHILDID_SELF;
        strObject = RoleName(NumberOf(pAcc->get_accRole(varChild, &var), var)) + " \"" + NameOf(pAcc, nChild) + "\"";
        pAcc->Release();
    }
    std::printf("event: %s %s\n", EventName(e.dwEvent), strObject.c_str());
    std::fflush(stdout);
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    if (idObject != OBJID_CLIENT || !hWnd || !EventName(dwEvent))
        return;
    g_events.push_back(Event{dwEvent, hWnd, idChild});
    if (g_bDescribing)
        return;
    g_bDescribing = true;
    while (!g_events.empty()) {
        Event e = g_events.front();
        g_events.pop_front();
        PrintEvent(e);
    }
    g_bDescribing = false;
}

int Listen(const Windows& w)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HANDLE hProcess = OpenProcess(SYNCHRONIZE, FALSE, w.dwProcess);
    HWINEVENTHOOK hHook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, w.dwProcess, 0,
                                          WINEVENT_OUTOFCONTEXT);
    if (!hProcess || !hHook)
        return 1;
    std::printf("listening\n");
    std::fflush(stdout);
    while (MsgWaitForMultipleObjects(1, &hProcess, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    UnhookWinEvent(hHook);
    CloseHandle(hProcess);
    CoUninitialize();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "record") == 0)
        return PrintRecord(WideArguments());
    if (argc == 3 && std::strcmp(argv[1], "clipboard") == 0)
        return PutOnClipboard(WideArguments()[2]);
    Windows w;
    if (argc >= 4 && std::strcmp(argv[1], "at") == 0) {
        w.bAtPoint = true;
        w.ptAt = POINT{std::atol(argv[2]), std::atol(argv[3])};
        argc -= 3;
        argv += 3;
    }
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&w));
    if (w.hDialog)
        EnumWindows(FindOthers, reinterpret_cast<LPARAM>(&w));
    else if (!w.bAtPoint)
        EnumWindows(FindLoneMessageBox, reinterpret_cast<LPARAM>(&w));
    if (!w.hDialog && w.others.empty()) {
        std::printf("no entry dialog\n");
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "dismiss") == 0) {
        HWND hBox = FindMessageBox(w);
        if (!hBox)
            return 1;
        WPARAM nButton = IDOK;
        if (argc > 2)
            nButton = std::strcmp(argv[2], "retry") == 0 ? IDRETRY
                      : std::strcmp(argv[2], "yes") == 0 ? IDYES
                      : std::strcmp(argv[2], "no") == 0  ? IDNO
                                                         : IDCANCEL;
        PostMessageA(hBox, WM_COMMAND, nButton, 0);
        return 0;
    }
    if (!w.hDialog) {
        if (argc > 1)
            return 1; // the rest needs the dialog
        std::printf("messagebox: %s\n", MessageBoxText(FindMessageBox(w)).c_str());
        return 0;
    }
    // Closes the tool as another program or the taskbar asks it to.
    if (argc > 1 && std::strcmp(argv[1], "close") == 0)
        return PostMessageW(w.hDialog, WM_CLOSE, 0, 0) ? 0 : 1;
    if (argc > 1 && std::strcmp(argv[1], "sysclose") == 0)
        return PostMessageW(w.hDialog, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    if (argc > 1 && std::strcmp(argv[1], "endsession") == 0) {
        // Sent, not posted, as the system does: each returns once handled.
        BOOL bEnds = SendMessageW(w.hDialog, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP) != 0;
        if (argc > 2 && std::strcmp(argv[2], "cancelled") == 0)
            bEnds = FALSE;
        SendMessageW(w.hDialog, WM_ENDSESSION, bEnds, ENDSESSION_CLOSEAPP);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "offers") == 0)
        return PrintOffers(w);
    if (argc > 1 && std::strcmp(argv[1], "scaling") == 0)
        return PrintScaling(w);
    if (argc > 1 && std::strcmp(argv[1], "access") == 0)
        return PrintAccess(w);
    if (argc > 1 && std::strcmp(argv[1], "listen") == 0)
        return Listen(w);
    return PrintState(w);
}
