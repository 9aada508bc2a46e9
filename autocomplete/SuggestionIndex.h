// CSuggestionIndex: what the suggestion list keeps about its search list so
// that a keystroke does not have to fold and sort a million entries.
//
// The index (CIndexParts) holds the entries in display order
// (DisplayOrder: crt::stricmp on the text, ties in search-list order) with
// what is derived from them. A search takes one of four ways to the
// indexed entries that match, already in display order: for the start of
// the entries, the runs of the text's first two bytes (one to four runs:
// Š stands for š and Š, S for s, since stricmp folds S to s), or before the
// index is ready the build's first-letter groups; for match-anywhere, the
// three-letter index, or the letters and pairs each key holds. Entries
// appended since form a short unindexed tail, which every search scans and
// merges in; when it grows past a share of the list (IndexPolicy) it is
// merged into the index. When the list changed in any other way than by
// appends (CStringArray::GetChangeCount), the index is built again.
//
// A long list is indexed on a worker (CIndexBuild), so that no keystroke
// waits for it: until the new index is in place a search scans the entries
// it does not cover (all of them after a refill, or, once the build has
// grouped them, those of the text's first letter) and sorts the matches,
// which gives the same result. The finished index is put in place by the
// next Update or Prepare on the list's own thread.
#pragma once

#include "autocomplete/IndexBuild.h"
#include "autocomplete/IndexParts.h"
#include "autocomplete/IndexPolicy.h"
#include "autocomplete/TypedText.h"
#include "platform/StringArray.h"

#include <vector>

class CFoldedSearch;

class CSuggestionIndex {
public:
    // Brings the index up to date with the search list, or starts a build
    // on a worker for a long list. Never waits for a build. Putting a build
    // in place gives the search list's strings new buffers with the same
    // texts. bAnywhere: AC_MODE_ANYWHERE is set, and a long list gets a
    // CGramIndex too (only while it is set).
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
    // Lists shorter than this are indexed at once, on the keystroke.
    void SetBuildAtOnceBelow(size_t nEntries) noexcept { m_policy.nBuildAtOnceBelow = nEntries; }

    // Entries that start with (bAnywhere: contain) the typed text, in
    // display order. Update must have been called since the last change of
    // arrSearch; the pointers are good until the next change of arrSearch
    // or of the index.
    void Find(const CStringArray& arrSearch, const CTypedText& text, bool bAnywhere,
              std::vector<const CString*>& result) const;
    // Every entry in display order.
    void All(const CStringArray& arrSearch, std::vector<const CString*>& result) const;

    // TRUE when the search list holds the text, byte for byte: found in the
    // display order and the tail while the index belongs to the list, else
    // by reading the list.
    bool Holds(const CStringArray& arrSearch, const CString& text) const;
    // Removes every entry with the text's bytes from the search list, and
    // from the index too while it belongs to the list, so that no build
    // follows and the next keystroke costs what it did: the indexed copies
    // are found in the display order and known in the search list by the
    // buffer they share with it. Returns the positions the removed entries
    // had, in ascending order.
    // pErased, unless nullptr, is given the places in display order of the
    // entries taken out of the index (which the rest closed up).
    std::vector<INT_PTR> RemoveEvery(CStringArray& arrSearch, const CString& text,
                                     std::vector<size_t>* pErased = nullptr);

    // The indexed entries in display order, where Find's pointers point
    // (with the search list's).
    const CString* Entries() const noexcept { return m_parts.m_sorted.data(); }
    // Entries the index let go (a build put in place, a merge) are kept,
    // where they are, until this is called: a display list may point to
    // them. Then the worker frees them.
    void ReleaseLetGo() noexcept;
    size_t LetGoCount() const noexcept { return m_letGo.size(); }

    // Bytes the index holds (not counting the texts, which it shares with the
    // search list).
    size_t MemoryBytes() const noexcept { return m_parts.MemoryBytes(); }
    // How many entries are indexed; the rest of the search list is the tail.
    size_t IndexedCount() const noexcept { return m_nIndexed; }

private:
    // Whether the index as it is belongs to the search list (up to its tail).
    bool IsCurrent(const CStringArray& arrSearch) const noexcept;
    // Forgets an index that no longer belongs to the search list (its
    // entries are released later, by whoever builds the next).
    void Forget() noexcept;
    // Builds the index here and now.
    void Build(CStringArray& arrSearch);
    // Starts a build on the worker, or takes the next share of its copies.
    void BuildOnWorker(const CStringArray& arrSearch, bool bAnywhere);
    // Puts the finished build in place if the list is still the one it was
    // made from, and lets it go.
    void TakeBuild(CStringArray& arrSearch);
    // Makes the search list's first entries share the parts' texts
    // (rank[i]: where entry i stands in display order) and the parts the
    // index.
    void Adopt(CStringArray& arrSearch, CIndexParts& parts, const std::vector<uint32_t>& rank,
               unsigned long long nChanges);
    // Makes the tail part of the index.
    void MergeTailIn(const CStringArray& arrSearch);
    // Keeps entries the index no longer has (see ReleaseLetGo).
    void LetGo(std::vector<CString>& entries);

    // The ways to the indexed entries that match, each adding them to
    // result in display order.
    void FindByGrams(const CTypedText& text, const CFoldedSearch& search, std::vector<const CString*>& result) const;
    void FindByContents(const CTypedText& text, const CFoldedSearch& search, std::vector<const CString*>& result) const;
    // For a text of one byte that has a bit of its own in the keys' contents
    // (a letter): false, and nothing found, for any other.
    bool FindLetter(const CTypedText& text, const CFoldedSearch& search, std::vector<const CString*>& result) const;
    // For a text of two bytes, from the three-letter index.
    void FindPair(const CTypedText& text, const CFoldedSearch& search, std::vector<const CString*>& result) const;
    void FindInRuns(const CTypedText& text, std::vector<const CString*>& result) const;
    // From the groups of a build that covers the list's first entries; the
    // entries after them are its tail.
    void FindInGroups(const CFirstByteGroups& groups, const CStringArray& arrSearch, const CTypedText& text,
                      std::vector<const CString*>& result) const;
    // Adds the entries of the runs whose folded first two bytes lie in
    // [nFromPair, nToPair) and that start with the text.
    void AddRuns(unsigned nFromPair, unsigned nToPair, const CTypedText& text,
                 std::vector<const CString*>& result) const;
    // Adds the entries from nFrom on that pass bMatch, merged into the
    // sorted entries already in result.
    template <class Match>
    void MergeTail(const CStringArray& arrSearch, size_t nFrom, Match bMatch,
                   std::vector<const CString*>& result) const;
    // The build's groups, while nothing is indexed; nullptr when there are none.
    const CFirstByteGroups* Groups(const CStringArray& arrSearch) const noexcept;

    IndexPolicy m_policy;
    unsigned long long m_nChanges = 0;
    size_t m_nIndexed = 0; // 0 while no index belongs to the search list
    size_t m_nMerged = 0;  // entries merged in since the last build
    bool m_bBuilt = false;
    CIndexParts m_parts;
    std::vector<std::vector<CString>> m_letGo;
    CIndexBuild m_build;
};
