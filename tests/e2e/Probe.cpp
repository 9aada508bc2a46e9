// e2e_probe.exe: looks into a running entry.exe from outside, the way the
// end-to-end scripts need it, and prints what it finds, one fact a line:
//   title: <text>          performer: <text>
//   focus: title|performer|button|history|other|none
//   selection: <start> <end>        (of the focused control)
//   dropdown: shown|hidden
//   row: <time>|<title>|<performer> (the history, row 0 first)
//   button: <x> <y>                 (screen point in the middle of the button)
//   messagebox: <text>              (a message box of the tool, if one shows;
//                                    its line breaks written as " | ")
// Texts are the raw bytes of the ANSI code page (1250 here).
// "e2e_probe.exe dismiss" presses OK in the tool's message box.
// Without a running tool:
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

std::string TextOf(HWND hWnd)
{
    char sz[4096] = {};
    SendMessageA(hWnd, WM_GETTEXT, sizeof sz, reinterpret_cast<LPARAM>(sz));
    return sz;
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
    char* pRemote =
        static_cast<char*>(VirtualAllocEx(hProcess, nullptr, sizeof(LVITEMA) + kText, MEM_COMMIT, PAGE_READWRITE));
    if (!pRemote)
        return "<no memory>";
    LVITEMA item = {};
    item.iSubItem = nSub;
    item.pszText = pRemote + sizeof(LVITEMA);
    item.cchTextMax = kText;
    WriteProcessMemory(hProcess, pRemote, &item, sizeof item, nullptr);
    SendMessageA(hList, LVM_GETITEMTEXTA, nRow, reinterpret_cast<LPARAM>(pRemote));
    char sz[kText] = {};
    ReadProcessMemory(hProcess, pRemote + sizeof(LVITEMA), sz, kText - 1, nullptr);
    VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
    return sz;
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
        DWORD dwSel = static_cast<DWORD>(SendMessageA(gui.hwndFocus, EM_GETSEL, 0, 0));
        std::printf("selection: %u %u\n", LOWORD(dwSel), HIWORD(dwSel));
    }

    bool bShown = false;
    for (HWND h : w.others)
        if (ClassOf(h) != "#32770" && GetDlgCtrlID(h) == kDropdownId && IsWindowVisible(h))
            bShown = true;
    std::printf("dropdown: %s\n", bShown ? "shown" : "hidden");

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

int PrintRecord(int argc, char** argv)
{
    CString strLine;
    if (argc == 3)
        strLine = FormatClosingRecord(argv[2]);
    else if (argc == 5)
        strLine = FormatEntryRecord(argv[2], argv[3], argv[4]);
    else
        return 2;
    std::printf("%s\n", strLine.GetString());
    return 0;
}

int PutOnClipboard(const char* pszEscaped)
{
    std::string text;
    for (const char* p = pszEscaped; *p; ++p) {
        if (*p == '\\' && (p[1] == 'r' || p[1] == 'n' || p[1] == '\\')) {
            ++p;
            text += *p == 'r' ? '\r' : *p == 'n' ? '\n' : '\\';
        } else {
            text += *p;
        }
    }
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!hText)
        return 1;
    std::memcpy(GlobalLock(hText), text.c_str(), text.size() + 1);
    GlobalUnlock(hText);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(hText);
        return 1;
    }
    EmptyClipboard();
    bool bSet = SetClipboardData(CF_TEXT, hText) != nullptr;
    CloseClipboard();
    if (!bSet)
        GlobalFree(hText);
    return bSet ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "record") == 0)
        return PrintRecord(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "clipboard") == 0)
        return PutOnClipboard(argv[2]);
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
    return PrintState(w);
}
