#include "records/PlayLogFormat.h"

#include "platform/Clock.h"

namespace {

constexpr std::string_view kEntryCodes = ",100,201,200,";
constexpr std::string_view kClosingCodes = ",100,201,202,";
// The file an entry played: a song entered by hand has none, so every entry
// names the same one.
constexpr std::string_view kEntryPath = "\\\\manually\\entered\\song.mp3";
constexpr std::string_view kFieldSeparator = "\",\"";
constexpr std::string_view kTimestampForm = "0000.00.00 00:00:00"; // 0: a digit
constexpr std::string_view kNamePrefix = kPlayLogNamePrefix;
constexpr std::string_view kNameSuffix = ".log";

CString FormatRecord(const CString& strTimestamp, std::string_view codes, std::string_view title,
                     std::string_view performer, std::string_view path)
{
    // Built by appending, not by one Format: the texts may hold NUL bytes.
    CString strLine = strTimestamp;
    for (std::string_view part : {codes, std::string_view("\""), title, kFieldSeparator, performer, kFieldSeparator,
                                  path, std::string_view("\"")})
        strLine.Append(part.data(), int(part.size()));
    return strLine;
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool HasForm(std::string_view text, std::string_view form)
{
    if (text.size() < form.size())
        return false;
    for (size_t i = 0; i < form.size(); ++i)
        if (form[i] == '0' ? !IsDigit(text[i]) : text[i] != form[i])
            return false;
    return true;
}

bool ConsumeFront(std::string_view& text, std::string_view part)
{
    if (text.substr(0, part.size()) != part)
        return false;
    text.remove_prefix(part.size());
    return true;
}

bool ConsumeBack(std::string_view& text, std::string_view part)
{
    if (text.size() < part.size() || text.substr(text.size() - part.size()) != part)
        return false;
    text.remove_suffix(part.size());
    return true;
}

// Takes the line after its timestamp apart as FormatRecord put it together,
// for the codes and the path of one kind of record.
bool SplitRecord(std::string_view fields, std::string_view codes, std::string_view path, std::string_view& title,
                 std::string_view& performer)
{
    if (!ConsumeFront(fields, codes) || !ConsumeFront(fields, "\"") || !ConsumeBack(fields, "\"") ||
        !ConsumeBack(fields, path) || !ConsumeBack(fields, kFieldSeparator))
        return false;
    size_t nSplit = fields.find(kFieldSeparator);
    if (nSplit == std::string_view::npos || fields.find(kFieldSeparator, nSplit + 1) != std::string_view::npos)
        return false;
    title = fields.substr(0, nSplit);
    performer = fields.substr(nSplit + kFieldSeparator.size());
    return true;
}

} // namespace

CString FormatEntryRecord(const CString& strTimestamp, const CString& strTitle, const CString& strPerformer)
{
    return FormatRecord(strTimestamp, kEntryCodes, strTitle.View(), strPerformer.View(), kEntryPath);
}

CString FormatClosingRecord(const CString& strTimestamp)
{
    return FormatRecord(strTimestamp, kClosingCodes, "", "", "");
}

PlayLogRecord ParsePlayLogRecord(std::string_view line, PlayLogEntry& entry)
{
    if (!HasForm(line, kTimestampForm))
        return PlayLogRecord::other;
    std::string_view rest = line.substr(kTimestampForm.size());
    std::string_view title, performer;
    PlayLogRecord kind = PlayLogRecord::other;
    if (SplitRecord(rest, kEntryCodes, kEntryPath, title, performer))
        kind = PlayLogRecord::entry;
    else if (SplitRecord(rest, kClosingCodes, "", title, performer) && title.empty() && performer.empty())
        kind = PlayLogRecord::closing;
    else
        return PlayLogRecord::other;
    entry.strTimestamp = CString(line.substr(0, kTimestampForm.size()));
    entry.strTitle = CString(title);
    entry.strPerformer = CString(performer);
    return kind;
}

CString PlayLogFileName(char chDigit)
{
    // The prefix inside the pattern: a clock that gives no local time names
    // the log "Invalid DateTime" + digit + ".log", as it always has.
    CString strName = FormatCurrentTime("QV%Y%m%d%H%M%S");
    strName += chDigit;
    strName.Append(kNameSuffix.data(), int(kNameSuffix.size()));
    return strName;
}

BOOL IsPlayLogNameOfDay(std::string_view name, std::string_view day)
{
    // The day, the time of day and the digit.
    constexpr std::string_view kDigits = "000000000000000";
    if (day.size() != 8 || !HasForm(day, kDigits.substr(0, 8)))
        return FALSE;
    return ConsumeFront(name, kNamePrefix) && ConsumeFront(name, day) && ConsumeBack(name, kNameSuffix) &&
           name.size() == kDigits.size() - day.size() && HasForm(name, kDigits.substr(day.size()));
}
