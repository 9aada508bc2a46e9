#include "platform/FolderNames.h"

#include <cstring>
#include <windows.h>

CStringArray ListFilesStartingWith(LPCTSTR pszPrefix)
{
    CStringArray names;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA(CString(pszPrefix) + "*", &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    size_t nPrefix = std::strlen(pszPrefix);
    do {
        // The pattern also matches short (8.3) names: keep only the real ones.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            std::strncmp(found.cFileName, pszPrefix, nPrefix) == 0)
            names.Add(CString(found.cFileName));
    } while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return names;
}
