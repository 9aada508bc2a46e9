#include "records/PlayLog.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "records/PlayLogFormat.h"

CPlayLog::CPlayLog(const CString& strDir) : m_strDir(strDir) {}

CPlayLog::~CPlayLog()
{
    if (m_state != State::closed) {
        m_state = State::closed;
        m_file.Abort(); // every record was flushed when it was written
    }
}

CString CPlayLog::MakeFileName()
{
    return PlayLogFileName(char('0' + crt::rand() % 10));
}

void CPlayLog::OpenNewFile()
{
    CSingleLock lock(&m_lock, TRUE);
    CString strName = MakeFileName();
    if (m_state != State::closed) {
        m_state = State::closed;
        m_file.Close();
    }
    m_bNewLineFirst = FALSE;
    m_bCutPending = FALSE;
    // The digit sits before ".log"; the name keeps its length and pattern.
    char* pDigit = strName.GetBufferSetLength(strName.GetLength()) + strName.GetLength() - 5;
    char chFirst = *pDigit;
    for (int i = 0; i < 10; ++i) {
        *pDigit = char('0' + (chFirst - '0' + i) % 10);
        if (OpenNamed(strName) || m_openError.m_cause != CFileException::sharingViolation)
            return;
    }
}

BOOL CPlayLog::OpenNamed(const CString& strName)
{
    m_openError = CFileException();
    // Read as well as write: the last byte tells whether a crash left a line
    // without its end.
    if (!m_file.Open(m_strDir + strName,
                     CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyWrite,
                     &m_openError))
        return FALSE;
    State state = State::open;
    try {
        if (m_file.GetLength() == 0) {
            try {
                CFile::SyncFolder(m_file.GetFilePath());
            } catch (const CFileException& e) {
                m_openError = e; // open, but its folder entry may not survive a crash
                state = State::openNotDurable;
            }
        }
        m_bNewLineFirst = !m_file.EndsWithLineEnd();
        m_file.Seek(0, CFile::end);
    } catch (const CFileException& e) {
        m_openError = e;
        m_file.Abort();
        return FALSE;
    }
    m_state = state;
    return TRUE;
}

BOOL CPlayLog::CutBack()
{
    try {
        // Nothing got in when the write failed at once; a full disk may even
        // refuse to set the length the file already has.
        if (m_file.GetLength() != m_nCutAt)
            m_file.SetLength(m_nCutAt);
    } catch (const CFileException&) {
        return FALSE;
    }
    m_bCutPending = FALSE;
    return TRUE;
}

void CPlayLog::WriteEntry(const CString& strTitle, const CString& strPerformer)
{
    CSingleLock lock(&m_lock, TRUE);
    WriteLine(FormatEntryRecord(FormatCurrentTime(kPlayLogTimePattern), strTitle, strPerformer));
}

void CPlayLog::WriteClosing()
{
    CSingleLock lock(&m_lock, TRUE);
    WriteLine(FormatClosingRecord(FormatCurrentTime(kPlayLogTimePattern)));
}

void CPlayLog::WriteLine(CString strLine)
{
    if (m_state == State::closed)
        return;
    strLine += '\n';
    if (m_bCutPending && !CutBack()) {
        // The fragment stays, as a line of its own.
        m_bCutPending = FALSE;
        m_bNewLineFirst = TRUE;
    }
    if (m_bNewLineFirst)
        strLine = "\n" + strLine;
    m_file.Seek(0, CFile::end);
    ULONGLONG nStart = m_file.GetLength();
    try {
        m_file.WriteString(strLine);
        m_file.Flush();
    } catch (const CFileException&) {
        // Cut off what part of the line got in, so the file never holds a
        // torn record; the next record then starts where this one did.
        m_nCutAt = nStart;
        m_bCutPending = TRUE;
        CutBack();
        throw;
    }
    m_bNewLineFirst = FALSE;
}
