// CFileFind: one entry read ahead, so FindNextFile can tell the last one.
#include "platform/win32/FileFind.h"

#include "platform/WideText.h"

#include <cwchar>

// Enumerates directory entries one ahead: FindFile reads the first into m_next, and each
// FindNextFile moves it to m_found and reads its successor. The name and attribute queries look at
// m_found, so FindNextFile must run before them.
BOOL CFileFind::FindFile(LPCTSTR pstrName)
{
    Close();
    m_hFind = ::FindFirstFileW(ToWide(pstrName ? pstrName : "*.*").c_str(), &m_next);
    m_bHaveNext = m_hFind != INVALID_HANDLE_VALUE;
    return m_bHaveNext;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_bHaveNext)
        return FALSE;
    m_found = m_next;
    // With two matches the first call returns TRUE and the second FALSE, yet both deliver an
    // entry.
    m_bHaveNext = ::FindNextFileW(m_hFind, &m_next) != FALSE;
    return m_bHaveNext;
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHaveNext = false;
}

CString CFileFind::GetFileName() const
{
    return FromWide(m_found.cFileName);
}

BOOL CFileFind::IsNameWritable() const
{
    return FindUnwritable(m_found.cFileName) == std::wstring_view::npos;
}

BOOL CFileFind::IsDots() const
{
    return IsDirectory() && (std::wcscmp(m_found.cFileName, L".") == 0 || std::wcscmp(m_found.cFileName, L"..") == 0);
}
