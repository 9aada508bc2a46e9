// CPlayLog: the play log, a text file of comma-separated records that the
// tool appends to while it runs. The file is named after the moment of
// opening ("QV%Y%m%d%H%M%S" + one digit + ".log") in the working folder,
// kept open for appending while others may read it, and every record is on
// the disk, whole, when WriteRecord returns. A writer whose file could not be
// opened drops its records; GetOpenError() says why, for the operator.
#pragma once

#include "platform/CriticalSection.h"
#include "platform/StdioFile.h"

class CPlayLog {
public:
    CPlayLog();
    virtual ~CPlayLog();
    CPlayLog(const CPlayLog&) = delete;
    CPlayLog& operator=(const CPlayLog&) = delete;

    // Closes the open file, if any, and opens a new one named by MakeFileName.
    void OpenNewFile();
    // The file name for the present moment, without folder.
    CString MakeFileName();
    // Appends one record line:
    //   timestamp,nCode1,nCode2,nCode3,"strTitle","strPerformer","strPath"
    // Does nothing while no file is open. A failed write raises
    // CFileException (diskFull, the file's full path) and leaves the file as
    // it was before the call.
    void WriteRecord(int nCode1, int nCode2, int nCode3, CString strTitle, CString strPerformer, CString strPath);

    // Why the last OpenNewFile failed: the full path (m_strFileName) and the
    // system's reason (GetOsErrorText()); cause none while a file is open.
    const CFileException& GetOpenError() const { return m_openError; }

    BOOL m_bOpen;
    CStdioFile m_file;
    CString m_strDir;
    CCriticalSection m_lock;

private:
    CFileException m_openError;
};
