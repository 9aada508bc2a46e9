// The one way a file is written anew whole: the new contents go to a file of
// this writer's own beside it (CFile::OwnTempName), are put on the disk, and
// replace the old file in one step; then the folder entry is put on the disk.
// A reader, a crash, a kill or a full disk at any moment leaves the old file
// or the new one, never a mix and never less. Callers that merge with what
// other writers stored keep them out meanwhile with a lock of their own.
#pragma once

#include "platform/StdioFile.h"

#include <functional>

// Writes the contents that writeContents puts into the open temporary file
// (a CStdioFile in text mode, at its start) in place of pszTarget. pszTarget
// is the file itself, not a link to it (CFile::LinkTarget). Raises
// CFileException with pszTarget's full path when the file was not replaced:
// the old one is then as it was and the temporary file is removed. Returns
// FALSE, with the reason in syncError, when the file was replaced but the
// system did not confirm that its folder entry is on the disk.
BOOL WriteFileAtomically(LPCTSTR pszTarget, const std::function<void(CStdioFile&)>& writeContents,
                         CFileException& syncError);
