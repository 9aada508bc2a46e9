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
    CString strFolder(pszPrefix, FolderPartLength(pszPrefix));
    LPCTSTR pszNamePrefix = pszPrefix + strFolder.GetLength();
    size_t nPrefix = std::strlen(pszNamePrefix);
    do {
        // The pattern also matches short (8.3) names: keep only the real ones.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            std::strncmp(found.cFileName, pszNamePrefix, nPrefix) == 0)
            names.Add(strFolder + found.cFileName);
    } while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return names;
}
