// CCompletionSettings: how the boxes match, as the operator chose it in the
// dialog's system menu, kept in entry.ini in the working folder:
//   [Completion]
//   IgnoreMarks=1
// A missing or unreadable file, or any other value, means off. The file is
// written only when the operator changes the choice, so a folder where the
// choice was never made stays as it is. Read as Windows' profile functions
// read it (names in any case, spaces around them ignored); written whole
// and at once, so that a crash leaves the old file or the new one, with
// its other sections and lines as they were.
#pragma once

#include "platform/String.h"

class CCompletionSettings {
public:
    // Reads the file in the working folder as it is now.
    CCompletionSettings();

    bool IgnoreMarks() const { return m_bIgnoreMarks; }

    // Takes the choice for this session and writes it to the file. When the
    // file cannot be written, returns the message for the operator (naming
    // the file and the system's reason); the choice holds all the same.
    CString SetIgnoreMarks(bool bIgnoreMarks);

private:
    bool m_bIgnoreMarks = false;
};
