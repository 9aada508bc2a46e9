#include "app/CompletionSettings.h"

#include "app/OperatorTexts.h"

#include "platform/AtomicFileWrite.h"
#include "platform/OsError.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char kFileName[] = "entry.ini";
const char kSection[] = "Completion";
const char kSectionLine[] = "[Completion]";
const char kIgnoreMarks[] = "IgnoreMarks";

std::string_view Trimmed(std::string_view text)
{
    size_t nFirst = text.find_first_not_of(" \t");
    if (nFirst == std::string_view::npos)
        return std::string_view();
    return text.substr(nFirst, text.find_last_not_of(" \t") - nFirst + 1);
}

bool SameName(std::string_view a, const char* pszName)
{
    return CString(a).CompareNoCase(pszName) == 0;
}

// TRUE when the line opens a section; name is then the section's.
bool IsSectionLine(std::string_view line, std::string_view& name)
{
    line = Trimmed(line);
    if (line.empty() || line[0] != '[')
        return false;
    name = Trimmed(line.substr(1, line.find(']') - 1));
    return true;
}

// TRUE when the line sets the key; value is then what it is set to.
bool IsKeyLine(std::string_view line, const char* pszKey, std::string_view& value)
{
    size_t nEquals = line.find('=');
    if (nEquals == std::string_view::npos || !SameName(Trimmed(line.substr(0, nEquals)), pszKey))
        return false;
    value = Trimmed(line.substr(nEquals + 1));
    return true;
}

// Reads the file's lines. FALSE, with the reason in error, when a file is
// there but cannot be read: writing it anew would lose its other lines.
bool ReadLines(std::vector<std::string>& lines, CFileException& error)
{
    lines.clear();
    CStdioFile file;
    if (!file.Open(kFileName, CFile::modeRead | CFile::shareDenyNone, &error))
        return error.m_cause == CFileException::fileNotFound;
    try {
        CString line;
        while (file.ReadString(line))
            lines.emplace_back(line.View());
    } catch (const CFileException& e) {
        error = e;
        file.Abort();
        return false;
    }
    file.Abort();
    return true;
}

// The message for a file that could not be written.
CString NotSaved(const CFileException& error)
{
    CString strText = kIgnoreMarksNotSaved + CFile::GetFullPath(kFileName) + "\n";
    if (error.m_lOsError > 0)
        strText += OsErrorText(error.m_lOsError) + "\n";
    return strText + kIgnoreMarksHoldsForSession;
}

// Where the key's line of the section is (or would go: after the section's
// last line that is not empty, or at the end with a new section), and
// whether it is there.
struct KeyPlace {
    size_t nLine = 0;
    bool bFound = false;
    bool bSection = false;
    std::string_view value; // the key's, when found
};

KeyPlace FindKey(const std::vector<std::string>& lines)
{
    KeyPlace place;
    place.nLine = lines.size();
    bool bInSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (IsSectionLine(lines[i], name)) {
            if (bInSection)
                break;
            bInSection = SameName(name, kSection);
            place.bSection = place.bSection || bInSection;
            if (bInSection)
                place.nLine = i + 1;
        } else if (bInSection && IsKeyLine(lines[i], kIgnoreMarks, place.value)) {
            place.nLine = i;
            place.bFound = true;
            return place;
        } else if (bInSection && !Trimmed(lines[i]).empty()) {
            place.nLine = i + 1;
        }
    }
    return place;
}

} // namespace

CCompletionSettings::CCompletionSettings()
{
    std::vector<std::string> lines;
    CFileException error;
    if (!ReadLines(lines, error))
        return;
    KeyPlace place = FindKey(lines);
    // As GetPrivateProfileInt reads it: the number the value begins with.
    int nValue = 0;
    const char* pszEnd = place.value.data() + place.value.size();
    m_bIgnoreMarks =
        place.bFound && std::from_chars(place.value.data(), pszEnd, nValue).ec == std::errc() && nValue == 1;
}

CString CCompletionSettings::SetIgnoreMarks(bool bIgnoreMarks)
{
    m_bIgnoreMarks = bIgnoreMarks;
    std::vector<std::string> lines;
    CFileException error;
    if (!ReadLines(lines, error))
        return NotSaved(error);
    KeyPlace place = FindKey(lines);
    std::string keyLine = std::string(kIgnoreMarks) + (bIgnoreMarks ? "=1" : "=0");
    if (place.bFound)
        lines[place.nLine] = keyLine;
    else if (place.bSection)
        lines.insert(lines.begin() + ptrdiff_t(place.nLine), keyLine);
    else
        lines.insert(lines.end(), {kSectionLine, keyLine});
    try {
        CFileException syncError;
        // Replaced whole, or not at all; a folder entry the system did not
        // confirm is no reason to tell the operator.
        WriteFileAtomically(
            CFile::LinkTarget(kFileName),
            [&](CStdioFile& file) {
                for (const std::string& line : lines)
                    file.WriteString(CString(line) + "\n");
            },
            syncError);
        return CString();
    } catch (const CFileException& e) {
        return NotSaved(e);
    }
}
