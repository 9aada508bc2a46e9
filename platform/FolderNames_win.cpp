#include "platform/FolderNames.h"

#include "platform/WideText.h"

#include <cstring>
#include <windows.h>

CStringArray ListFilesStartingWith(LPCTSTR pszPrefix)
{
    CStringArray names;
    WIN32_FIND_DATAW found;
    HANDLE hFind = ::FindFirstFileW(ToWide(CString(pszPrefix) + "*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    size_t nPrefix = std::strlen(pszPrefix);
    do {
        // The pattern also matches short (8.3) names: keep only the real
        // ones. A name the code page cannot hold would open no file.
        CString strName = FromWide(found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && std::strncmp(strName, pszPrefix, nPrefix) == 0 &&
            FindUnwritable(found.cFileName) == std::wstring_view::npos)
            names.Add(strName);
    } while (::FindNextFileW(hFind, &found));
    ::FindClose(hFind);
    return names;
}
