#include "app/KeptMessages.h"

#include "app/OperatorTexts.h"

#include "platform/AccountFolder.h"
#include "platform/Clock.h"
#include "platform/FolderNames.h"
#include "platform/OpenWaiting.h"
#include "platform/StdioFile.h"

#include <chrono>

const char kKeptMessagesFile[] = "entry.messages";
const char kKeptMessagesFolder[] = "Ru\350ni unos pjesama";

namespace {

// At the end of a session Windows waits only seconds; two copies that end
// together write one after the other.
constexpr std::chrono::milliseconds kWait{2000};
// Each copy appends or takes the file whole, with no other in it.
constexpr UINT kAlone = CFile::shareExclusive | CFile::modeNoLink;

BOOL Append(LPCTSTR pszName, const CString& strIntro, const CString& strText)
{
    CStdioFile file;
    CFileException error;
    if (!OpenWaiting(file, pszName, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | kAlone, kWait,
                     error))
        return FALSE;
    try {
        if (!file.EndsWithLineEnd())
            file.WriteString("\n");
        file.Seek(0, CFile::end);
        file.WriteString(strIntro + "\n");
        file.WriteString(strText + "\n\n");
        file.Flush();
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

CString Take(LPCTSTR pszName)
{
    CStdioFile file;
    CFileException error;
    if (!OpenWaiting(file, pszName, CFile::modeReadWrite | CFile::modeRemovable | kAlone, kWait, error))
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

// The file in the account's folder; empty when there is none.
CString AccountFile(bool bMake)
{
    CString strFolder = AccountFolder(kKeptMessagesFolder, bMake);
    return strFolder.IsEmpty() ? strFolder : strFolder + "\\" + kKeptMessagesFile;
}

} // namespace

BOOL KeepForNextStart(const CString& strText)
{
    CString strWhen = FormatCurrentTime("%Y.%m.%d %H:%M:%S");
    if (Append(kKeptMessagesFile, KeptMessageIntro(strWhen), strText))
        return TRUE;
    CString strFolder = CFile::GetFullPath(kKeptMessagesFile);
    strFolder = strFolder.Left(FolderPartLength(strFolder) - 1);
    CString strAccountFile = AccountFile(true);
    return !strAccountFile.IsEmpty() && Append(strAccountFile, KeptMessageIntro(strWhen, strFolder), strText);
}

CString TakeKeptMessages()
{
    CString strText = Take(kKeptMessagesFile);
    CString strAccountFile = AccountFile(false);
    CString strElsewhere = strAccountFile.IsEmpty() ? CString() : Take(strAccountFile);
    if (strText.IsEmpty() || strElsewhere.IsEmpty())
        return strText + strElsewhere;
    return strText + "\n\n" + strElsewhere;
}
