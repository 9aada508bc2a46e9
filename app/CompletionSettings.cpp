// CCompletionSettings: entry.ini through the system's profile functions,
// which need the full path (a bare name means the Windows folder).
#include "app/CompletionSettings.h"

#include "platform/OsError.h"
#include "platform/WideText.h"

#include <windows.h>

namespace {

const wchar_t kSection[] = L"Completion";
const wchar_t kIgnoreMarks[] = L"IgnoreMarks";
const char kNotSaved[] = "Izbor \204Tra\236i i bez kva\350ica\223 nije mogu\346e spremiti: ";
const char kHoldsForSession[] = "Izbor vrijedi do zatvaranja programa.";

std::wstring FullPath(const wchar_t* pszName)
{
    wchar_t szFull[MAX_PATH * 4];
    DWORD n = GetFullPathNameW(pszName, DWORD(MAX_PATH * 4), szFull, nullptr);
    if (n == 0 || n >= MAX_PATH * 4)
        return std::wstring(L".\\") + pszName;
    return std::wstring(szFull, n);
}

} // namespace

CCompletionSettings::CCompletionSettings() : m_strPath(FullPath(L"entry.ini"))
{
    m_bIgnoreMarks = GetPrivateProfileIntW(kSection, kIgnoreMarks, 0, m_strPath.c_str()) == 1;
}

CString CCompletionSettings::SetIgnoreMarks(bool bIgnoreMarks)
{
    m_bIgnoreMarks = bIgnoreMarks;
    if (WritePrivateProfileStringW(kSection, kIgnoreMarks, bIgnoreMarks ? L"1" : L"0", m_strPath.c_str()))
        return CString();
    LONG lError = LastOsError();
    CString strText = kNotSaved + FromWide(m_strPath) + "\n";
    if (lError != 0)
        strText += OsErrorText(lError) + "\n";
    return strText + kHoldsForSession;
}
