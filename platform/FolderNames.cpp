/*
 * Keeps the index just past the latest separator, so "dir\titles.txt" gives 4.
 */
#include "platform/FolderNames.h"

#include <cstring>

int FolderPartLength(LPCTSTR pszPath)
{
    int nLength = 0;
    for (int i = 0; pszPath[i]; ++i)
        if (pszPath[i] == '/' || pszPath[i] == '\\')
            nLength = i + 1;
    return nLength;
}
