// CPlayLogReader: reads back the entry records of the day's play logs, so
// that a tool started again in the middle of a shift shows what was already
// logged. It only reads: every log is opened shared, so that the copy of the
// tool that writes it goes on undisturbed, and a file that cannot be opened
// or read is passed over. Only lines exactly in the form that CPlayLog
// writes for an entry are taken; anything else (a line torn by a crash,
// other codes, lines of other programs) is skipped and the file left as it is.
#pragma once

#include "platform/StringArray.h"

#include <vector>

// One entry record as it was logged.
struct PlayLogEntry {
    CString strTimestamp; // "%Y.%m.%d %H:%M:%S"
    CString strTitle;
    CString strPerformer;

    // The "%H:%M:%S" part of the timestamp, as the history shows it.
    CString TimeOfDay() const { return strTimestamp.Mid(11, 8); }
};

class CPlayLogReader {
public:
    // A day has thousands of entries; the history needs the latest ones.
    static constexpr size_t kMaxEntries = 1000;

    explicit CPlayLogReader(size_t nMaxEntries = kMaxEntries) : m_nMaxEntries(nMaxEntries) {}

    // The entry records of the play logs of today (names starting with
    // "QV%Y%m%d" for the present day) in the working folder.
    std::vector<PlayLogEntry> ReadToday() const;
    // The entry records of the play logs in the working folder whose names
    // start with strPrefix: newest first (by timestamp; for equal ones the
    // later file, then the later line), at most the newest m_nMaxEntries.
    std::vector<PlayLogEntry> ReadLogs(const CString& strPrefix) const;

    // TRUE when the line is an entry record as CPlayLog writes it:
    //   YYYY.MM.DD HH:MM:SS,100,201,200,"title","performer","\\manually\entered\song.mp3"
    // A title or performer may hold quotes and commas (they are logged as
    // typed), but a line in which "," occurs more than once between the
    // codes and the path cannot be split for sure and is not taken.
    static BOOL ParseEntryRecord(const CString& line, PlayLogEntry& entry);

private:
    size_t m_nMaxEntries;
};
