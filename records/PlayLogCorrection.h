// CPlayLogCorrection: the operator's one way to change what a play log
// holds: an entry record's title and performer corrected, or its line taken
// out. The log is written anew whole (WriteFileAtomically), so a reader, a
// kill or a power cut at any moment leaves the old file or the new one.
// Every other byte stays as it was: the record keeps its timestamp, its
// codes and its place, and no other line is touched.
//
// Only a record whose line is still where and as it was read is changed,
// and only in a log that no other running copy of the tool writes: such a
// copy holds its log deny-write and holds CPlayLog::kWriterMark, which
// other PCs see too. This copy's own writer is closed for the replace and
// opened again after it, whatever the outcome.
//
// Each change first appends one line to the trail beside the log
// (kTrailName, code page 1250, on the disk before the log is replaced):
//   <when>\t<log's name>\t<the line as it was>\t<the new line, or "obrisan">
// A change that then fails takes its trail line out again.
#pragma once

#include "records/PlayLog.h"
#include "records/PlayLogFormat.h"

#include <chrono>

enum class CorrectionOutcome {
    done,
    doneUnconfirmed, // replaced, but the folder entry may not be on the disk
    unchanged,       // the new texts are the old ones: nothing was written
    writtenByOther,  // another running copy writes that log
    lineChanged,     // the line is no longer in the log as it was read
    inUse,           // another program held the log longer than the wait
    trailFailed,     // the trail could not take the change: nothing changed
    failed,          // the log could not be read or replaced: nothing changed
};

struct CorrectionResult {
    CorrectionOutcome outcome = CorrectionOutcome::failed;
    // The log's full path, or the trail's for trailFailed, and the
    // system's reason (none for writtenByOther and lineChanged).
    CFileException error;
    // How far the lines after the record moved (negative: towards the start).
    LONGLONG nShift = 0;
    // This copy's writer could not open its log again: why.
    CFileException reopenError;
    bool bReopenFailed = false;

    bool Changed() const { return outcome == CorrectionOutcome::done || outcome == CorrectionOutcome::doneUnconfirmed; }
};

class CPlayLogCorrection {
public:
    static constexpr const char* kTrailName = "corrections.txt";
    // How long a log that another program holds is waited for.
    static constexpr std::chrono::milliseconds kHeldWait{3000};
    static constexpr std::chrono::milliseconds kHeldRetry{20};

    // ownLog: this copy's writer.
    explicit CPlayLogCorrection(CPlayLog& ownLog, std::chrono::milliseconds heldWait = kHeldWait)
        : m_ownLog(ownLog), m_heldWait(heldWait)
    {
    }

    // The record (as read or written, with its log and offset) gets the
    // new texts.
    CorrectionResult Correct(const PlayLogEntry& record, const CString& strTitle, const CString& strPerformer);
    // The record's line goes from its log.
    CorrectionResult Remove(const PlayLogEntry& record);

    // Removes the temporary files that a copy killed during a change left
    // beside the logs of the working folder.
    static void RemoveLeftovers();

private:
    // bRemove: the line goes; otherwise it becomes strNewLine.
    CorrectionResult Change(const PlayLogEntry& record, const CString& strNewLine, bool bRemove);
    CorrectionResult Rewrite(const PlayLogEntry& record, const CString& strNewLine, bool bRemove, CFile& log);

    CPlayLog& m_ownLog;
    std::chrono::milliseconds m_heldWait;
};
