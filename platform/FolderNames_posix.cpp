#include "platform/FolderNames.h"

#include <cstring>
#include <string>
#include <dirent.h>
#include <sys/stat.h>

CStringArray ListFilesStartingWith(LPCTSTR pszPrefix)
{
    CStringArray names;
    CString strFolder(pszPrefix, FolderPartLength(pszPrefix));
    LPCTSTR pszNamePrefix = pszPrefix + strFolder.GetLength();
    // Windows-style folders (..\lists\) name the same folders here.
    std::string native = strFolder.IsEmpty() ? std::string("./") : std::string(strFolder.View());
    for (char& ch : native)
        if (ch == '\\')
            ch = '/';
    CString strNative(native.c_str());
    DIR* pDir = ::opendir(strNative);
    if (!pDir)
        return names;
    size_t nPrefix = std::strlen(pszNamePrefix);
    while (const dirent* pEntry = ::readdir(pDir)) {
        if (std::strncmp(pEntry->d_name, pszNamePrefix, nPrefix) != 0)
            continue;
        struct stat st;
        if (::stat(strNative + pEntry->d_name, &st) == 0 && S_ISREG(st.st_mode))
            names.Add(strFolder + pEntry->d_name);
    }
    ::closedir(pDir);
    return names;
}
