// CPlayLog: the play log, a text file of comma-separated records that the
// tool appends to while it runs. The file is named after the moment of
// opening ("QV%Y%m%d%H%M%S" + one digit + ".log") in the working folder,
// kept open for appending while others may read it, and every record is on
// the disk, whole, when WriteRecord returns. A second copy of the tool that
// starts in the same second takes the next free digit. A writer whose file
// could not be opened drops its records; GetOpenError() says why, for the
// operator.
#pragma once

#include "platform/CriticalSection.h"
#include "platform/StdioFile.h"

class CPlayLog {
public:
    CPlayLog();
    virtual ~CPlayLog();
    CPlayLog(const CPlayLog&) = delete;
    CPlayLog& operator=(const CPlayLog&) = delete;

    // Closes the open file, if any, and opens a new one named by MakeFileName;
    // while another writer holds that name, the same name with the next
    // digit (after 9 comes 0). A file that already ends in the middle of a
    // line (a crash) gets a line end before the first new record.
    void OpenNewFile();
    // The file name for the present moment, without folder.
    CString MakeFileName();
    // Appends one record line:
    //   timestamp,nCode1,nCode2,nCode3,"strTitle","strPerformer","strPath"
    // Does nothing while no file is open. A failed write raises
    // CFileException (diskFull, the file's full path) and cuts off what part
    // of the line got in. When even that fails, MayHoldPartOfRecord() is TRUE
    // until the next record, which first tries the cut again and otherwise
    // starts on a new line, so that no record is glued to a fragment.
    void WriteRecord(int nCode1, int nCode2, int nCode3, CString strTitle, CString strPerformer, CString strPath);

    // Why the last OpenNewFile failed: the full path (m_strFileName) and the
    // system's reason (GetOsErrorText()); cause none while a file is open.
    // When a file is open but its folder entry could not be put on the
    // disk, the cause is set too.
    const CFileException& GetOpenError() const { return m_openError; }
    // TRUE when a failed record may have left part of itself in the file.
    BOOL MayHoldPartOfRecord() const { return m_bCutPending; }

    BOOL m_bOpen;
    CStdioFile m_file;
    CString m_strDir;
    CCriticalSection m_lock;

private:
    BOOL OpenNamed(const CString& strName);
    // Cuts the file back to where the failed record began.
    BOOL CutBack();

    CFileException m_openError;
    BOOL m_bNewLineFirst = FALSE; // the file ends in the middle of a line
    BOOL m_bCutPending = FALSE;   // a failed record's fragment is not yet cut off
    ULONGLONG m_nCutAt = 0;
};
