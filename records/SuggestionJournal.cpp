#include "records/SuggestionJournal.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/RetryUntil.h"
#include "records/LockWait.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The byte whose lock is the journal's: far past any end the file reaches,
// so that the lock keeps no reader from the lines (Windows' locks are
// mandatory), and within what every system's locks can name.
constexpr ULONGLONG kLockOffset = 1ULL << 62;
// A reader that finds the journal emptied while it read starts again, this
// often at most.
constexpr int kReadTries = 3;

// "#", 16 hexadecimal digits, CR LF.
constexpr ULONGLONG kHeaderLength = 19;
// The filling of a journal whose first line is no header.
constexpr unsigned long long kUnknownFilling = ~0ULL;

// A number for a new filling that no other copy, here or on another
// computer, picks at the same time.
unsigned long long NewFilling()
{
    unsigned long long n = UniqueNumber();
    return n == kUnknownFilling ? 1 : n;
}

// "#" or "=" and the number in 16 hexadecimal digits, then CR LF.
std::string NumberLine(char chKind, unsigned long long n)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%c%016llx\r\n", chKind, n);
    return sz;
}

// 16 lower-case hexadecimal digits; 0 for anything else.
unsigned long long ParseNumber(std::string_view digits)
{
    unsigned long long n = 0;
    for (char ch : digits) {
        int nDigit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (nDigit < 0 || digits.size() != 16)
            return 0;
        n = n << 4 | unsigned(nDigit);
    }
    return n;
}

std::string ReadBytes(CFile& file, ULONGLONG nFrom, ULONGLONG nTo)
{
    std::string bytes(size_t(nTo - nFrom), '\0');
    file.Seek(LONGLONG(nFrom), CFile::begin);
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        UINT nRead = file.Read(bytes.data() + nDone, UINT(std::min<size_t>(bytes.size() - nDone, 1u << 20)));
        if (nRead == 0)
            break; // cut meanwhile: the whole lines are what counts
        nDone += nRead;
    }
    bytes.resize(nDone);
    return bytes;
}

// The journal's first line: which filling, and where its changes begin.
struct Top {
    unsigned long long nFilling = 0; // 0: an empty file
    ULONGLONG nBody = 0;
};

Top ReadTop(CFile& file, ULONGLONG nLength)
{
    if (nLength == 0)
        return Top();
    std::string first = ReadBytes(file, 0, std::min(nLength, kHeaderLength));
    if (first.size() == kHeaderLength && first[0] == '#' && first.compare(17, 2, "\r\n") == 0) {
        unsigned long long n = ParseNumber(std::string_view(first).substr(1, 16));
        if (n != 0)
            return {n, kHeaderLength};
    }
    // Not written by a journal's writer: its first line is skipped.
    size_t nLf = first.find('\n');
    ULONGLONG nBody = nLf == std::string::npos ? nLength : ULONGLONG(nLf + 1);
    if (nLf == std::string::npos && nLength > kHeaderLength) {
        std::string rest = ReadBytes(file, kHeaderLength, nLength);
        size_t n = rest.find('\n');
        nBody = n == std::string::npos ? nLength : kHeaderLength + n + 1;
    }
    return {kUnknownFilling, nBody};
}

const char kSavedMark = '=';

// The changes of the whole lines in bytes; returns the bytes they take.
size_t ParseLines(std::string_view bytes, JournalRead& read)
{
    size_t nStart = 0;
    for (size_t nLf; (nLf = bytes.find('\n', nStart)) != std::string_view::npos; nStart = nLf + 1) {
        std::string_view line = bytes.substr(nStart, nLf - nStart);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() == 17 && line[0] == kSavedMark)
            read.saves.push_back(ParseNumber(line.substr(1)));
        else if (!line.empty() && (line[0] == '+' || line[0] == '-'))
            read.entries.push_back({JournalEntry::Change(line[0]), CString(line.substr(1))});
    }
    return nStart;
}

// Reads the changes after pos (from the top of the filling when pos is in
// another one) up to nLength.
void ReadBody(CFile& file, const Top& top, ULONGLONG nLength, JournalPosition& pos, JournalRead& read)
{
    if (top.nFilling != pos.nFilling || pos.nOffset < top.nBody || pos.nOffset > nLength) {
        if (pos.nFilling != 0) {
            read.bRefilled = true;
            read.saves.push_back(top.nFilling);
        }
        pos = {top.nFilling, top.nBody};
    }
    if (pos.nOffset < nLength)
        pos.nOffset += ParseLines(ReadBytes(file, pos.nOffset, nLength), read);
}

// Takes the journal's lock, waiting while another copy holds it.
BOOL LockJournal(CFile& file, CFileException& error)
{
    if (RetryUntil(kLockWait, kLockRetry,
                   [&] { return file.LockRange(kLockOffset, 1) ? Attempt::done : Attempt::tryAgain; }) == Attempt::done)
        return TRUE;
    error = CFileException(CFileException::lockViolation, -1, file.GetFilePath());
    return FALSE;
}

// Under the lock: a last line without its line end was left by a writer
// that died (or failed and could not cut it); it is cut off. Returns the
// length after.
ULONGLONG CutTornLine(CFile& file, ULONGLONG nLength)
{
    if (nLength == 0 || file.EndsWithLineEnd())
        return nLength;
    constexpr ULONGLONG kStep = 64 * 1024;
    for (ULONGLONG nTo = nLength; nTo > 0;) {
        ULONGLONG nFrom = nTo > kStep ? nTo - kStep : 0;
        std::string bytes = ReadBytes(file, nFrom, nTo);
        size_t nLf = bytes.rfind('\n');
        if (nLf != std::string::npos) {
            file.SetLength(nFrom + nLf + 1);
            return nFrom + nLf + 1;
        }
        nTo = nFrom;
    }
    file.SetLength(0);
    return 0;
}

void Write(CFile& file, const std::string& bytes)
{
    file.Write(bytes.data(), UINT(bytes.size()));
}

} // namespace

CString JournalFileName(LPCTSTR pszListName)
{
    return CString(pszListName) + ".journal";
}

CStringArray ApplyJournalEntries(const CStringArray& lines, const std::vector<JournalEntry>& entries)
{
    if (entries.empty())
        return lines;
    // Where each text that a change names stands; the rest is only copied.
    std::unordered_map<std::string_view, std::vector<size_t>> where;
    for (const JournalEntry& entry : entries)
        where.emplace(entry.text.View(), std::vector<size_t>());
    std::vector<CString> out(lines.begin(), lines.end());
    for (size_t i = 0; i < out.size(); ++i)
        if (auto it = where.find(out[i].View()); it != where.end())
            it->second.push_back(i);
    std::vector<bool> gone(out.size());
    for (const JournalEntry& entry : entries) {
        std::vector<size_t>& at = where[entry.text.View()];
        if (entry.change == JournalEntry::Change::removed) {
            for (size_t i : at)
                gone[i] = true;
            at.clear();
        } else if (at.empty()) {
            at.push_back(out.size());
            out.push_back(entry.text);
            gone.push_back(false);
        }
    }
    CStringArray result;
    result.Reserve(INT_PTR(out.size()));
    for (size_t i = 0; i < out.size(); ++i)
        if (!gone[i])
            result.Add(std::move(out[i]));
    return result;
}

CSuggestionJournal::CSuggestionJournal(LPCTSTR pszListName) : m_strName(JournalFileName(pszListName)) {}

BOOL CSuggestionJournal::ReadNew(JournalPosition& pos, JournalRead& read, CFileException& error)
{
    CFile file;
    // A link is refused, as where the journal is written: a change that
    // another account planted elsewhere is no change of this list.
    if (!file.Open(m_strName, CFile::modeRead | CFile::shareDenyNone | CFile::shareDelete | CFile::modeNoLink,
                   &error)) {
        if (error.m_cause != CFileException::fileNotFound)
            return FALSE;
        error = CFileException();
        if (pos.nFilling != 0) {
            read.bRefilled = true;
            read.saves.push_back(0);
        }
        pos = JournalPosition();
        return TRUE;
    }
    try {
        // A save may empty the journal and others append to its new filling
        // while this reads: then the bytes read at the old offsets may be
        // pieces of new lines. The first line, read again after them, says
        // so; what was read is dropped, and the new filling read from its
        // top. A journal emptied again and again is read the next time.
        for (int nTry = 0; nTry < kReadTries; ++nTry) {
            ULONGLONG nLength = file.GetLength();
            Top top = ReadTop(file, nLength);
            JournalPosition at = pos;
            JournalRead got;
            ReadBody(file, top, nLength, at, got);
            if (ReadTop(file, file.GetLength()).nFilling != top.nFilling)
                continue;
            pos = at;
            read.entries.insert(read.entries.end(), got.entries.begin(), got.entries.end());
            read.bRefilled |= got.bRefilled;
            read.saves.insert(read.saves.end(), got.saves.begin(), got.saves.end());
            break;
        }
    } catch (const CFileException& e) {
        error = e;
        return FALSE;
    }
    file.Abort(); // only read: closing can lose nothing
    return TRUE;
}

BOOL CSuggestionJournal::Append(const JournalEntry& entry, JournalPosition& pos, JournalRead& others,
                                CFileException& error)
{
    if (entry.text.View().find('\n') != std::string_view::npos) {
        // A line break would make two lines of one change.
        error = CFileException(CFileException::genericException, -1, CFile::GetFullPath(m_strName));
        return FALSE;
    }
    std::string line(1, char(entry.change));
    line.append(entry.text.View());
    line.append("\r\n");
    return AppendLine(line, pos, others, error);
}

BOOL CSuggestionJournal::AppendLine(const std::string& line, JournalPosition& pos, JournalRead& others,
                                    CFileException& error)
{
    CFile file;
    // Others read and append while this copy has the file open; a link is
    // refused, so that the changes go nowhere else.
    if (!file.Open(m_strName,
                   CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone |
                       CFile::shareDelete | CFile::modeNoLink,
                   &error))
        return FALSE;
    ULONGLONG nEnd = 0;
    bool bWriting = false;
    try {
        if (!LockJournal(file, error))
            return FALSE;
        nEnd = CutTornLine(file, file.GetLength());
        bWriting = true;
        Top top;
        if (nEnd == 0) {
            top = {NewFilling(), kHeaderLength};
            file.Seek(0, CFile::begin);
            Write(file, NumberLine('#', top.nFilling));
            nEnd = kHeaderLength;
        } else {
            top = ReadTop(file, nEnd);
        }
        ReadBody(file, top, nEnd, pos, others);
        file.Seek(LONGLONG(nEnd), CFile::begin);
        Write(file, line);
        file.Flush();
        pos = {top.nFilling, nEnd + line.size()};
    } catch (const CFileException& e) {
        error = e;
        if (bWriting) {
            try {
                file.SetLength(nEnd); // this line's part, if any; the next writer cuts it otherwise
            } catch (const CFileException&) {
            }
        }
        file.Abort();
        return FALSE;
    }
    file.Abort(); // flushed; closing ends the lock
    return TRUE;
}

unsigned long long CSuggestionJournal::ListSaved(JournalPosition& pos) noexcept
{
    if (EmptyIfMerged(pos))
        return pos.nFilling;
    unsigned long long nSave = NewFilling();
    JournalRead others;
    CFileException error;
    return AppendLine(NumberLine(kSavedMark, nSave), pos, others, error) ? nSave : 0;
}

BOOL CSuggestionJournal::EmptyIfMerged(JournalPosition& pos) noexcept
{
    if (pos.nFilling == 0)
        return FALSE; // there was no journal: the mark makes one
    CFile file;
    CFileException error;
    if (!file.Open(m_strName, CFile::modeReadWrite | CFile::shareDenyNone | CFile::shareDelete | CFile::modeNoLink,
                   &error))
        return FALSE;
    try {
        if (!LockJournal(file, error))
            return FALSE;
        ULONGLONG nLength = file.GetLength();
        Top top = ReadTop(file, nLength);
        if (top.nFilling != pos.nFilling || pos.nOffset > nLength)
            return FALSE;
        // Changes after pos, unless they are only a line that was never
        // finished.
        if (nLength > pos.nOffset && ReadBytes(file, pos.nOffset, nLength).find('\n') != std::string::npos)
            return FALSE;
        unsigned long long nFilling = NewFilling();
        file.SetLength(0);
        file.Seek(0, CFile::begin);
        Write(file, NumberLine('#', nFilling));
        file.Flush();
        pos = {nFilling, kHeaderLength};
    } catch (const CFileException&) {
        file.Abort();
        return FALSE;
    }
    file.Abort();
    return TRUE;
}
