#include "platform/FolderNames.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

CStringArray ListFilesStartingWith(LPCTSTR pszPrefix)
{
    CStringArray names;
    DIR* pDir = ::opendir(".");
    if (!pDir)
        return names;
    size_t nPrefix = std::strlen(pszPrefix);
    while (const dirent* pEntry = ::readdir(pDir)) {
        if (std::strncmp(pEntry->d_name, pszPrefix, nPrefix) != 0)
            continue;
        struct stat st;
        if (::stat(pEntry->d_name, &st) == 0 && S_ISREG(st.st_mode))
            names.Add(CString(pEntry->d_name));
    }
    ::closedir(pDir);
    return names;
}
