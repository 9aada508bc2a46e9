// CPlayLog: the play log, a text file of records (PlayLogFormat.h) that the
// tool appends to while it runs. The file is named after the moment of
// opening in the working folder, kept open for appending while others may
// read it, and every record is on the disk, whole, when it is written. A
// second copy of the tool that starts in the same second takes the next free
// digit. A writer whose file could not be opened drops its records;
// GetOpenError() says why, for the operator. While the file is open the
// writer holds it deny-write and holds a byte-range lock far past its end
// (kWriterMark): the share mode keeps other writers out on this PC, the lock
// tells every PC that reaches the folder that a running copy writes it.
#pragma once

#include "platform/CriticalSection.h"
#include "platform/StdioFile.h"
#include "records/PlayLogFormat.h"

class CPlayLog {
public:
    enum class State {
        closed,         // no file: records are dropped
        open,           // records go to the file
        openNotDurable, // records go to the file, but its folder entry could
                        // not be put on the disk: a crash may lose the file
    };

    // The byte that the writer of an open log keeps locked: past any end a
    // log reaches, so it keeps no one from reading or writing the file.
    static constexpr ULONGLONG kWriterMark = 0x4000000000000000ull;

    // strDir: the folder of the logs, ending in a separator.
    explicit CPlayLog(const CString& strDir = ".\\");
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
    // Appends one record line, stamped with the present moment. Nothing
    // happens while no file is open. A failed write raises CFileException
    // (diskFull, the file's full path) and cuts off what part of the line got
    // in. When even that fails, MayHoldPartOfRecord() is TRUE until the next
    // record, which first tries the cut again and otherwise starts on a new
    // line, so that no record is glued to a fragment. Returns the record as
    // written, with where its line starts (no log name while none is open).
    PlayLogEntry WriteEntry(const CString& strTitle, const CString& strPerformer);
    void WriteClosing();

    // For a rewrite of the open file by another (CPlayLogCorrection): cuts
    // off a failed record's fragment if it can, and closes the file, which
    // keeps its name. ReopenAfterRewrite opens that name again as it was
    // opened first and goes on appending at its end; FALSE, with the log
    // closed and GetOpenError() saying why, when it cannot.
    void CloseForRewrite();
    BOOL ReopenAfterRewrite();

    State GetState() const { return m_state; }
    // Why the last OpenNewFile left the log closed or not durable: the full
    // path (m_strFileName) and the system's reason (GetOsErrorText()); cause
    // none when the log is open.
    const CFileException& GetOpenError() const { return m_openError; }
    // The full path of the open file; empty while closed.
    CString GetFilePath() const { return m_state == State::closed ? CString() : m_file.GetFilePath(); }
    // TRUE when a failed record may have left part of itself in the file.
    BOOL MayHoldPartOfRecord() const { return m_bCutPending; }

private:
    BOOL OpenNamed(const CString& strPath);
    // Writes the line; returns where it starts.
    ULONGLONG WriteLine(CString strLine);
    // Cuts the file back to where the failed record began.
    BOOL CutBack();

    State m_state = State::closed;
    CString m_strRewritten; // the full path of a file closed for a rewrite
    CStdioFile m_file;
    const CString m_strDir;
    CCriticalSection m_lock;
    CFileException m_openError;
    BOOL m_bNewLineFirst = FALSE; // the file ends in the middle of a line
    BOOL m_bCutPending = FALSE;   // a failed record's fragment is not yet cut off
    ULONGLONG m_nCutAt = 0;
};
