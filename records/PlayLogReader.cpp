#include "records/PlayLogReader.h"

#include "platform/Clock.h"
#include "platform/FolderNames.h"
#include "platform/StdioFile.h"

#include <algorithm>

namespace {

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
            if (ParsePlayLogRecord(line.View(), entry) == PlayLogRecord::entry)
                entries.push_back({std::move(entry), nFile, nLine});
    } catch (const CFileException&) {
        // An old log that cannot be read is not worth stopping the start for.
    }
    file.Abort();
}

} // namespace

std::vector<PlayLogEntry> CPlayLogReader::ReadToday() const
{
    CString strDay = FormatCurrentTime("%Y%m%d");
    // A clock that cannot be read as local time names no day.
    if (strDay == "Invalid DateTime")
        return {};
    return ReadLogs(strDay);
}

std::vector<PlayLogEntry> CPlayLogReader::ReadLogs(const CString& strDay) const
{
    CStringArray names = ListFilesStartingWith(kPlayLogNamePrefix + strDay);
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
