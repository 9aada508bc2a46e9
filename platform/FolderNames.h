// The names of the files in the working folder, for readers that find their
// files by the start of the name (the play logs of one day). Names only, in
// no particular order; folders are left out, and a folder that cannot be
// read has none.
#pragma once

#include "platform/StringArray.h"

CStringArray ListFilesStartingWith(LPCTSTR pszPrefix);
