// CCompletionSettings: how the boxes match, as the operator chose it in the
// dialog's system menu, kept in entry.ini in the working folder:
//   [Completion]
//   IgnoreMarks=1
// A missing or unreadable file, or any other value, means off. The file is
// written only when the operator changes the choice, so a folder where the
// choice was never made stays as it is.
#pragma once

#include "platform/String.h"

#include <string>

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
    std::wstring m_strPath;
    bool m_bIgnoreMarks = false;
};
