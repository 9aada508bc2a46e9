#include "records/SuggestionJournal.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/RetryUntil.h"
#include "records/LockWait.h"
#include "records/TextNumbers.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
// How much of the journal is read at a time.
constexpr ULONGLONG kReadPiece = 1 << 20;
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

// CRC-32 (as zip and PNG have it), continued from crc. Four bytes a step,
// through four tables (the byte's effect 0, 1, 2 and 3 bytes later): a
// start with a long journal checks every change.
uint32_t Crc32(uint32_t crc, std::string_view bytes)
{
    static const auto tables = [] {
        std::array<std::array<uint32_t, 256>, 4> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (size_t n = 1; n < 4; ++n)
            for (uint32_t i = 0; i < 256; ++i)
                t[n][i] = (t[n - 1][i] >> 8) ^ t[0][t[n - 1][i] & 0xFF];
        return t;
    }();
    auto byteAt = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[i])); };
    crc = ~crc;
    size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        crc ^= byteAt(i) | byteAt(i + 1) << 8 | byteAt(i + 2) << 16 | byteAt(i + 3) << 24;
        crc =
            tables[3][crc & 0xFF] ^ tables[2][(crc >> 8) & 0xFF] ^ tables[1][(crc >> 16) & 0xFF] ^ tables[0][crc >> 24];
    }
    for (; i < bytes.size(); ++i)
        crc = tables[0][(crc ^ byteAt(i)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The checksum of a change: of its sign and its text.
uint32_t ChangeSum(char chChange, std::string_view text)
{
    return Crc32(Crc32(0, std::string_view(&chChange, 1)), text);
}

// Lower-case hexadecimal digits, exactly nDigits of them; false for
// anything else.
bool ParseHex(std::string_view digits, size_t nDigits, unsigned long long& n)
{
    n = 0;
    if (digits.size() != nDigits)
        return false;
    for (char ch : digits) {
        int nDigit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (nDigit < 0)
            return false;
        n = n << 4 | unsigned(nDigit);
    }
    return true;
}

// 16 lower-case hexadecimal digits; 0 for anything else.
unsigned long long ParseNumber(std::string_view digits)
{
    unsigned long long n = 0;
    return ParseHex(digits, 16, n) ? n : 0;
}

// Into bytes, whose buffer a reader of many pieces uses again.
void ReadBytes(CFile& file, ULONGLONG nFrom, ULONGLONG nTo, std::string& bytes)
{
    bytes.resize(size_t(nTo - nFrom));
    file.Seek(LONGLONG(nFrom), CFile::begin);
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        UINT nRead = file.Read(bytes.data() + nDone, UINT(std::min<size_t>(bytes.size() - nDone, 1u << 20)));
        if (nRead == 0)
            break; // cut meanwhile: the whole lines are what counts
        nDone += nRead;
    }
    bytes.resize(nDone);
}

std::string ReadBytes(CFile& file, ULONGLONG nFrom, ULONGLONG nTo)
{
    std::string bytes;
    ReadBytes(file, nFrom, nTo, bytes);
    return bytes;
}

// The journal's first line: which filling, where its changes begin, and how
// many bytes of a first line that is no header are no changes either.
struct Top {
    unsigned long long nFilling = 0; // 0: an empty file
    ULONGLONG nBody = 0;
    ULONGLONG nDamaged = 0;
};

bool HasNul(std::string_view bytes)
{
    return bytes.find('\0') != std::string_view::npos;
}

Top ReadTop(CFile& file, ULONGLONG nLength)
{
    if (nLength == 0)
        return Top();
    std::string first = ReadBytes(file, 0, std::min(nLength, kHeaderLength));
    if (first.size() == kHeaderLength && first[0] == '#' && first.compare(17, 2, "\r\n") == 0) {
        unsigned long long n = ParseNumber(std::string_view(first).substr(1, 16));
        if (n != 0 && n != kUnknownFilling)
            return {n, kHeaderLength, 0};
    }
    // Not written by a journal's writer: its first line is no change.
    size_t nLf = first.find('\n');
    ULONGLONG nBody = nLf == std::string::npos ? nLength : ULONGLONG(nLf + 1);
    if (nLf == std::string::npos && nLength > kHeaderLength) {
        std::string rest = ReadBytes(file, kHeaderLength, nLength);
        size_t n = rest.find('\n');
        nBody = n == std::string::npos ? nLength : kHeaderLength + n + 1;
    }
    // Without a line end it may be a header being written; NULs no writer
    // writes.
    bool bDamaged = nBody < nLength || nLf != std::string::npos || HasNul(first);
    return {kUnknownFilling, nBody, bDamaged ? nBody : 0};
}

const char kSavedMark = '=';

// "*" and the checksum in 8 hexadecimal digits: the proof of the change on
// the next line. Copies of older versions skip it and write none.
const char kProofMark = '*';
constexpr size_t kProofLength = 9;

bool IsChange(std::string_view line)
{
    return !line.empty() && (line[0] == '+' || line[0] == '-');
}

// What a change line of an older version's copy must look like to be taken
// without a proof: text, as a box holds it (a tab or a Ctrl-Z that older
// versions took from a paste included). Random bytes and NULs hold other
// control characters, or bytes that code page 1250 leaves undefined, long
// before their line ends.
bool IsPlainText(std::string_view text)
{
    for (char ch : text) {
        auto by = static_cast<unsigned char>(ch);
        if ((by < 0x20 && by != '\t' && by != 0x1A) || by == 0x7F || by == 0x81 || by == 0x83 || by == 0x88 ||
            by == 0x90 || by == 0x98)
            return false;
    }
    return true;
}

// The changes of the whole lines in bytes; returns the bytes they take.
// A change after its proof is taken when the proof holds. One without a
// proof (an older version's) is taken in a journal with a header when it is
// plain text. Everything else is counted as damaged: garbage, NULs, a line
// torn in the middle, a change its proof does not match, and, at the
// journal's end (bEnd), an unfinished line with NULs. A proof whose change
// never came (its writer died) is passed over. A proof at the end is left
// for the next read, to be read with its change.
size_t ParseLines(std::string_view bytes, bool bHeader, bool bEnd, JournalRead& read)
{
    size_t nStart = 0;
    size_t nProof = std::string_view::npos; // where the pending proof's line starts
    unsigned long long nSum = 0;
    for (size_t nLf; (nLf = bytes.find('\n', nStart)) != std::string_view::npos; nStart = nLf + 1) {
        std::string_view line = bytes.substr(nStart, nLf - nStart);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        bool bProven = nProof != std::string_view::npos;
        if (line.size() == kProofLength && line[0] == kProofMark && ParseHex(line.substr(1), 8, nSum)) {
            nProof = nStart;
            continue;
        }
        nProof = std::string_view::npos;
        std::string_view text = IsChange(line) ? line.substr(1) : std::string_view();
        if (line.size() == 17 && line[0] == kSavedMark)
            read.saves.push_back(ParseNumber(line.substr(1)));
        else if (IsChange(line) && (bProven ? ChangeSum(line[0], text) == nSum : bHeader && IsPlainText(text)))
            read.entries.push_back({JournalEntry::Change(line[0]), CString(text)});
        else
            read.nDamaged += nLf + 1 - nStart;
    }
    if (bEnd && HasNul(bytes.substr(nStart)))
        read.nDamaged += bytes.size() - nStart;
    return nProof != std::string_view::npos ? nProof : nStart;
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
        read.nDamaged += top.nDamaged;
    }
    // In pieces: a long journal is never in memory whole.
    std::string bytes;
    ULONGLONG nPiece = kReadPiece;
    while (pos.nOffset < nLength) {
        ULONGLONG nTo = std::min(nLength, pos.nOffset + nPiece);
        ReadBytes(file, pos.nOffset, nTo, bytes);
        bool bEnd = nTo == nLength || bytes.size() < nTo - pos.nOffset;
        size_t nTaken = ParseLines(bytes, top.nFilling != kUnknownFilling, bEnd, read);
        pos.nOffset += nTaken;
        if (bEnd)
            break;
        if (nTaken == 0)
            nPiece *= 2; // a line longer than a piece
    }
}

// Takes the journal's lock, waiting up to wait while another copy holds it.
BOOL LockJournal(CFile& file, CFileException& error, std::chrono::milliseconds wait = kLockWait)
{
    if (RetryUntil(wait, kLockRetry,
                   [&] { return file.LockRange(kLockOffset, 1) ? Attempt::done : Attempt::tryAgain; }) == Attempt::done)
        return TRUE;
    error = CFileException(CFileException::lockViolation, -1, file.GetFilePath());
    return FALSE;
}

void Write(CFile& file, const std::string& bytes)
{
    file.Write(bytes.data(), UINT(bytes.size()));
}

// Under the lock: a last line without its line end was left by a writer
// that died (or failed and could not cut it); it is cut off. One with NULs
// is what a crash left of the file, not of a line: it is ended instead, and
// stays for the save that sets it aside. Returns the length after.
ULONGLONG CutTornLine(CFile& file, ULONGLONG nLength)
{
    if (nLength == 0 || file.EndsWithLineEnd())
        return nLength;
    constexpr ULONGLONG kStep = 64 * 1024;
    bool bNul = false;
    for (ULONGLONG nTo = nLength; nTo > 0;) {
        ULONGLONG nFrom = nTo > kStep ? nTo - kStep : 0;
        std::string bytes = ReadBytes(file, nFrom, nTo);
        size_t nLf = bytes.rfind('\n');
        bNul = bNul || HasNul(std::string_view(bytes).substr(nLf == std::string::npos ? 0 : nLf + 1));
        if (nLf != std::string::npos || nFrom == 0) {
            ULONGLONG nCut = nLf == std::string::npos ? 0 : nFrom + nLf + 1;
            if (bNul) {
                file.Seek(LONGLONG(nLength), CFile::begin);
                Write(file, "\r\n");
                return nLength + 2;
            }
            file.SetLength(nCut);
            return nCut;
        }
        nTo = nFrom;
    }
    return nLength;
}

// Copies the journal's bytes to a new file beside it, on the disk; its name.
CString SetAside(CFile& journal, ULONGLONG nLength)
{
    char szSuffix[40];
    std::snprintf(szSuffix, sizeof szSuffix, ".%016llx.damaged", NewFilling());
    CString strName = journal.GetFilePath() + szSuffix;
    CFile copy;
    CFileException error;
    if (!copy.Open(strName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::modeNoLink, &error))
        CFileException::Throw(error.m_cause, error.m_lOsError, error.m_strFileName);
    try {
        Write(copy, ReadBytes(journal, 0, nLength));
        copy.Flush();
        copy.Close();
        CFile::SyncFolder(strName);
    } catch (const CFileException&) {
        copy.Abort();
        CFile::Remove(strName);
        throw;
    }
    return strName;
}

} // namespace

std::string JournalLine(const JournalEntry& entry)
{
    char szProof[16];
    std::snprintf(szProof, sizeof szProof, "%c%08x\r\n", kProofMark,
                  unsigned(ChangeSum(char(entry.change), entry.text.View())));
    std::string line(szProof);
    line += char(entry.change);
    line.append(entry.text.View());
    line.append("\r\n");
    return line;
}

CString JournalFileName(LPCTSTR pszListName)
{
    return CString(pszListName) + ".journal";
}

CStringArray ApplyJournalEntries(const CStringArray& lines, const std::vector<JournalEntry>& entries)
{
    if (entries.empty())
        return lines;
    // Each text that a change names gets a number, looked up once per change
    // and once per line; then where it stands: its last line, and from each
    // line the one before of the same spelling. The rest is only copied.
    constexpr size_t kNone = ~size_t(0);
    CTextNumbers number(entries.size());
    std::vector<size_t> ofEntry;
    ofEntry.reserve(entries.size());
    for (const JournalEntry& entry : entries)
        ofEntry.push_back(number.Add(entry.text.View()));
    std::vector<size_t> last(number.GetCount(), kNone);
    std::vector<CString> out(lines.begin(), lines.end());
    std::vector<size_t> before(out.size(), kNone);
    for (size_t i = 0; i < out.size(); ++i)
        if (size_t n = number.Find(out[i].View()); n != CTextNumbers::npos) {
            before[i] = last[n];
            last[n] = i;
        }
    std::vector<bool> gone(out.size());
    for (size_t n = 0; n < entries.size(); ++n) {
        size_t& at = last[ofEntry[n]];
        if (entries[n].change == JournalEntry::Change::removed) {
            for (size_t i = at; i != kNone; i = before[i])
                gone[i] = true;
            at = kNone;
        } else if (at == kNone) {
            at = out.size();
            out.push_back(entries[n].text);
            before.push_back(kNone);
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

CSuggestionJournal::CSuggestionJournal(LPCTSTR pszListName)
    : m_strListName(pszListName), m_strName(JournalFileName(pszListName))
{
}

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
            read.nDamaged += got.nDamaged;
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
                                CFileException& error, std::chrono::milliseconds wait)
{
    if (entry.text.View().find('\n') != std::string_view::npos) {
        // A line break would make two lines of one change.
        error = CFileException(CFileException::genericException, -1, CFile::GetFullPath(m_strName));
        return FALSE;
    }
    return AppendLine(JournalLine(entry), pos, others, error, wait);
}

BOOL CSuggestionJournal::AppendLine(const std::string& line, JournalPosition& pos, JournalRead& others,
                                    CFileException& error, std::chrono::milliseconds wait)
{
    CFile file;
    if (!OpenLocked(file, error, wait))
        return FALSE;
    ULONGLONG nEnd = 0;
    bool bWriting = false;
    try {
        nEnd = CutTornLine(file, file.GetLength());
        bWriting = true;
        Top top;
        if (nEnd == 0) {
            top = {NewFilling(), kHeaderLength, 0};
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

BOOL CSuggestionJournal::OpenLocked(CFile& file, CFileException& error, std::chrono::milliseconds wait)
{
    for (int nTry = 0;; ++nTry) {
        // Others read and append while this copy has the file open; a link
        // is refused, so that the changes go nowhere else.
        if (!file.Open(m_strName,
                       CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyNone |
                           CFile::shareDelete | CFile::modeNoLink,
                       &error))
            return FALSE;
        // Whoever may write the list may write the journal this creates.
        file.ShareAccessWith(m_strListName);
        try {
            if (!LockJournal(file, error, wait)) {
                file.Abort();
                return FALSE;
            }
            // A save that could not empty the journal may have removed it
            // while this waited for its lock: a line appended to that file
            // would reach no reader.
            if (nTry == kReadTries || file.GetStamp().nFileId == CFile::GetStamp(m_strName).nFileId)
                return TRUE;
        } catch (const CFileException& e) {
            error = e;
            file.Abort();
            return FALSE;
        }
        file.Abort();
    }
}

unsigned long long CSuggestionJournal::ListSaved(JournalPosition& pos, bool bDamaged, CString* pSetAside,
                                                 CFileException* pLeft) noexcept
{
    if (Retire(pos, bDamaged, pSetAside, false))
        return pos.nFilling;
    unsigned long long nSave = NewFilling();
    JournalRead others;
    CFileException error;
    if (AppendLine(NumberLine(kSavedMark, nSave), pos, others, error))
        return nSave;
    // Neither: a journal that another account made, which this one may not
    // write. Merged, it must not be merged again over later changes (a
    // removal undone): its name goes, where the folder lets this account.
    if (pos.nFilling == 0)
        return 0;
    if (Retire(pos, bDamaged, pSetAside, true))
        return 0;
    if (pLeft)
        *pLeft = error;
    return 0;
}

BOOL CSuggestionJournal::Retire(JournalPosition& pos, bool bDamaged, CString* pSetAside, bool bRemove) noexcept
{
    if (pos.nFilling == 0)
        return FALSE; // there was no journal: the mark makes one
    CFile file;
    CFileException error;
    UINT nAccess = bRemove ? CFile::modeRead : CFile::modeReadWrite;
    if (!file.Open(m_strName, nAccess | CFile::shareDenyNone | CFile::shareDelete | CFile::modeNoLink, &error))
        return FALSE;
    CString strSetAside;
    try {
        if (!LockJournal(file, error))
            return FALSE;
        ULONGLONG nLength = file.GetLength();
        Top top = ReadTop(file, nLength);
        if (top.nFilling != pos.nFilling || pos.nOffset > nLength)
            return FALSE;
        // Changes after pos, unless they are only a line that was never
        // finished.
        std::string tail = nLength > pos.nOffset ? ReadBytes(file, pos.nOffset, nLength) : std::string();
        if (tail.find('\n') != std::string::npos)
            return FALSE;
        // Bytes that were no changes go nowhere without a copy.
        if (bDamaged || HasNul(tail))
            strSetAside = SetAside(file, nLength);
        if (bRemove) {
            // Under the lock: a writer that waits for it opens the journal
            // again (OpenLocked).
            if (!CFile::Remove(m_strName))
                CFileException::Throw(CFileException::accessDenied, -1, file.GetFilePath());
            pos = JournalPosition();
        } else {
            unsigned long long nFilling = NewFilling();
            file.SetLength(0);
            file.Seek(0, CFile::begin);
            Write(file, NumberLine('#', nFilling));
            file.Flush();
            pos = {nFilling, kHeaderLength};
        }
    } catch (const CFileException&) {
        file.Abort();
        if (!strSetAside.IsEmpty())
            CFile::Remove(strSetAside); // the bytes stay where they were
        return FALSE;
    }
    file.Abort();
    if (pSetAside)
        *pSetAside = strSetAside;
    return TRUE;
}
