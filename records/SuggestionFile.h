// The suggestion list files (titles.txt, performers.txt): one entry per line
// in the ANSI code page, CR LF line ends. Loading appends every line to a box
// in file order; saving writes a whole list beside the file, puts it on the
// disk and only then replaces the old file, so that a failed save never
// destroys what the file held.
#pragma once

#include "platform/StringArray.h"

#include <utility>

// How a load ended. Only after loaded or missing may the file be rewritten
// from its search list: otherwise the list lacks lines the file still holds.
enum class SuggestionLoad {
    loaded,     // every line was read
    missing,    // no such file: the normal first run
    unreadable, // it exists but could not be opened, or its reading stopped
                // at a Ctrl-Z byte with more text after it
};

enum class SuggestionSave {
    saved,
    skipped, // the file could not be written or replaced: it is unchanged
};

// Reads the file line by line and hands each line to pfnAdd, which may take
// the text over. A read error raises CFileException (genericException) with
// the lines so far handed on.
SuggestionLoad ReadSuggestionLines(LPCTSTR pszName, void (*pfnAdd)(void* pBox, CString& line), void* pBox);

// Appends the lines of the file to the box through box.AddString(line). A box
// that takes a CString by value or by && keeps each line without a copy.
template <class Box>
SuggestionLoad LoadSuggestionFile(LPCTSTR pszName, Box& box)
{
    return ReadSuggestionLines(
        pszName, [](void* p, CString& line) { static_cast<Box*>(p)->AddString(std::move(line)); }, &box);
}

// Replaces the file's contents by the entries of the list. A write error
// raises CFileException (diskFull) with the file's full path and leaves the
// old file as it was.
SuggestionSave SaveSuggestionFile(LPCTSTR pszName, const CStringArray& list);
