#include "records/PlayLogReader.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/FolderNames.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The lines of a file from its last to its first, read backwards through
// one buffer. A line ends at LF, and a CR before that LF belongs to the line
// end (the text mode the log is written in). A line longer than the buffer
// is passed over: no record the dialog makes comes near that length.
class CLinesFromEnd {
public:
    explicit CLinesFromEnd(CFile& file) : m_file(file), m_nPos(file.GetLength())
    {
        Fill();
        // A file that ends with its line end has no empty line after it.
        m_bLineEnd = m_nHeld > 0 && m_buffer[m_nHeld - 1] == '\n';
        m_nHeld -= m_bLineEnd ? 1 : 0;
    }

    // The line before the one given last, starting with the file's last
    // line, and where it starts in the file; FALSE when none is left.
    BOOL Previous(std::string_view& line, ULONGLONG& nStart)
    {
        for (;;) {
            size_t nLineEnd = m_buffer.rfind('\n', m_nHeld == 0 ? 0 : m_nHeld - 1);
            if (m_nHeld == 0 || nLineEnd == std::string::npos) {
                if (m_nPos > 0) {
                    if (m_nHeld == m_buffer.size()) {
                        m_bSkipping = true;
                        m_nHeld = 0;
                    }
                    Fill();
                    continue;
                }
                if (m_bDone)
                    return FALSE;
                m_bDone = true;
                nLineEnd = std::string::npos; // the file's first line
            }
            size_t nFirst = nLineEnd + 1; // 0 for the first line
            line = std::string_view(m_buffer.data() + nFirst, m_nHeld - nFirst);
            nStart = m_nPos + nFirst;
            m_nHeld = nFirst == 0 ? 0 : nLineEnd;
            if (m_bLineEnd && !line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            m_bLineEnd = true;
            if (m_bSkipping) {
                m_bSkipping = false; // the start of the long line
                continue;
            }
            return TRUE;
        }
    }

private:
    static constexpr size_t kBufferSize = 256 * 1024;

    // Reads the bytes before those held, in front of them.
    void Fill()
    {
        size_t nRead = size_t(std::min<ULONGLONG>(m_nPos, m_buffer.size() - m_nHeld));
        std::memmove(m_buffer.data() + nRead, m_buffer.data(), m_nHeld);
        m_nPos -= nRead;
        m_file.Seek(LONGLONG(m_nPos), CFile::begin);
        for (size_t nDone = 0; nDone < nRead;) {
            UINT n = m_file.Read(m_buffer.data() + nDone, UINT(nRead - nDone));
            if (n == 0)
                CFileException::Throw(CFileException::endOfFile, 0, m_file.GetFilePath());
            nDone += n;
        }
        m_nHeld += nRead;
    }

    CFile& m_file;
    std::string m_buffer = std::string(kBufferSize, '\0');
    ULONGLONG m_nPos;         // where the bytes held start in the file
    size_t m_nHeld = 0;       // bytes at the buffer's start, not yet given
    bool m_bLineEnd = false;  // the bytes held end before a line end
    bool m_bSkipping = false; // the bytes held belong to an overlong line
    bool m_bDone = false;     // the file's first line was given
};

// An entry with where it was read, for the order among equal timestamps.
struct ReadEntry {
    PlayLogEntry entry;
    size_t nFile;
    ULONGLONG nOffset;
};

bool Newer(const ReadEntry& a, const ReadEntry& b)
{
    int nOrder = a.entry.strTimestamp.View().compare(b.entry.strTimestamp.View());
    if (nOrder != 0)
        return nOrder > 0;
    return a.nFile != b.nFile ? a.nFile > b.nFile : a.nOffset > b.nOffset;
}

// Appends the newest nMax entry records of one log, newest first; a log that
// cannot be opened or read gives what was read before.
void ReadLog(const CString& strName, size_t nFile, size_t nMax, std::vector<ReadEntry>& entries)
{
    CFile file;
    // Read only and sharing everything: the copy of the tool that holds the
    // log open for writing must never be kept out or waited for.
    if (!file.Open(strName, CFile::modeRead | CFile::shareDenyNone))
        return;
    try {
        CLinesFromEnd lines(file);
        std::string_view line;
        ULONGLONG nOffset = 0;
        PlayLogEntry entry;
        for (size_t nTaken = 0; nTaken < nMax && lines.Previous(line, nOffset);)
            if (ParsePlayLogRecord(line, entry) == PlayLogRecord::entry) {
                entry.strLogName = strName;
                entry.nOffset = nOffset;
                entries.push_back({std::move(entry), nFile, nOffset});
                ++nTaken;
            }
    } catch (const CFileException&) {
        // An old log that cannot be read is not worth stopping the start for.
    }
    file.Abort();
}

} // namespace

std::vector<PlayLogEntry> CPlayLogReader::ReadToday() const
{
    return ReadLogs(FormatCurrentTime("%Y%m%d"));
}

std::vector<PlayLogEntry> CPlayLogReader::ReadLogs(const CString& strDay) const
{
    CStringArray names = ListFilesStartingWith(kPlayLogNamePrefix + strDay);
    std::vector<CString> sorted;
    for (const CString& strName : names)
        if (IsPlayLogNameOfDay(strName.View(), strDay.View()))
            sorted.push_back(strName);
    // Log names carry their start time: in name order, later logs come later.
    std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.View() < b.View(); });

    // The newest entries of the logs read so far, at most m_nMaxEntries once
    // a log is merged in.
    std::vector<ReadEntry> entries;
    for (size_t i = 0; i < sorted.size(); ++i) {
        ReadLog(sorted[i], i, m_nMaxEntries, entries);
        if (entries.size() > m_nMaxEntries) {
            std::nth_element(entries.begin(), entries.begin() + ptrdiff_t(m_nMaxEntries), entries.end(), Newer);
            entries.resize(m_nMaxEntries);
        }
    }
    std::sort(entries.begin(), entries.end(), Newer);

    std::vector<PlayLogEntry> result;
    result.reserve(entries.size());
    for (ReadEntry& entry : entries)
        result.push_back(std::move(entry.entry));
    return result;
}
