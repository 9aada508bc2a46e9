#include "records/PlayLogReader.h"

#include "platform/Clock.h"
#include "platform/FolderNames.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kEntryCodes = ",100,201,200,\"";
constexpr std::string_view kEntryEnd = "\",\"\\\\manually\\entered\\song.mp3\"";
constexpr std::string_view kFieldSeparator = "\",\"";
constexpr size_t kTimestampLength = 19;

// "YYYY.MM.DD HH:MM:SS": digits where digits belong, the separators between.
bool IsTimestamp(std::string_view text)
{
    constexpr std::string_view kForm = "0000.00.00 00:00:00";
    for (size_t i = 0; i < kForm.size(); ++i) {
        bool bDigit = text[i] >= '0' && text[i] <= '9';
        if (kForm[i] == '0' ? !bDigit : text[i] != kForm[i])
            return false;
    }
    return true;
}

// An entry with where it was read, for the order among equal timestamps.
struct ReadEntry {
    PlayLogEntry entry;
    size_t nFile;
    size_t nLine;
};

// Appends the entry records of one log; a log that cannot be opened or read
// to its end gives what was read before.
void ReadLog(const CString& strName, size_t nFile, std::vector<ReadEntry>& entries)
{
    CStdioFile file;
    // Read only and sharing everything: the copy of the tool that holds the
    // log open for writing must never be kept out or waited for.
    if (!file.Open(strName, CFile::modeRead | CFile::shareDenyNone))
        return;
    try {
        CString line;
        PlayLogEntry entry;
        for (size_t nLine = 0; file.ReadString(line); ++nLine)
            if (CPlayLogReader::ParseEntryRecord(line, entry))
                entries.push_back({std::move(entry), nFile, nLine});
    } catch (const CFileException&) {
        // An old log that cannot be read is not worth stopping the start for.
    }
    file.Abort();
}

} // namespace

BOOL CPlayLogReader::ParseEntryRecord(const CString& line, PlayLogEntry& entry)
{
    std::string_view text = line.View();
    size_t nHead = kTimestampLength + kEntryCodes.size();
    if (text.size() < nHead + kFieldSeparator.size() + kEntryEnd.size())
        return FALSE;
    if (!IsTimestamp(text) || text.substr(kTimestampLength, kEntryCodes.size()) != kEntryCodes ||
        text.substr(text.size() - kEntryEnd.size()) != kEntryEnd)
        return FALSE;
    std::string_view fields = text.substr(nHead, text.size() - nHead - kEntryEnd.size());
    size_t nSplit = fields.find(kFieldSeparator);
    if (nSplit == std::string_view::npos || fields.find(kFieldSeparator, nSplit + 1) != std::string_view::npos)
        return FALSE;
    entry.strTimestamp = line.Left(int(kTimestampLength));
    entry.strTitle = line.Mid(int(nHead), int(nSplit));
    entry.strPerformer =
        line.Mid(int(nHead + nSplit + kFieldSeparator.size()), int(fields.size() - nSplit - kFieldSeparator.size()));
    return TRUE;
}

std::vector<PlayLogEntry> CPlayLogReader::ReadToday() const
{
    CString strPrefix = FormatCurrentTime("QV%Y%m%d");
    // A clock that cannot be read as local time names no day.
    if (strPrefix.Left(2) != "QV")
        return {};
    return ReadLogs(strPrefix);
}

std::vector<PlayLogEntry> CPlayLogReader::ReadLogs(const CString& strPrefix) const
{
    CStringArray names = ListFilesStartingWith(strPrefix);
    std::vector<CString> sorted(names.begin(), names.end());
    // Log names carry their start time: in name order, later logs come later.
    std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.View() < b.View(); });

    std::vector<ReadEntry> entries;
    for (size_t i = 0; i < sorted.size(); ++i)
        ReadLog(sorted[i], i, entries);

    auto newer = [](const ReadEntry& a, const ReadEntry& b) {
        int nOrder = a.entry.strTimestamp.View().compare(b.entry.strTimestamp.View());
        if (nOrder != 0)
            return nOrder > 0;
        return a.nFile != b.nFile ? a.nFile > b.nFile : a.nLine > b.nLine;
    };
    size_t nKept = std::min(entries.size(), m_nMaxEntries);
    std::partial_sort(entries.begin(), entries.begin() + ptrdiff_t(nKept), entries.end(), newer);

    std::vector<PlayLogEntry> result;
    result.reserve(nKept);
    for (size_t i = 0; i < nKept; ++i)
        result.push_back(std::move(entries[i].entry));
    return result;
}
