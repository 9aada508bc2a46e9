#include "platform/OsError.h"

#include "platform/FileException.h"
#include "platform/WideText.h"

#include <windows.h>

namespace {

// The system's text of an error in one language, without its closing line
// break (the message box adds its own); empty when there is none.
std::wstring SystemText(LONG lOsError, DWORD dwLanguage)
{
    wchar_t* pszText = nullptr;
    DWORD nLength =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, DWORD(lOsError), dwLanguage, reinterpret_cast<wchar_t*>(&pszText), 0, nullptr);
    if (nLength == 0 || !pszText)
        return std::wstring();
    while (nLength > 0 &&
           (pszText[nLength - 1] == L'\n' || pszText[nLength - 1] == L'\r' || pszText[nLength - 1] == L' '))
        --nLength;
    std::wstring strText(pszText, nLength);
    LocalFree(pszText);
    return strText;
}

} // namespace

CString OsErrorText(LONG lOsError)
{
    // The messages are code page 1250: a system whose language the code page
    // cannot write (Japanese, Russian) gives its English text instead, or
    // the error's number when it has no English texts, never a line of
    // question marks.
    std::wstring strText = SystemText(lOsError, 0);
    if (FindUnwritable(strText) != std::wstring_view::npos)
        strText = SystemText(lOsError, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (strText.empty() || FindUnwritable(strText) != std::wstring_view::npos) {
        CString strCode;
        strCode.Format("Error %ld.", long(lOsError));
        return strCode;
    }
    return FromWide(strText);
}

LONG LastOsError()
{
    return LONG(GetLastError());
}

int FileCauseFromOsError(LONG lOsError)
{
    switch (DWORD(lOsError)) {
    case NO_ERROR: return CFileException::none;
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE: return CFileException::badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return CFileException::accessDenied;
    case ERROR_INVALID_HANDLE: return CFileException::invalidFile;
    case ERROR_CURRENT_DIRECTORY: return CFileException::removeCurrentDir;
    case ERROR_CANNOT_MAKE: return CFileException::directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return CFileException::badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return CFileException::hardIO;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return CFileException::diskFull;
    case ERROR_HANDLE_EOF: return CFileException::endOfFile;
    default: return CFileException::genericException;
    }
}
