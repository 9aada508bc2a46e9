// CSuggestionJournal: the journal beside a suggestion list ("titles.txt.journal"
// beside "titles.txt"). Every copy of the tool that works in the folder, on
// this computer or on another one that shares the folder, appends a line to
// it for each change it makes to the list (a new text at Enter, a text
// removed with Shift+Delete) and puts the line on the disk before the
// operator goes on. So a change outlives a kill, a crash or a power cut, and
// every copy learns the others' changes in the order in which they were
// made. A save empties the journal into the list (SuggestionFile.h); until
// then the list and its journal together are what the tool offers.
//
// The file is text in code page 1250 with CR LF line ends. Its first line is
// "#" and 16 hexadecimal digits that name this filling of the journal: they
// change each time the journal is emptied, so that a reader that keeps its
// place knows when to start again from the top. Each change is two lines:
// "*" and 8 hexadecimal digits, the CRC-32 of the next line's sign and text,
// which proves it whole; then "+" and the text of a text added (to be added
// if the list lacks it), or "-" and the text of a text removed (every line
// of that spelling goes). Copies of older versions pass over the proof and
// write changes without one; those are taken when they are plain text in a
// journal whose first line is whole. Lines that prove nothing (garbage, NULs,
// a change its proof does not match) are no changes: a save copies the
// journal beside it before it empties it (ListSaved).
// Changes made again give the same result, so a journal that a crash left
// after its changes reached the list does no harm when it is merged again.
//
// A line is appended under a lock of a byte far past the end of the file, a
// lock that every computer sharing the folder sees (CFile::LockRange); a last
// line without its line end, which a writer that died left, is cut off
// before the next one. Readers need no lock: they take only whole lines, and
// read the first line again after them, as a save that emptied the journal
// meanwhile puts new lines where the old ones were.
#pragma once

#include "platform/File.h"
#include "platform/FileException.h"
#include "platform/StringArray.h"
#include "records/LockWait.h"

#include <string>
#include <vector>

struct JournalEntry {
    enum class Change : char { added = '+', removed = '-' };
    Change change;
    CString text;
    friend bool operator==(const JournalEntry& a, const JournalEntry& b)
    {
        return a.change == b.change && a.text == b.text;
    }
};

// Where a reader of the journal stands: which filling, and the offset after
// the last whole line it has read. A position in no filling (0) reads the
// journal from its start.
struct JournalPosition {
    unsigned long long nFilling = 0;
    ULONGLONG nOffset = 0;
    friend bool operator==(const JournalPosition&, const JournalPosition&) = default;
};

// What a reader found after its place: the changes in their order, whether
// the journal was emptied since (it then read the new filling from the top),
// and the saves that replaced the list in between: the number of the filling
// a save emptied the journal into, or the one its mark names.
// nDamaged: the bytes of the lines read that were taken as no change,
// because they prove nothing (garbage, NULs, a line torn in the middle).
struct JournalRead {
    std::vector<JournalEntry> entries;
    bool bRefilled = false;
    std::vector<unsigned long long> saves;
    ULONGLONG nDamaged = 0;
};

// The lines that store the change: its proof, then its sign and text, each
// ending in CR LF.
std::string JournalLine(const JournalEntry& entry);

// The journal's file name for a list: the list's name + ".journal".
CString JournalFileName(LPCTSTR pszListName);

// Makes the changes, in their order, to the lines of a list: a removal takes
// every line of that spelling, an addition puts the text at the end unless a
// line holds it already. Lines no change touches keep their order.
CStringArray ApplyJournalEntries(const CStringArray& lines, const std::vector<JournalEntry>& entries);

class CSuggestionJournal {
public:
    explicit CSuggestionJournal(LPCTSTR pszListName);

    const CString& GetFileName() const noexcept { return m_strName; }

    // Reads the whole lines after pos and moves pos after them (adding to
    // what read holds). A journal that does not exist reads as empty; one
    // that was emptied while it was read is read from its new top. FALSE
    // when it could not be read; error says why.
    BOOL ReadNew(JournalPosition& pos, JournalRead& read, CFileException& error);

    // Appends the change and puts it on the disk. Under the journal's lock it
    // first reads what others appended after pos (into others, as ReadNew
    // does, even when the append fails), so that pos ends right after this
    // change. Waits while another copy holds the lock, up to wait (then
    // fails with lockViolation). FALSE when the change is not in the
    // journal; error says why (a part of the line that got in is cut off
    // again, or by the next writer).
    BOOL Append(const JournalEntry& entry, JournalPosition& pos, JournalRead& others, CFileException& error,
                std::chrono::milliseconds wait = kLockWait);

    // After the list was replaced by a save with every change up to pos:
    // empties the journal, or, when changes came after pos, marks the save
    // ("="). pos then stands where the journal ends. Returns the number by
    // which readers know this save (JournalRead::saves), 0 when neither could
    // be done (readers then have only the list's file time to go by).
    // bDamaged: the save read bytes that were no changes (JournalRead::
    // nDamaged); the journal is emptied only once they are copied to a
    // file of their own beside it (its name + "." + 16 hexadecimal digits
    // + ".damaged"), whose name pSetAside gets; it stays empty otherwise.
    // A journal that this account may not write (another's) is removed
    // instead, when nothing came after pos; when even that fails, pLeft
    // gets why: its changes, merged, would be merged again.
    unsigned long long ListSaved(JournalPosition& pos, bool bDamaged = false, CString* pSetAside = nullptr,
                                 CFileException* pLeft = nullptr) noexcept;

private:
    BOOL AppendLine(const std::string& line, JournalPosition& pos, JournalRead& others, CFileException& error,
                    std::chrono::milliseconds wait = kLockWait);
    // Opens the journal to append and takes its lock.
    BOOL OpenLocked(CFile& file, CFileException& error, std::chrono::milliseconds wait);
    // Empties the journal (or, with bRemove, removes it) when nothing came
    // after pos, setting aside what was no changes.
    BOOL Retire(JournalPosition& pos, bool bDamaged, CString* pSetAside, bool bRemove) noexcept;

    CString m_strListName;
    CString m_strName;
};
