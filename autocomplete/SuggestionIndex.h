// CSuggestionIndex: what the suggestion list keeps about its search list so
// that a keystroke does not have to fold and sort a million entries.
//
// An entry's key is its text up to the first NUL, upper-cased in code page
// 1250 (crt::ToUpper1250); the display order is crt::stricmp on the text,
// ties in search-list order. The index holds:
//   - every indexed entry, in display order, as a string that shares the
//     search list's buffer; at each build the texts are copied into
//     allocations in that order (CPackedStrings::Copy) and the search list
//     takes the copies, so the entries shown for a keystroke, which are
//     neighbours in display order, are neighbours in memory too;
//   - for each of them, which letters and pairs of neighbouring letters its
//     key holds (a text's must all be there before the key is searched for
//     it);
//   - where each run of entries that agree in their first two bytes, as
//     stricmp folds them, starts. A typed text's first two upper-cased bytes
//     stand for one to four such runs (Š: š and Š; S: s only, since stricmp
//     folds S to s), so its matches are found in a few runs, already in
//     display order.
// Entries appended since form a short unindexed tail that each search scans
// and merges in; when the tail grows past a small share of the list it is
// merged into the index. When the list changed in any other way than by
// appends (CStringArray::GetChangeCount), the index is built again.
//
// A long list is indexed on a worker thread, from copies of its strings
// taken when the build starts, so that no keystroke waits for it: until
// the new index is in place a search scans the entries it does not cover
// (all of them after a refill) and sorts the matches, which gives the same
// result. After a refill the worker first groups the entries by their first
// letter and sorts the groups one by one (CFirstByteGroups), so that a
// search for the start of the entries soon reads only its letter's groups,
// and once they are sorted need not sort what it finds. The finished index is put in place by the next Update or
// Prepare on the list's own thread; buffers that the change lets go are freed on a worker too.
#pragma once

#include "autocomplete/FirstByteGroups.h"
#include "autocomplete/GramIndex.h"
#include "platform/StringArray.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CSuggestionIndex {
public:
    CSuggestionIndex();
    CSuggestionIndex(const CSuggestionIndex&) = delete;
    CSuggestionIndex& operator=(const CSuggestionIndex&) = delete;
    // Stops a build in progress and waits for it.
    ~CSuggestionIndex();

    // Brings the index up to date with the search list, or starts a build
    // on a worker for a list of at least BuildAtOnceBelow entries. Never
    // waits for a build. Putting a build in place gives the search list's
    // strings new buffers with the same texts. bAnywhere: AC_MODE_ANYWHERE
    // is set, and a long list gets a CGramIndex too (only while it is set).
    void Update(CStringArray& arrSearch, bool bAnywhere);
    // Brings the index fully up to date, waiting for a build if need be.
    void Complete(CStringArray& arrSearch, bool bAnywhere);
    // For idle time: puts a finished build in place, or starts one that is
    // due. True while a build is still running.
    bool Prepare(CStringArray& arrSearch, bool bAnywhere);
    // For the moment a long list has been filled (the start's loading):
    // starts a build that is due at once, taking all of its copies now, so
    // that the index is being made before anyone can type.
    void StartNow(CStringArray& arrSearch, bool bAnywhere);
    // Lists shorter than this are indexed at once, on the keystroke (that
    // takes a few milliseconds); the default suits a person typing.
    void SetBuildAtOnceBelow(size_t nEntries) noexcept { m_nBuildAtOnceBelow = nEntries; }

    // Entries whose key starts with (bAnywhere: contains) the upper-cased
    // text, in display order. Update must have been called since the last
    // change of arrSearch; the pointers are good until the next change of
    // arrSearch or of the index.
    void Find(const CStringArray& arrSearch, std::string_view upperText, bool bAnywhere,
              std::vector<const CString*>& result) const;
    // Every entry in display order.
    void All(const CStringArray& arrSearch, std::vector<const CString*>& result) const;

    // Bytes the index holds (not counting the texts, which it shares with the
    // search list).
    size_t MemoryBytes() const noexcept;
    // How many entries are indexed; the rest of the search list is the tail.
    size_t IndexedCount() const noexcept { return m_nIndexed; }

private:
    // What a build makes: the entries in display order and what is derived
    // from them.
    struct Parts {
        std::vector<CString> sorted;
        std::vector<uint64_t> contents;
        std::vector<uint16_t> runPairs;
        std::vector<uint32_t> runStarts;
        CGramIndex grams; // made only for match-anywhere on a long list
    };
    // A build on a worker thread.
    struct Pending;

    // Whether the index as it is belongs to the search list (up to its tail).
    bool IsCurrent(const CStringArray& arrSearch) const noexcept;
    // Forgets an index that no longer belongs to the search list (its
    // entries are released later, by whoever builds the next).
    void Forget() noexcept;
    // Makes a whole index of texts[0 .. n) and, in rank, where each text
    // stands in display order. False when cancel was set on the way.
    // pGroups, unless nullptr, is given the texts grouped by their first
    // letter before the sort.
    static bool MakeParts(const CString* texts, uint32_t n, bool bGrams, Parts& parts, std::vector<uint32_t>& rank,
                          const std::atomic<bool>& cancel, CFirstByteGroups* pGroups);
    void Build(CStringArray& arrSearch);
    void StartBuild(const CStringArray& arrSearch, bool bAnywhere);
    // Takes the next share of the copies a build starts from; starts the
    // worker once all are taken.
    void CopyForBuild(const CStringArray& arrSearch);
    void StartWorker();
    // Puts the finished build in place if the list is still the one it was
    // made from, and lets it go.
    void TakeBuild(CStringArray& arrSearch);
    // Lets a build go, finished or not; the worker frees what it holds.
    void Abandon() noexcept;
    // Makes the search list's first entries share the build's texts
    // (rank[i]: where entry i stands in display order) and the build the
    // index.
    void Adopt(CStringArray& arrSearch, Parts& parts, const std::vector<uint32_t>& rank, unsigned long long nChanges);
    // Makes the tail part of the index.
    void MergeTailIn(const CStringArray& arrSearch);
    // Makes the given entries, already in display order, and what is
    // derived from them the index's, all at once.
    void Install(Parts& parts) noexcept;
    // Adds the entries of the runs whose folded first two bytes lie in
    // [nFromPair, nToPair) and whose keys start with upperText.
    void AddRuns(unsigned nFromPair, unsigned nToPair, std::string_view upperText,
                 std::vector<const CString*>& result) const;
    // Adds the tail's entries that pass bMatch, merged into the sorted
    // entries already in result.
    template <class Match>
    void MergeTail(const CStringArray& arrSearch, Match bMatch, std::vector<const CString*>& result) const;
    // The build whose copies are grouped by their first letter, while
    // nothing is indexed; nullptr when there is none.
    const Pending* Groups(const CStringArray& arrSearch) const noexcept;
    // Find for the start of the entries from the build's groups: the group
    // of the text's first letter and the entries added since the build
    // started, sorted.
    void FindInGroups(const Pending& pending, const CStringArray& arrSearch, std::string_view upperText,
                      std::vector<const CString*>& result) const;

    unsigned long long m_nChanges = 0;
    size_t m_nIndexed = 0; // 0 while no index belongs to the search list
    size_t m_nMerged = 0;  // entries merged in since the last build
    bool m_bBuilt = false;

    std::vector<CString> m_sorted;    // indexed entries in display order
    std::vector<uint64_t> m_contents; // per entry of m_sorted: ContentBits of its key
    // The folded first two bytes of each run, ascending, and where in
    // m_sorted it starts (one more: the end).
    std::vector<uint16_t> m_runPairs;
    std::vector<uint32_t> m_runStarts;
    CGramIndex m_grams;

    size_t m_nBuildAtOnceBelow = 50000;
    std::unique_ptr<Pending> m_pPending;
};
