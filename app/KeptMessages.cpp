#include "app/KeptMessages.h"

#include "platform/Clock.h"
#include "platform/StdioFile.h"

#include <chrono>
#include <thread>

const char kKeptMessagesFile[] = "entry.messages";

namespace {

// At the end of a session Windows waits only seconds; two copies that end
// together write one after the other.
constexpr int kWaitMs = 2000;
constexpr int kRetryMs = 10;

BOOL OpenWaiting(CStdioFile& file, UINT nFlags)
{
    CFileException error;
    for (int nWaited = 0;; nWaited += kRetryMs) {
        if (file.Open(kKeptMessagesFile, nFlags | CFile::shareExclusive | CFile::modeNoLink, &error))
            return TRUE;
        if (error.m_cause != CFileException::sharingViolation || nWaited >= kWaitMs)
            return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

} // namespace

BOOL KeepForNextStart(const CString& strText)
{
    CStdioFile file;
    if (!OpenWaiting(file, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite))
        return FALSE;
    CString strWhen = FormatCurrentTime("%Y.%m.%d %H:%M:%S");
    try {
        if (!file.EndsWithLineEnd())
            file.WriteString("\n");
        file.Seek(0, CFile::end);
        file.WriteString("Pri odjavi ili isklju\350ivanju ra\350unala (" + strWhen + ") program je javio:\n");
        file.WriteString(strText + "\n\n");
        file.Flush();
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

CString TakeKeptMessages()
{
    CStdioFile file;
    if (!OpenWaiting(file, CFile::modeReadWrite | CFile::modeRemovable))
        return CString();
    CString strText;
    try {
        CString line;
        while (file.ReadString(line))
            strText += line + "\n";
        file.RemoveWhenClosed();
    } catch (const CFileException&) {
        // Shown now, and again at the next start: better than not at all.
    }
    file.Abort();
    while (strText.GetLength() > 0 && strText[strText.GetLength() - 1] == '\n')
        strText = strText.Left(strText.GetLength() - 1);
    return strText;
}
