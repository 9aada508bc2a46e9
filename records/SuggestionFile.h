// The suggestion list files (titles.txt, performers.txt): one entry per line
// in the ANSI code page, CR LF line ends. Loading appends every line to a box
// in file order. Saving merges: under a lock that every load and save of the
// list takes (the file name + ".lock", beside the file), it reads the file as
// it is now, writes its lines and then the list's entries that it lacks to a
// name of this writer's own beside it, puts that on the disk and only then
// replaces the file. So a failed save never destroys what the file held, and
// two copies of the tool that close together both keep their new entries.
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
                // program, no right to read, not a plain file), or its
                // reading stopped at a Ctrl-Z byte with more text after it
};

// Reads the file line by line and hands each line to pfnAdd, which may take
// the text over. When the file is unreadable, pError (if given) says why: the
// full path and the system's error, or no system error (-1) for the Ctrl-Z.
// A read error raises CFileException (genericException) with the lines so
// far handed on.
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

// Makes the file hold its present lines followed by the entries of the list
// that it does not hold yet. With nobody else writing, that is the list
// itself, byte for byte. An entry with a Ctrl-Z byte is left out, since the
// file would end at that byte for every later load; those entries are
// returned. A file that is a symbolic link stays one: the file
// it names is replaced. Any failure raises CFileException with the system's
// error and leaves the file as it was: a write error as diskFull with the
// file's full path, a file that cannot be read (as for a load), locked or
// replaced (read-only, say) with the cause of the system's error. The
// texts the operator removed in this session are left out of the file's
// present lines first.
CStringArray SaveSuggestionFile(LPCTSTR pszName, const CStringArray& list,
                                const CRemovedSuggestions& removed = CRemovedSuggestions());

// Where the entries of a list that could not be saved are kept: the file's
// name + ".unsaved", beside it.
CString UnsavedFileName(LPCTSTR pszName);

// Appends the lines, in the list's own format, to UnsavedFileName(pszName),
// and puts them on the disk. A failure raises CFileException (diskFull for a
// write error) with the full path of the .unsaved file.
void KeepUnsavedLines(LPCTSTR pszName, const CStringArray& lines);
