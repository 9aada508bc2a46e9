#include "platform/File.h"

#include "platform/OsError.h"

void CFile::ThrowOsError(LONG lOsError) const
{
    CFileException::Throw(FileCauseFromOsError(lOsError), lOsError, m_strFilePath);
}

BOOL CFile::EndsWithLineEnd()
{
    ULONGLONG nLength = GetLength();
    if (nLength == 0)
        return TRUE;
    Seek(LONGLONG(nLength) - 1, begin);
    char ch = 0;
    Read(&ch, 1);
    return ch == '\n';
}
