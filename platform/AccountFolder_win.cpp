#include "platform/AccountFolder.h"

#include "platform/WideText.h"

#include <windows.h>

#include <string>

CString AccountFolder(LPCTSTR pszName, bool bMake)
{
    wchar_t szBase[MAX_PATH * 4];
    DWORD nLength = ::GetEnvironmentVariableW(L"LOCALAPPDATA", szBase, DWORD(MAX_PATH * 4));
    if (nLength == 0 || nLength >= MAX_PATH * 4)
        return CString();
    std::wstring strFolder = std::wstring(szBase, nLength) + L"\\" + ToWide(pszName);
    if (bMake && !::CreateDirectoryW(strFolder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return CString();
    if (::GetFileAttributesW(strFolder.c_str()) == INVALID_FILE_ATTRIBUTES)
        return CString();
    if (FindUnwritable(strFolder) != std::wstring_view::npos) {
        // An account named in letters that code page 1250 lacks: the short
        // (8.3) name of its folder is plain letters, where the system keeps
        // such names.
        wchar_t szShort[MAX_PATH * 4];
        DWORD nShort = ::GetShortPathNameW(strFolder.c_str(), szShort, DWORD(MAX_PATH * 4));
        if (nShort == 0 || nShort >= MAX_PATH * 4)
            return CString();
        strFolder.assign(szShort, nShort);
        if (FindUnwritable(strFolder) != std::wstring_view::npos)
            return CString();
    }
    return FromWide(strFolder);
}
