#include "records/RemovedSuggestions.h"

#include <unordered_set>

void CRemovedSuggestions::Add(const CString& text)
{
    if (!Contains(text))
        m_arrTexts.Add(text);
}

void CRemovedSuggestions::Forget(const CString& text)
{
    CStringArray kept;
    for (const CString& removed : m_arrTexts)
        if (removed != text)
            kept.Add(removed);
    m_arrTexts = std::move(kept);
}

BOOL CRemovedSuggestions::Contains(const CString& text) const
{
    for (const CString& removed : m_arrTexts)
        if (removed == text)
            return TRUE;
    return FALSE;
}

CStringArray CRemovedSuggestions::LeaveOut(const CStringArray& lines) const
{
    if (IsEmpty())
        return lines;
    // A list file may hold a million lines; a few removed texts are looked
    // up for each.
    std::unordered_set<std::string_view> removed;
    for (const CString& text : m_arrTexts)
        removed.insert(text.View());
    CStringArray kept;
    kept.Reserve(lines.GetSize());
    for (const CString& line : lines)
        if (removed.count(line.View()) == 0)
            kept.Add(line);
    return kept;
}
