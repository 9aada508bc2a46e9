// CEntryCorrection: the history's rows as the play log records they show,
// newest on top, so that the operator can correct or take out the record
// behind a row (CPlayLogCorrection). The rows are those of this run and
// today's of earlier runs in the folder; after a change the records after
// it in the same log are found where they moved to.
#pragma once

#include "records/PlayLogCorrection.h"

#include <vector>

class CEntryCorrection {
public:
    explicit CEntryCorrection(CPlayLog& playLog) : m_correction(playLog) {}

    // At start: the rows read back from the logs, newest first.
    void RowsShown(const std::vector<PlayLogEntry>& entries) { m_rows = entries; }
    // A record written by this run, as the new top row.
    void RowInserted(const PlayLogEntry& entry) { m_rows.insert(m_rows.begin(), entry); }
    // The record behind a row (0: the top one); nullptr when there is none.
    const PlayLogEntry* Row(int nRow) const
    {
        return nRow >= 0 && size_t(nRow) < m_rows.size() ? &m_rows[size_t(nRow)] : nullptr;
    }

    // The row's record gets the texts; the row keeps them once it did.
    CorrectionResult Correct(int nRow, const CString& strTitle, const CString& strPerformer);
    // The row's record goes from its log; the row goes with it.
    CorrectionResult Remove(int nRow);

private:
    // The records after the changed one in its log moved by nShift bytes.
    void Shift(const PlayLogEntry& changed, LONGLONG nShift);

    std::vector<PlayLogEntry> m_rows;
    CPlayLogCorrection m_correction;
};
