// The suggestion list files (titles.txt, performers.txt): one entry per line
// in the ANSI code page, CR LF line ends. Loading appends every line to a box
// in file order. Saving merges: under a lock that every save of the list
// takes (the file name + ".lock", beside the file), it reads the file as it
// is now, leaves out the texts this session removed, adds the entries this
// session added that it lacks, writes that to a name of this writer's own
// beside it, puts it on the disk and only then replaces the file. So a
// failed save never destroys what the file held, two copies of the tool that
// close together both keep their new entries, and a line that a session only
// loaded is never written back over another copy's removal. Since a list is
// only ever replaced whole, a load reads it without the lock.
#pragma once

#include "platform/FileException.h"
#include "platform/StringArray.h"
#include "records/RemovedSuggestions.h"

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
SuggestionLoad ReadSuggestionLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox,
                                   CFileException* pError = nullptr);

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
    // Entries with a Ctrl-Z byte, left out of a saved file: the file would
    // end at that byte for every later load.
    CStringArray leftOut;
};

// Makes the file hold its present lines, without the texts the operator
// removed in this session, followed by the added entries that it does not
// hold yet. A file that is a symbolic link stays one: the file it names is
// replaced; a link that names nothing is not replaced (failed, brokenLink).
// Under the lock, temporary files that killed writers left beside the file
// are removed.
[[nodiscard]] SuggestionSaveResult SaveSuggestionFile(LPCTSTR pszName, const CStringArray& added,
                                                      const CRemovedSuggestions& removed = CRemovedSuggestions());

// Where the entries of a list that could not be saved are kept: the file's
// name + ".unsaved", beside it.
CString UnsavedFileName(LPCTSTR pszName);

// Appends the lines, in the list's own format, to UnsavedFileName(pszName),
// and puts them on the disk, waiting while another copy of the tool writes
// there. A .unsaved that is a symbolic link is refused. FALSE when that
// failed; error then holds the system's error and the full path of the
// .unsaved file.
BOOL KeepUnsavedLines(LPCTSTR pszName, const CStringArray& lines, CFileException& error);
