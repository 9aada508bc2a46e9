/*
 * Folds changes, in order, into one per text.
 */
#include "records/LastChanges.h"

LastChanges LastChangeOfEach(const std::vector<JournalEntry>& changes)
{
    LastChanges last;
    // Overwrites on a repeat; emplace would keep the first change.
    for (const JournalEntry& change : changes)
        last.insert_or_assign(change.text, change.change);
    return last;
}
