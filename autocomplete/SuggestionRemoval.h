// SuggestionRemoval: what one removal took out of a search list: the text,
// and the positions its copies had there. The operation that removes returns
// it and the box hands it on with CN_REMOVED, so that whoever acts on a
// removal learns what went from the removal itself.
#pragma once

#include "platform/String.h"

#include <vector>

struct SuggestionRemoval {
    CString text;
    // The positions in the search list before the removal, in ascending
    // order; empty when the list did not hold the text.
    std::vector<INT_PTR> positions;

    bool IsEmpty() const noexcept { return positions.empty(); }
};
