// CFileException: the framework's file error. Raised by CFile and CStdioFile
// when a read, write, flush, replace or folder sync fails, and filled in by
// CFile::Open when a file cannot be opened; the window layer catches it
// around every message handler and shows GetErrorMessage() to the operator.
#pragma once

#include "platform/String.h"

class CFileException {
public:
    enum class Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        symbolicLink, // a link where none is followed
        brokenLink,   // a symbolic link that names no file
    };
    // The causes read as the framework's names: CFileException::diskFull.
    using enum Cause;

    CFileException(Cause cause = none, LONG lOsError = -1, const CString& strFileName = CString())
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(strFileName)
    {
    }

    // The framework's text for the cause, with %1 replaced by the file's path,
    // for example "Disk full while accessing C:\radio\titles.txt."
    CString GetErrorMessage() const;

    // The system's own text for m_lOsError, or an empty text.
    CString GetOsErrorText() const;

    [[noreturn]] static void Throw(Cause cause, LONG lOsError, const CString& strFileName);

    Cause m_cause;
    LONG m_lOsError; // -1: no system error stands behind the cause
    CString m_strFileName;
};
