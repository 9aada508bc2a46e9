// The suggestion list files (titles.txt, performers.txt): one entry per line
// in code page 1250, CR LF line ends. Loading appends every line to a box in
// file order. What the copies of the tool change in a list goes first to the
// list's journal (SuggestionJournal.h); saving merges it into the list: under
// a lock that every save of the list takes (the file name + ".lock", beside
// the file), it reads the file as it is now, makes the journal's changes and
// those that could not be journaled, adds the lines that an earlier failed
// save kept in ".unsaved", writes that to a name of this writer's own beside
// it, puts it on the disk and only then replaces the file; then it empties
// the journal and removes ".unsaved". So a failed save never destroys what
// the file held, copies of the tool that save together all keep their
// changes, and a line that a session only loaded is never written back over
// another copy's removal. Since a list is only ever replaced whole, a load
// reads it without the lock.
#pragma once

#include "platform/File.h"
#include "platform/StringArray.h"
#include "records/SuggestionJournal.h"

#include <utility>

// How a load ended. Only after loaded or missing does the box hold every
// line of the file.
enum class SuggestionLoad {
    loaded,     // every line was read
    missing,    // no such file: the normal first run
    unreadable, // it exists but could not be opened (held by another
                // program, no right to read, not a plain file) or read to
                // its end; the error says why
    cutAtCtrlZ, // reading stopped at a Ctrl-Z byte with more text after it
};

// Reads the file line by line and hands each line to pfnAdd, which may take
// the text over. When the file is unreadable, pError (if given) says why:
// the full path and the system's error, or brokenLink for a list name that
// is a symbolic link to nothing. A read error part way through (or
// a CFileException that pfnAdd raises) ends the load as unreadable, with
// the lines read before it handed on.
// pStamp (if given) gets the stamp of the file that was read.
SuggestionLoad ReadSuggestionLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox,
                                   CFileException* pError = nullptr, FileStamp* pStamp = nullptr);

// Appends the lines of the file to the box through box.AddString(line). A box
// that takes a CString by value or by && keeps each line without a copy.
template <class Box>
SuggestionLoad LoadSuggestionFile(LPCTSTR pszName, Box& box, CFileException* pError = nullptr)
{
    return ReadSuggestionLines(
        pszName, [](void* p, CString& line) { static_cast<Box*>(p)->AddString(std::move(line)); }, &box, pError);
}

// How a save ended. Unless saved or savedUnconfirmed, the file is as it was.
enum class SuggestionSave {
    unchanged,        // there was nothing to merge, and the file was left
    saved,            // the file holds the merge, on the disk
    savedUnconfirmed, // the file was replaced by the merge, but the system
                      // did not confirm that its folder is on the disk:
                      // the error says why
    cutAtCtrlZ,       // the file has text after a Ctrl-Z byte, which a
                      // rewrite would lose
    failed,           // the error says why
};

struct SuggestionSaveResult {
    SuggestionSave outcome = SuggestionSave::saved;
    // For failed and savedUnconfirmed: the system's error, with the full
    // path of the file (or of its lock file, when the lock could not be
    // taken); brokenLink for a list name that is a link to nothing.
    CFileException error;
    // Entries that had a Ctrl-Z byte (from ".unsaved" or the journal, never
    // from Enter), as the file now holds them: with their control characters
    // dropped, as OneLine makes them; the file would end at that byte for
    // every later load.
    CStringArray cleaned;
    // The lines of ".unsaved", as the file holds them now (saved,
    // savedUnconfirmed); ".unsaved" is gone when saved.
    CStringArray fromUnsaved;
    // When saved or savedUnconfirmed: the lines the file holds now, its
    // stamp, and where its journal stands (the top of a new filling once
    // every change in it was merged).
    CStringArray lines;
    FileStamp stamp;
    JournalPosition journal;
    // How readers of the journal know this save (JournalRead::saves); 0 when
    // only by the list's stamp.
    unsigned long long nSave = 0;
    // The file that the journal's bytes went to before it was emptied, when
    // some were no changes (CSuggestionJournal::ListSaved); else empty.
    CString strSetAside;
    // Why the journal could not be read, when it could not: the list was
    // saved without its changes, which stay in it (cause none otherwise).
    CFileException journalError;
    // Why the journal, merged, could be neither emptied, marked nor removed:
    // its changes would be made again over later ones (cause none otherwise).
    CFileException journalLeft;
    // Why .unsaved could not be opened (no file, say): it was left out.
    CFileException unsavedError;
};

// The text as a browser's single-line box takes a paste: each line break
// (CR LF, CR or LF) becomes a space and the other control characters go. A
// record then stays one line of the play log, an entry one line of its list,
// and a Ctrl-Z never cuts a file short for a reader in text mode.
CString OneLine(const CString& text);

// Makes the file hold its present lines with the changes of its journal, then
// the pending ones (changes the journal could not take), made in that order
// (ApplyJournalEntries), and the texts that ".unsaved" holds (a change whose
// text has a Ctrl-Z byte is made with OneLine's text); empties the
// journal when nothing came after what was merged, and removes ".unsaved".
// bOnlyIfChanged: when there is nothing to merge, the file is left as it is
// (unchanged); otherwise it is written even then (with CR LF throughout, and
// created when missing). A file that is a symbolic link stays one: the file
// it names is replaced; a link that names nothing is not replaced (failed,
// brokenLink). Under the lock, temporary files that killed writers left
// beside the file are removed.
[[nodiscard]] SuggestionSaveResult SaveSuggestionFile(LPCTSTR pszName, const std::vector<JournalEntry>& pending = {},
                                                      bool bOnlyIfChanged = false);

// Where the entries of a list that could not be saved are kept: the file's
// name + ".unsaved", beside it.
CString UnsavedFileName(LPCTSTR pszName);

// What ".unsaved" holds, as additions, for a start to offer: the entries of
// sessions whose lists could not be saved, until a save merges them. Read
// without waiting: when another copy writes there at that moment, or it
// cannot be read, none (the save that merges it tells).
std::vector<JournalEntry> UnsavedEntries(LPCTSTR pszName);

// Appends the lines, in the list's own format, to UnsavedFileName(pszName),
// and puts them on the disk, waiting while another copy of the tool writes
// there (or merges them into the list). A .unsaved that is a symbolic link
// is refused. FALSE when that failed; error then holds the system's error and
// the full path of the .unsaved file.
BOOL KeepUnsavedLines(LPCTSTR pszName, const CStringArray& lines, CFileException& error);
