#include "platform/File.h"

#include "platform/OsError.h"

void CFile::ThrowOsError(LONG lOsError) const
{
    CFileException::Throw(FileCauseFromOsError(lOsError), lOsError, m_strFilePath);
}
