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
        if (OpenNamed(m_strDir + strName) || m_openError.m_cause != CFileException::sharingViolation)
            return;
    }
}

BOOL CPlayLog::OpenNamed(const CString& strPath)
{
    m_openError = CFileException();
    // Read as well as write: the last byte tells whether a crash left a line
    // without its end.
    if (!m_file.Open(strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyWrite,
                     &m_openError))
        return FALSE;
    State state = State::open;
    try {
        // Where share modes do not reach (another PC, under some file
        // servers), the mark still tells that another copy writes here.
        if (!m_file.LockRange(kWriterMark, 1)) {
            m_openError = CFileException(CFileException::sharingViolation, 0, m_file.GetFilePath());
            m_file.Abort();
            return FALSE;
        }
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

PlayLogEntry CPlayLog::WriteEntry(const CString& strTitle, const CString& strPerformer)
{
    CSingleLock lock(&m_lock, TRUE);
    PlayLogEntry entry;
    entry.strTimestamp = FormatCurrentTime(kPlayLogTimePattern);
    entry.strTitle = strTitle;
    entry.strPerformer = strPerformer;
    if (m_state == State::closed)
        return entry;
    entry.nOffset = WriteLine(FormatEntryRecord(entry));
    entry.strLogName = m_file.GetFilePath();
    return entry;
}

void CPlayLog::CloseForRewrite()
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_state == State::closed)
        return;
    if (m_bCutPending)
        CutBack(); // else the fragment stays, and the reopen starts a new line
    m_bCutPending = FALSE;
    m_strRewritten = m_file.GetFilePath();
    m_state = State::closed;
    m_file.Abort(); // every record was flushed when it was written
}

BOOL CPlayLog::ReopenAfterRewrite()
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_strRewritten.IsEmpty())
        return m_state != State::closed;
    CString strPath = m_strRewritten;
    m_strRewritten.Empty();
    m_bNewLineFirst = FALSE;
    return OpenNamed(strPath);
}

void CPlayLog::WriteClosing()
{
    CSingleLock lock(&m_lock, TRUE);
    WriteLine(FormatClosingRecord(FormatCurrentTime(kPlayLogTimePattern)));
}

ULONGLONG CPlayLog::WriteLine(CString strLine)
{
    if (m_state == State::closed)
        return 0;
    strLine += '\n';
    if (m_bCutPending && !CutBack()) {
        // The fragment stays, as a line of its own.
        m_bCutPending = FALSE;
        m_bNewLineFirst = TRUE;
    }
    ULONGLONG nLineEnd = 0; // the bytes of a line end written before the record
    if (m_bNewLineFirst) {
        strLine = "\n" + strLine;
        nLineEnd = 2; // CR LF
    }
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
    return nStart + nLineEnd;
}
