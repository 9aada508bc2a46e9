// The texts of an array as journal changes that add them, for the tests of
// saving a list.
#pragma once

#include "records/SuggestionJournal.h"

#include <vector>

inline std::vector<JournalEntry> Additions(const CStringArray& texts)
{
    std::vector<JournalEntry> changes;
    for (const CString& text : texts)
        changes.push_back({JournalEntry::Change::added, text});
    return changes;
}
