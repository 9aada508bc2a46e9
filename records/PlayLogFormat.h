// The play log's format: the names of its files and its two kinds of record
// line, in one place for the writer (CPlayLog) and the reader
// (CPlayLogReader). A log is named after the moment it was opened,
// "QV%Y%m%d%H%M%S" + one digit + ".log", and holds one line per record: a
// timestamp, three codes and three quoted fields. An entry record for each
// song entered, a closing record when the tool closes:
//   2005.06.08 15:31:04,100,201,200,"title","performer","\\manually\entered\song.mp3"
//   2005.06.08 17:45:03,100,201,202,"","",""
// The texts go between the quotes as they are, without escapes, so a quote
// or a comma in a title stays as typed; the reader therefore splits a line
// only where the split is certain.
#pragma once

#include "platform/String.h"

#include <string_view>

// One record as it was logged.
struct PlayLogEntry {
    CString strTimestamp; // "%Y.%m.%d %H:%M:%S"
    CString strTitle;
    CString strPerformer;
    // Where the record's line is: its log, named as the reader or the writer
    // was given it, and the offset of the line's first byte there.
    CString strLogName;
    ULONGLONG nOffset = 0;

    // The "%H:%M:%S" part of the timestamp, as the history shows it.
    CString TimeOfDay() const { return strTimestamp.Mid(11, 8); }
};

enum class PlayLogRecord { entry, closing, other };

// The strftime pattern of a record's timestamp.
constexpr const char* kPlayLogTimePattern = "%Y.%m.%d %H:%M:%S";

// The line of a record, without its line end. The texts keep all of their
// bytes; a timestamp that the clock could not give ("Invalid DateTime") is
// written as it is.
CString FormatEntryRecord(const CString& strTimestamp, const CString& strTitle, const CString& strPerformer);
CString FormatClosingRecord(const CString& strTimestamp);
// The line of an entry record as it was written (without its line end).
inline CString FormatEntryRecord(const PlayLogEntry& entry)
{
    return FormatEntryRecord(entry.strTimestamp, entry.strTitle, entry.strPerformer);
}

// What a line (without its line end) is: an entry record exactly as
// FormatEntryRecord writes it, with a timestamp of the form
// "YYYY.MM.DD HH:MM:SS", then entry holds its timestamp and texts; the
// closing record, then entry holds its timestamp; or anything else (a line
// torn by a crash, other codes or paths, lines of other programs). A title
// or performer may hold quotes and commas, but a line in which "," occurs
// more than once between the codes and the path cannot be split for sure
// and is other.
PlayLogRecord ParsePlayLogRecord(std::string_view line, PlayLogEntry& entry);

// What every log's name starts with.
constexpr const char* kPlayLogNamePrefix = "QV";
// The name of a log opened now; chDigit tells apart logs opened in the same
// second.
CString PlayLogFileName(char chDigit);
// TRUE when the name is exactly that of a log opened on the day (strDay as
// "%Y%m%d"): "QV", the day, six digits of the time, one digit, ".log".
BOOL IsPlayLogNameOfDay(std::string_view name, std::string_view day);
