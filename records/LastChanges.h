// LastChanges: what a sequence of changes to a list leaves of each text it
// names, which is its last change of that text: a text added, removed and
// added again is added. This is the rule by which the journal's changes,
// other copies' changes, .unsaved and a save's merge are all made.
//
// Keyed by the texts' own strings, which copies share: a million changes
// cost no copy of their texts. Looked up by any text (std::string_view).
#pragma once

#include "records/SuggestionJournal.h"

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
    size_t operator()(const CString& text) const noexcept { return (*this)(text.View()); }
};

struct TextEqual {
    using is_transparent = void;
    static std::string_view View(std::string_view text) noexcept { return text; }
    static std::string_view View(const CString& text) noexcept { return text.View(); }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const noexcept
    {
        return View(a) == View(b);
    }
};

using LastChanges = std::unordered_map<CString, JournalEntry::Change, TextHash, TextEqual>;

// The last change of each text that the changes name.
LastChanges LastChangeOfEach(const std::vector<JournalEntry>& changes);
