#include "records/RemovedSuggestions.h"

#include <string_view>
#include <unordered_map>

void CRemovedSuggestions::Add(const CString& text, INT_PTR nFromFile)
{
    if (nFromFile > 0)
        m_removed.push_back({text, nFromFile});
}

CStringArray CRemovedSuggestions::LeaveOut(const CStringArray& lines) const
{
    if (IsEmpty())
        return lines;
    // A list file may hold a million lines; a few removed texts are looked
    // up for each.
    std::unordered_map<std::string_view, INT_PTR> toLeaveOut;
    for (const Removed& removed : m_removed)
        toLeaveOut[removed.text.View()] += removed.nFromFile;
    CStringArray kept;
    kept.Reserve(lines.GetSize());
    for (const CString& line : lines) {
        auto it = toLeaveOut.find(line.View());
        if (it != toLeaveOut.end() && it->second > 0)
            --it->second;
        else
            kept.Add(line);
    }
    return kept;
}
