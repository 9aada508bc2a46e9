// CFileFind: enumerates the directory entries that match a pattern.
// FindFile starts the search; each FindNextFile makes the next entry current
// and returns FALSE when that entry is the last one (it is still current).
// The pattern and the names are code page 1250; the search itself runs on
// the real UTF-16 names, and IsNameWritable tells a name that the code page
// cannot hold (its GetFileName has '?' in place of those characters).
#pragma once

#include "platform/String.h"

#include <windows.h>

class CFileFind {
public:
    CFileFind() noexcept = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;
    ~CFileFind() { Close(); }

    BOOL FindFile(LPCTSTR pstrName = "*.*");
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    BOOL IsNameWritable() const;
    BOOL IsDots() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL MatchesMask(DWORD dwMask) const { return (m_found.dwFileAttributes & dwMask) != 0; }

private:
    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    bool m_bHaveNext = false;
    WIN32_FIND_DATAW m_next{};
    WIN32_FIND_DATAW m_found{};
};
