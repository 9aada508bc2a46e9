// package_probe.exe: reads what the installed tool's files tell Windows,
// for the package tests. Paths are Windows paths; the output is UTF-8, one
// fact a line.
//   package_probe.exe shortcut LNK   what a shortcut starts, as Explorer
//                                     reads it through IShellLinkW:
//     target: <path>                 folder: <working folder>
//     arguments: <text>              description: <text>
//   package_probe.exe version FILE   the version resource, as Explorer's
//                                     Properties read it:
//     file: <a.b.c.d>                product: <a.b.c.d> (the fixed part)
//     translation: <language and code page, e.g. 041A04E2>
//     <name>: <text>                 (each text of that translation's block)
//   package_probe.exe messagebox     the text of a message box on the
//                                     desktop (Windows Installer's, say), and
//                                     presses its OK; fails while none shows:
//     text: <its text, line breaks as " | ">
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

void Print(const char* pszName, const std::wstring& strText)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, strText.c_str(), int(strText.size()), nullptr, 0, nullptr, nullptr);
    std::string strUtf8(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, strText.c_str(), int(strText.size()), strUtf8.data(), n, nullptr, nullptr);
    std::printf("%s: %s\n", pszName, strUtf8.c_str());
}

int Shortcut(const wchar_t* pszLink)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 2;
    IShellLinkW* pLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkW),
                                reinterpret_cast<void**>(&pLink))))
        return 2;
    IPersistFile* pFile = nullptr;
    int nResult = 1;
    if (SUCCEEDED(pLink->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(&pFile))) &&
        SUCCEEDED(pFile->Load(pszLink, STGM_READ))) {
        wchar_t sz[MAX_PATH * 4] = {};
        pLink->GetPath(sz, int(std::size(sz)), nullptr, SLGP_RAWPATH);
        Print("target", sz);
        sz[0] = 0;
        pLink->GetWorkingDirectory(sz, int(std::size(sz)));
        Print("folder", sz);
        sz[0] = 0;
        pLink->GetArguments(sz, int(std::size(sz)));
        Print("arguments", sz);
        sz[0] = 0;
        pLink->GetDescription(sz, int(std::size(sz)));
        Print("description", sz);
        nResult = 0;
    }
    if (pFile)
        pFile->Release();
    pLink->Release();
    CoUninitialize();
    return nResult;
}

std::wstring FourParts(DWORD dwHigh, DWORD dwLow)
{
    wchar_t sz[64];
    std::swprintf(sz, std::size(sz), L"%u.%u.%u.%u", HIWORD(dwHigh), LOWORD(dwHigh), HIWORD(dwLow), LOWORD(dwLow));
    return sz;
}

int Version(const wchar_t* pszFile)
{
    DWORD dwHandle = 0;
    DWORD cb = GetFileVersionInfoSizeW(pszFile, &dwHandle);
    if (cb == 0)
        return 1;
    std::string data(cb, '\0');
    if (!GetFileVersionInfoW(pszFile, 0, cb, data.data()))
        return 1;
    void* pValue = nullptr;
    UINT cbValue = 0;
    if (!VerQueryValueW(data.data(), L"\\", &pValue, &cbValue) || cbValue < sizeof(VS_FIXEDFILEINFO))
        return 1;
    const auto* pFixed = static_cast<const VS_FIXEDFILEINFO*>(pValue);
    Print("file", FourParts(pFixed->dwFileVersionMS, pFixed->dwFileVersionLS));
    Print("product", FourParts(pFixed->dwProductVersionMS, pFixed->dwProductVersionLS));
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &pValue, &cbValue) || cbValue < 4)
        return 1;
    const WORD* pTranslation = static_cast<const WORD*>(pValue);
    wchar_t szBlock[16];
    std::swprintf(szBlock, std::size(szBlock), L"%04X%04X", pTranslation[0], pTranslation[1]);
    Print("translation", szBlock);
    for (const char* pszName : {"CompanyName", "FileDescription", "FileVersion", "InternalName", "OriginalFilename",
                                "ProductName", "ProductVersion"}) {
        std::wstring strPath = std::wstring(L"\\StringFileInfo\\") + szBlock + L"\\" +
                               std::wstring(pszName, pszName + std::strlen(pszName));
        if (VerQueryValueW(data.data(), strPath.c_str(), &pValue, &cbValue) && cbValue > 0)
            Print(pszName, static_cast<const wchar_t*>(pValue));
    }
    return 0;
}

BOOL CALLBACK FindMessageBox(HWND hWnd, LPARAM lParam)
{
    wchar_t szClass[16] = {};
    GetClassNameW(hWnd, szClass, int(std::size(szClass)));
    // A message box's text is the static control 0xFFFF.
    if (!IsWindowVisible(hWnd) || std::wstring(szClass) != L"#32770" || !GetDlgItem(hWnd, 0xFFFF))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

int MessageBoxShown()
{
    HWND hBox = nullptr;
    EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&hBox));
    if (!hBox)
        return 1;
    wchar_t sz[4096] = {};
    GetDlgItemTextW(hBox, 0xFFFF, sz, int(std::size(sz)));
    std::wstring strText;
    for (const wchar_t* p = sz; *p; ++p) {
        if (*p == L'\n')
            strText += L" | ";
        else if (*p != L'\r')
            strText += *p;
    }
    Print("text", strText);
    PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hBox, IDOK)));
    return 0;
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 3 && std::wstring(argv[1]) == L"shortcut")
        return Shortcut(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"version")
        return Version(argv[2]);
    if (argc == 2 && std::wstring(argv[1]) == L"messagebox")
        return MessageBoxShown();
    std::fprintf(stderr, "usage: package_probe.exe shortcut LNK | version FILE | messagebox\n");
    return 2;
}
