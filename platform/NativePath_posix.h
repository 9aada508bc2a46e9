// A file name as the POSIX file calls take it (File_posix.cpp,
// FolderNames_posix.cpp): Windows-style paths ("..\a\b.txt") name the same
// files here.
#pragma once

#include "platform/String.h"

inline CString NativePath(LPCTSTR pszFileName)
{
    CString strPath(pszFileName);
    char* p = strPath.GetBufferSetLength(strPath.GetLength());
    for (int i = 0; i < strPath.GetLength(); ++i)
        if (p[i] == '\\')
            p[i] = '/';
    return strPath;
}
