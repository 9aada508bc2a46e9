// e2e_probe.exe: looks into a running entry.exe from outside, the way the
// end-to-end scripts need it, and prints what it finds, one fact a line:
//   title: <text>          performer: <text>
//   focus: title|performer|button|history|other|none
//   selection: <start> <end>        (of the focused control)
//   dropdown: shown|hidden
//   menu: shown|hidden              (a menu of the tool, the system menu say)
//   row: <time>|<title>|<performer> (the history, row 0 first)
//   button: <x> <y>                 (screen point in the middle of the button)
//   messagebox: <text>              (a message box of the tool, if one shows;
//                                    its line breaks written as " | ")
// Texts are bytes of code page 1250, whatever the system's code page; a
// character that code page cannot hold is written <U+XXXX>.
// "e2e_probe.exe dismiss" presses OK in the tool's message box.
// "e2e_probe.exe scaling" prints the sizes that follow the display's DPI:
//   dpi: <the system's DPI>         vscroll: <the system's scroll bar width>
//   dialog: <width> <height>        columns: <widths of the history's columns>
//   dropdown: <width> <height> <width of its scroll bar> (while one shows)
// The history rows live in the tool's memory, so they are read through a
// buffer placed in that process (LVM_GETITEMTEXT does not cross processes).
#include "res/resource.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kDropdownId = 1000;

struct Windows {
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

    RECT rcButton = {};
    GetWindowRect(GetDlgItem(w.hDialog, IDC_ENTER_BUTTON), &rcButton);
    std::printf("button: %ld %ld\n", (rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2);

    HWND hList = GetDlgItem(w.hDialog, IDC_HISTORY_LIST);
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, w.dwProcess);
    int nRows = static_cast<int>(SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; hProcess && r < nRows; ++r)
        std::printf("row: %s|%s|%s\n", CellText(hProcess, hList, r, 0).c_str(), CellText(hProcess, hList, r, 1).c_str(),
                    CellText(hProcess, hList, r, 2).c_str());
    if (hProcess)
        CloseHandle(hProcess);

    if (HWND hBox = FindMessageBox(w))
        std::printf("messagebox: %s\n", MessageBoxText(hBox).c_str());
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

} // namespace

int main(int argc, char** argv)
{
    Windows w;
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&w));
    if (!w.hDialog) {
        std::printf("no entry dialog\n");
        return 1;
    }
    EnumWindows(FindOthers, reinterpret_cast<LPARAM>(&w));
    if (argc > 1 && std::strcmp(argv[1], "dismiss") == 0) {
        HWND hBox = FindMessageBox(w);
        if (!hBox)
            return 1;
        PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "scaling") == 0)
        return PrintScaling(w);
    return PrintState(w);
}
