/*
 * Takes the base folder from the environment, appends the name and returns the path only if stat
 * finds a folder there.
 */
#include "platform/AccountFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

CString AccountFolder(LPCTSTR pszName, bool bMake)
{
    CString strBase;
    if (const char* pszState = std::getenv("XDG_STATE_HOME"); pszState && *pszState)
        strBase = pszState;
    else if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome)
        strBase = CString(pszHome) + "/.local/state";
    else
        return CString();
    CString strFolder = strBase + "/" + pszName;
    if (bMake) {
        ::mkdir(strBase, 0700); // ~/.local/state may be missing; ~/.local is there where HOME is used
        // EEXIST also comes back for a plain file of that name, which the S_ISDIR check below
        // turns away.
        if (::mkdir(strFolder, 0700) != 0 && errno != EEXIST)
            return CString();
    }
    struct stat st;
    if (::stat(strFolder, &st) != 0 || !S_ISDIR(st.st_mode))
        return CString();
    return strFolder;
}
