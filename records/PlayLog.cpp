#include "records/PlayLog.h"

#include "platform/Clock.h"
#include "platform/Random.h"

CPlayLog::CPlayLog() : m_bOpen(FALSE), m_strDir(".\\") {}

CPlayLog::~CPlayLog()
{
    if (m_bOpen) {
        m_bOpen = FALSE;
        m_file.Abort(); // every record was flushed when it was written
    }
}

CString CPlayLog::MakeFileName()
{
    CString strName = FormatCurrentTime("QV%Y%m%d%H%M%S");
    strName += char('0' + crt::rand() % 10);
    strName += ".log";
    return strName;
}

void CPlayLog::OpenNewFile()
{
    CSingleLock lock(&m_lock, TRUE);
    CString strPath = m_strDir + MakeFileName();
    if (m_bOpen) {
        m_bOpen = FALSE;
        m_file.Close();
    }
    m_openError = CFileException();
    if (!m_file.Open(strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite,
                     &m_openError))
        return;
    m_file.Seek(0, CFile::end);
    m_bOpen = TRUE;
}

void CPlayLog::WriteRecord(int nCode1, int nCode2, int nCode3, CString strTitle, CString strPerformer,
                           CString strPath)
{
    CSingleLock lock(&m_lock, TRUE);
    if (!m_bOpen)
        return;
    // Built by appending, not by one Format: the strings may hold NUL bytes.
    CString strLine = FormatCurrentTime("%Y.%m.%d %H:%M:%S");
    CString strCodes;
    strCodes.Format(",%d,%d,%d,\"", nCode1, nCode2, nCode3);
    strLine += strCodes;
    strLine += strTitle;
    strLine += "\",\"";
    strLine += strPerformer;
    strLine += "\",\"";
    strLine += strPath;
    strLine += "\"\n";

    ULONGLONG nStart = m_file.GetLength();
    try {
        m_file.WriteString(strLine);
        m_file.Flush();
    } catch (const CFileException&) {
        // Cut off what part of the line got in, so the file never holds a
        // torn record; the next record then starts where this one did.
        try {
            m_file.SetLength(nStart);
            m_file.Seek(LONGLONG(nStart), CFile::begin);
        } catch (const CFileException&) {
            // The error being raised already tells the operator.
        }
        throw;
    }
}
