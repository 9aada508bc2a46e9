#include "records/PlayLogCorrection.h"

#include "platform/AtomicFileWrite.h"
#include "platform/Clock.h"
#include "platform/FolderNames.h"
#include "platform/OpenWaiting.h"
#include "platform/RetryUntil.h"

#include <set>
#include <string>
#include <string_view>

namespace {

// What the trail says in place of the new line of a record taken out.
constexpr const char* kRemovedMark = "obrisan";
// A temporary file of a change is older than this only when its copy was
// killed: a change takes seconds at most.
constexpr int kLeftoverAgeMs = 60000;
// The trail is held for one line's append by each copy.
constexpr std::chrono::milliseconds kTrailWait{5000};

bool IsHeld(const CFileException& e)
{
    return e.m_cause == CFileException::sharingViolation || e.m_cause == CFileException::lockViolation;
}

// TRUE when a running copy of the tool, on this PC or another, holds the
// log's writer mark.
bool IsWrittenByOther(const CString& strLog)
{
    CFile probe;
    if (!probe.Open(strLog, CFile::modeRead | CFile::shareDenyNone))
        return false;
    try {
        return !probe.LockRange(CPlayLog::kWriterMark, 1);
    } catch (const CFileException&) {
        return false;
    }
}

// Copies nCount bytes from where the source stands to the destination.
void CopyBytes(CFile& source, CFile& destination, ULONGLONG nCount)
{
    std::string buffer(size_t(1) << 20, '\0');
    while (nCount > 0) {
        UINT nWant = UINT(nCount < buffer.size() ? nCount : buffer.size());
        UINT nRead = source.Read(buffer.data(), nWant);
        if (nRead == 0)
            CFileException::Throw(CFileException::endOfFile, 0, source.GetFilePath());
        destination.Write(buffer.data(), nRead);
        nCount -= nRead;
    }
}

// TRUE when the file holds exactly these bytes at the offset.
bool HoldsAt(CFile& file, ULONGLONG nOffset, std::string_view bytes, ULONGLONG nLength)
{
    if (nOffset > nLength || bytes.size() > nLength - nOffset)
        return false;
    std::string held(bytes.size(), '\0');
    file.Seek(LONGLONG(nOffset), CFile::begin);
    for (size_t nDone = 0; nDone < held.size();) {
        UINT n = file.Read(held.data() + nDone, UINT(held.size() - nDone));
        if (n == 0)
            return false;
        nDone += n;
    }
    return held == bytes;
}

// The trail's line for a change, with its line end.
CString TrailLine(const CString& strLog, const CString& strOld, const CString& strNew)
{
    CString strLine = FormatCurrentTime(kPlayLogTimePattern) + "\t" + strLog.Mid(FolderPartLength(strLog)) + "\t";
    strLine += strOld;
    strLine += "\t";
    strLine += strNew;
    strLine += "\n";
    return strLine;
}

} // namespace

CorrectionResult CPlayLogCorrection::Correct(const PlayLogEntry& record, const CString& strTitle,
                                             const CString& strPerformer)
{
    if (strTitle == record.strTitle && strPerformer == record.strPerformer) {
        CorrectionResult result;
        result.outcome = CorrectionOutcome::unchanged;
        return result;
    }
    return Change(record, FormatEntryRecord(record.strTimestamp, strTitle, strPerformer), false);
}

CorrectionResult CPlayLogCorrection::Remove(const PlayLogEntry& record)
{
    return Change(record, CString(), true);
}

CorrectionResult CPlayLogCorrection::Change(const PlayLogEntry& record, const CString& strNewLine, bool bRemove)
{
    CorrectionResult result;
    const CString& strLog = record.strLogName;
    result.error = CFileException(CFileException::none, -1, CFile::GetFullPath(strLog));
    if (strLog.IsEmpty()) { // the record never reached a log
        result.outcome = CorrectionOutcome::lineChanged;
        return result;
    }
    bool bOwn = m_ownLog.GetState() != CPlayLog::State::closed &&
                CFile::GetFullPath(m_ownLog.GetFilePath()) == CFile::GetFullPath(strLog);
    if (bOwn)
        m_ownLog.CloseForRewrite();

    // Held deny-write while it is read and copied: no writer appends
    // meanwhile. Only a reader keeps this open out for a while; another
    // copy's writer keeps it out for good.
    CFile log;
    Attempt opened = RetryUntil(m_heldWait, kHeldRetry, [&] {
        CFileException error;
        if (log.Open(strLog, CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
            try {
                if (log.LockRange(CPlayLog::kWriterMark, 1))
                    return Attempt::done;
                result.outcome = CorrectionOutcome::writtenByOther;
            } catch (const CFileException& e) {
                result.outcome = CorrectionOutcome::failed;
                result.error = e;
            }
            log.Abort();
            return Attempt::giveUp;
        }
        result.error = error;
        if (error.m_cause == CFileException::fileNotFound) {
            result.outcome = CorrectionOutcome::lineChanged;
            return Attempt::giveUp;
        }
        if (!IsHeld(error)) {
            result.outcome = CorrectionOutcome::failed;
            return Attempt::giveUp;
        }
        if (IsWrittenByOther(strLog)) {
            result.outcome = CorrectionOutcome::writtenByOther;
            return Attempt::giveUp;
        }
        result.outcome = CorrectionOutcome::inUse;
        return Attempt::tryAgain;
    });
    if (opened == Attempt::done) {
        try {
            result = Rewrite(record, strNewLine, bRemove, log);
        } catch (const CFileException& e) {
            result.outcome = CorrectionOutcome::failed;
            result.error = e;
        }
    }
    log.Abort();
    if (result.outcome == CorrectionOutcome::writtenByOther || result.outcome == CorrectionOutcome::lineChanged)
        result.error = CFileException(CFileException::none, -1, CFile::GetFullPath(strLog));

    if (bOwn && !m_ownLog.ReopenAfterRewrite()) {
        result.bReopenFailed = true;
        result.reopenError = m_ownLog.GetOpenError();
    }
    return result;
}

CorrectionResult CPlayLogCorrection::Rewrite(const PlayLogEntry& record, const CString& strNewLine, bool bRemove,
                                             CFile& log)
{
    CorrectionResult result;
    result.error = CFileException(CFileException::none, -1, log.GetFilePath());
    const CString strOldLine = FormatEntryRecord(record);
    const std::string old = std::string(strOldLine.View()) + "\r\n";
    const ULONGLONG nLength = log.GetLength();
    if (!HoldsAt(log, record.nOffset, old, nLength)) {
        result.outcome = CorrectionOutcome::lineChanged;
        return result;
    }
    const std::string replacement = bRemove ? std::string() : std::string(strNewLine.View()) + "\r\n";

    // The trail's line is on the disk before the log changes; a change that
    // fails takes it out again.
    CString strTrail = record.strLogName.Left(FolderPartLength(record.strLogName)) + kTrailName;
    CStdioFile trail;
    if (!OpenWaiting(trail, strTrail,
                     CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite, kTrailWait,
                     result.error)) {
        result.outcome = CorrectionOutcome::trailFailed;
        return result;
    }
    ULONGLONG nTrailEnd = 0;
    try {
        nTrailEnd = trail.Seek(0, CFile::end);
        trail.WriteString(TrailLine(record.strLogName, strOldLine, bRemove ? CString(kRemovedMark) : strNewLine));
        trail.Flush();
    } catch (const CFileException& e) {
        try {
            trail.SetLength(nTrailEnd);
        } catch (const CFileException&) {
            // A torn trail line says nothing that the log does not show.
        }
        trail.Abort();
        result.outcome = CorrectionOutcome::trailFailed;
        result.error = e;
        return result;
    }

    try {
        CFileException syncError;
        BOOL bSynced = WriteFileAtomically(
            CFile::LinkTarget(record.strLogName),
            [&](CStdioFile& temp) {
                log.Seek(0, CFile::begin);
                CopyBytes(log, temp, record.nOffset);
                if (!replacement.empty())
                    temp.Write(replacement.data(), UINT(replacement.size()));
                log.Seek(LONGLONG(record.nOffset + old.size()), CFile::begin);
                CopyBytes(log, temp, nLength - record.nOffset - old.size());
                // Under Windows an open file, even this one, cannot be
                // replaced.
                log.Close();
            },
            syncError);
        result.outcome = bSynced ? CorrectionOutcome::done : CorrectionOutcome::doneUnconfirmed;
        if (!bSynced)
            result.error = syncError;
        result.nShift = LONGLONG(replacement.size()) - LONGLONG(old.size());
    } catch (const CFileException& e) {
        try {
            trail.SetLength(nTrailEnd);
        } catch (const CFileException&) {
            // The trail then names a change that the log shows was not made.
        }
        bool bHeld = IsHeld(e) || e.m_cause == CFileException::accessDenied;
        result.outcome = bHeld ? CorrectionOutcome::inUse : CorrectionOutcome::failed;
        result.error = e;
    }
    trail.Abort(); // its line was flushed, or cut off again
    return result;
}

void CPlayLogCorrection::RemoveLeftovers()
{
    constexpr std::string_view kLog = ".log.";
    std::set<std::string> logs;
    for (const CString& strName : ListFilesStartingWith(kPlayLogNamePrefix)) {
        std::string_view name = strName.View();
        size_t nAt = name.find(kLog);
        if (nAt != std::string_view::npos && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
            logs.insert(std::string(name.substr(0, nAt + kLog.size() - 1)));
    }
    for (const std::string& log : logs)
        CFile::RemoveAbandonedTempFiles(CString(log.c_str()), kLeftoverAgeMs);
}
