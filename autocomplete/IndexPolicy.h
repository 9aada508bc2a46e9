// IndexPolicy: when the suggestion index is built on the keystroke or on a
// worker, when the entries appended since are merged in and when it is
// built again: the numbers a person typing into a list of up to a million
// titles was measured against (bench/SuggestionListBench).
#pragma once

#include <algorithm>
#include <cstddef>

struct IndexPolicy {
    // Lists shorter than this are indexed at once, on the keystroke (that
    // takes a few milliseconds); longer ones on the worker.
    size_t nBuildAtOnceBelow = 50000;
    // Every search scans the appended entries, the tail: it is merged into
    // the index (O(n)) once it is longer than nTailAtLeast and than
    // 1/nTailShare of the index, which keeps one append's share of the
    // merge far below the cost of a keystroke.
    size_t nTailAtLeast = 256;
    size_t nTailShare = 256;
    // Merged entries keep their texts where they were; once they would be
    // more than 1/nMergedShare of the index, it is built again (O(n log n))
    // to put all texts in order.
    size_t nMergedShare = 8;
    // A build starts from copies of the entries (references, but a million
    // of them still take a few milliseconds): this many are taken per call,
    // the rest in later calls, so that no keystroke waits long.
    size_t nCopyShare = 256 * 1024;

    bool IsLong(size_t nEntries) const noexcept { return nEntries >= nBuildAtOnceBelow; }
    bool IsTailShort(size_t nTail, size_t nIndexed) const noexcept
    {
        return nTail <= std::max(nTailAtLeast, nIndexed / nTailShare);
    }
    bool MayMerge(size_t nMerged, size_t nTail, size_t nIndexed) const noexcept
    {
        return nMerged + nTail <= nIndexed / nMergedShare;
    }
};
