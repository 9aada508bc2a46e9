// CPlayLogReader: reads back the entry records of the day's play logs, so
// that a tool started again in the middle of a shift shows what was already
// logged. It only reads: every log is opened shared, so that the copy of the
// tool that writes it goes on undisturbed, and a file that cannot be opened
// or read is passed over. Only lines exactly in the form that CPlayLog
// writes for an entry are taken (ParsePlayLogRecord); anything else (a line
// torn by a crash, other codes, lines of other programs) is skipped and the
// file left as it is. Each log is read from its end, as far back as the
// history needs, so that a log of any size costs one read buffer and the
// rows kept.
#pragma once

#include "records/PlayLogFormat.h"

#include <vector>

class CPlayLogReader {
public:
    // A day has thousands of entries; the history needs the latest ones.
    static constexpr size_t kMaxEntries = 1000;

    explicit CPlayLogReader(size_t nMaxEntries = kMaxEntries) : m_nMaxEntries(nMaxEntries) {}

    // The entry records of today's play logs in the working folder.
    std::vector<PlayLogEntry> ReadToday() const;
    // The entry records of the play logs of the day (strDay as "%Y%m%d") in
    // the working folder: only files named exactly as CPlayLog names its
    // logs (IsPlayLogNameOfDay), so a copy made by hand is not read twice.
    // Newest first (by timestamp; for equal ones the later file, then the
    // later line), at most the newest m_nMaxEntries. A log's records are
    // taken from its last line back, at most m_nMaxEntries of each. A Ctrl-Z
    // byte is a byte like any other here: older copies of the tool could log
    // one inside a record, and the records after it still count.
    std::vector<PlayLogEntry> ReadLogs(const CString& strDay) const;

private:
    size_t m_nMaxEntries;
};
