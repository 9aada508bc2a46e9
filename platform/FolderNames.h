// The names of the files in a folder, for readers that find their files by
// the start of the name (the play logs of one day, the temporary files
// beside a list). Folders are left out, and a folder that cannot be read
// has none.
#pragma once

#include "platform/StringArray.h"

// The files whose path starts with pszPrefix, in no particular order. The
// prefix may begin with a folder ("dir\titles.txt."); each name found comes
// with that folder part, as it was written. Without one, the working folder.
CStringArray ListFilesStartingWith(LPCTSTR pszPrefix);

// How long the folder part of a path is: up to and with its last separator
// ('/' or '\'), 0 when there is none.
int FolderPartLength(LPCTSTR pszPath);
