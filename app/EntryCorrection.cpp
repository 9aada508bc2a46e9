#include "app/EntryCorrection.h"

namespace {

// A row that is not there has no record to change.
CorrectionResult NoSuchRow()
{
    CorrectionResult result;
    result.outcome = CorrectionOutcome::lineChanged;
    return result;
}

} // namespace

CorrectionResult CEntryCorrection::Correct(int nRow, const CString& strTitle, const CString& strPerformer)
{
    const PlayLogEntry* pRecord = Row(nRow);
    if (!pRecord)
        return NoSuchRow();
    CorrectionResult result = m_correction.Correct(*pRecord, strTitle, strPerformer);
    if (result.Changed()) {
        PlayLogEntry& row = m_rows[size_t(nRow)];
        row.strTitle = strTitle;
        row.strPerformer = strPerformer;
        Shift(row, result.nShift);
    }
    return result;
}

CorrectionResult CEntryCorrection::Remove(int nRow)
{
    const PlayLogEntry* pRecord = Row(nRow);
    if (!pRecord)
        return NoSuchRow();
    CorrectionResult result = m_correction.Remove(*pRecord);
    if (result.Changed()) {
        PlayLogEntry removed = *pRecord;
        m_rows.erase(m_rows.begin() + nRow);
        Shift(removed, result.nShift);
    }
    return result;
}

void CEntryCorrection::Shift(const PlayLogEntry& changed, LONGLONG nShift)
{
    // The reader names a log as found in the folder, the writer by its full
    // path.
    CString strLog = CFile::GetFullPath(changed.strLogName);
    for (PlayLogEntry& row : m_rows)
        if (row.nOffset > changed.nOffset && CFile::GetFullPath(row.strLogName) == strLog)
            row.nOffset = ULONGLONG(LONGLONG(row.nOffset) + nShift);
}
