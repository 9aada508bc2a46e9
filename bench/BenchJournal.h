// A journal for the benchmarks: every line of a list added again, as a
// journal that saves could not empty for a long while holds them.
#pragma once

#include "records/SuggestionJournal.h"

#include <string>

inline std::string MakeJournalOf(const std::string& list)
{
    std::string journal = "#0123456789abcdef\r\n";
    for (size_t nStart = 0, nEnd; (nEnd = list.find("\r\n", nStart)) != std::string::npos; nStart = nEnd + 2)
        journal += JournalLine({JournalEntry::Change::added, CString(list.substr(nStart, nEnd - nStart))});
    return journal;
}
