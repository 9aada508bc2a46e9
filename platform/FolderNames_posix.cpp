/*
 * Lists a folder's regular files by prefix, matching bare entry names and putting the caller's own
 * folder spelling back in front.
 */
#include "platform/FolderNames.h"
#include "platform/NativePath_posix.h"

#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

CStringArray ListFilesStartingWith(LPCTSTR pszPrefix)
{
    CStringArray names;
    CString strFolder(pszPrefix, FolderPartLength(pszPrefix));
    LPCTSTR pszNamePrefix = pszPrefix + strFolder.GetLength();
    // The "./" keeps a trailing separator, so entry names can be appended directly for stat.
    CString strNative = NativePath(strFolder.IsEmpty() ? CString("./") : strFolder);
    DIR* pDir = ::opendir(strNative);
    if (!pDir)
        return names;
    size_t nPrefix = std::strlen(pszNamePrefix);
    while (const dirent* pEntry = ::readdir(pDir)) {
        if (std::strncmp(pEntry->d_name, pszNamePrefix, nPrefix) != 0)
            continue;
        struct stat st;
        // stat follows links, so a link to a regular file counts.
        if (::stat(strNative + pEntry->d_name, &st) == 0 && S_ISREG(st.st_mode))
            names.Add(strFolder + pEntry->d_name);
    }
    ::closedir(pDir);
    return names;
}
