#include "autocomplete/SuggestionIndex.h"

#include "autocomplete/DisplayOrder.h"
#include "autocomplete/FoldedSearch.h"
#include "platform/PackedStrings.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>

using namespace DisplayOrder;

bool CSuggestionIndex::IsCurrent(const CStringArray& arrSearch) const noexcept
{
    return m_bBuilt && arrSearch.GetChangeCount() == m_nChanges && size_t(arrSearch.GetSize()) >= m_nIndexed;
}

void CSuggestionIndex::Forget() noexcept
{
    m_bBuilt = false;
    m_nIndexed = 0;
    m_nMerged = 0;
    m_parts.ClearDerived();
}

void CSuggestionIndex::Update(CStringArray& arrSearch, bool bAnywhere)
{
    if (!bAnywhere)
        m_parts.m_grams.Clear();
    if (m_build.IsDone())
        TakeBuild(arrSearch);
    if (!IsCurrent(arrSearch))
        Forget();
    const size_t nSize = size_t(arrSearch.GetSize());
    const size_t nTail = nSize - m_nIndexed;
    const bool bLong = m_policy.IsLong(nSize);
    const bool bNeedGrams = bAnywhere && bLong && !m_parts.m_grams.IsBuilt();
    if (m_bBuilt && m_policy.IsTailShort(nTail, m_nIndexed) && !bNeedGrams)
        return;
    if (bLong) {
        BuildOnWorker(arrSearch, bAnywhere);
        return;
    }
    m_build.Abandon();
    if (m_bBuilt && m_policy.MayMerge(m_nMerged, nTail, m_nIndexed))
        MergeTailIn(arrSearch);
    else
        Build(arrSearch);
}

void CSuggestionIndex::Complete(CStringArray& arrSearch, bool bAnywhere)
{
    StartNow(arrSearch, bAnywhere);
    if (m_build.IsStarted())
        TakeBuild(arrSearch);
    if (!IsCurrent(arrSearch)) // the build failed: without the CGramIndex, then
        Build(arrSearch);
}

bool CSuggestionIndex::Prepare(CStringArray& arrSearch, bool bAnywhere)
{
    Update(arrSearch, bAnywhere);
    return m_build.IsStarted();
}

void CSuggestionIndex::StartNow(CStringArray& arrSearch, bool bAnywhere)
{
    Update(arrSearch, bAnywhere);
    while (m_build.IsStarted() && !m_build.IsHandedOver())
        m_build.TakeCopies(arrSearch, m_policy.nCopyShare);
}

void CSuggestionIndex::Build(CStringArray& arrSearch)
{
    CIndexParts parts;
    std::vector<uint32_t> rank;
    const std::atomic<bool> bNever{false};
    CIndexParts::Make(arrSearch.GetData(), uint32_t(arrSearch.GetSize()), false, parts, rank, bNever, nullptr);
    Adopt(arrSearch, parts, rank, arrSearch.GetChangeCount());
}

void CSuggestionIndex::BuildOnWorker(const CStringArray& arrSearch, bool bAnywhere)
{
    // A build of the list as it is now may be under way already.
    if (!m_build.IsOf(arrSearch, bAnywhere)) {
        // The old entries, when they no longer belong to the list, are
        // released on the worker; the list is then grouped first, for the
        // searches until the index is ready.
        std::vector<CString> released;
        if (!m_bBuilt)
            LetGo(m_parts.m_sorted);
        m_build.Start(arrSearch, bAnywhere, !m_bBuilt, released);
    }
    m_build.TakeCopies(arrSearch, m_policy.nCopyShare);
}

void CSuggestionIndex::TakeBuild(CStringArray& arrSearch)
{
    const std::vector<uint32_t>* pRank = nullptr;
    CIndexParts* pParts = m_build.Wait(pRank);
    if (pParts && m_build.GetChangeCount() == arrSearch.GetChangeCount() &&
        size_t(arrSearch.GetSize()) >= m_build.GetSourceCount())
        Adopt(arrSearch, *pParts, *pRank, m_build.GetChangeCount());
    m_build.Abandon();
}

void CSuggestionIndex::Adopt(CStringArray& arrSearch, CIndexParts& parts, const std::vector<uint32_t>& rank,
                             unsigned long long nChanges)
{
    // The search list takes the copies and lets its old buffers go.
    uint32_t n = uint32_t(rank.size());
    CPackedStrings::ShareEqual(arrSearch, parts.m_sorted.data(), rank.data(), n);
    m_parts.Swap(parts);
    LetGo(parts.m_sorted);
    m_nChanges = nChanges;
    m_nIndexed = n;
    m_nMerged = 0;
    m_bBuilt = true;
}

void CSuggestionIndex::MergeTailIn(const CStringArray& arrSearch)
{
    // The new order is every entry merged as a search merges the tail in.
    std::vector<const CString*> order;
    All(arrSearch, order);
    CIndexParts merged;
    CIndexParts::Merge(m_parts, order, merged);
    m_parts.Swap(merged);
    LetGo(merged.m_sorted);
    m_nMerged += order.size() - m_nIndexed;
    m_nIndexed = order.size();
}

void CSuggestionIndex::Find(const CStringArray& arrSearch, const CTypedText& text, bool bAnywhere,
                            std::vector<const CString*>& result) const
{
    result.clear();
    if (text.IsEmpty())
        return;
    std::optional<CFoldedSearch> search;
    if (bAnywhere)
        search.emplace(text);
    size_t nTail = m_nIndexed;
    if (bAnywhere) {
        if (m_bBuilt && m_parts.m_grams.IsBuilt() && text.GetLength() >= 3)
            FindByGrams(text, *search, result);
        else if (m_bBuilt && m_parts.m_grams.IsBuilt() && text.GetLength() == 2)
            FindPair(text, *search, result);
        else if (text.GetLength() != 1 || !FindLetter(text, *search, result))
            FindByContents(text, *search, result);
    } else if (const CFirstByteGroups* pGroups = Groups(arrSearch)) {
        FindInGroups(*pGroups, arrSearch, text, result);
        nTail = m_build.GetSourceCount();
    } else if (m_bBuilt) {
        FindInRuns(text, result);
    }
    // One loop per way of matching: a test of the way per entry doubles
    // the cost of scanning the tail, which every keystroke after an append
    // pays.
    const CTypedText::CMatcher match = text.Matcher();
    if (search)
        MergeTail(
            arrSearch, nTail, [&search](const CString& entry) { return search->IsIn(entry); }, result);
    else if (match.IsByCase())
        MergeTail(
            arrSearch, nTail,
            [match](const CString& entry) { return match.MatchesByCase(Bytes(entry), 0, match.GetLength()); }, result);
    else
        MergeTail(
            arrSearch, nTail, [match](const CString& entry) { return match.IsStartOf(Bytes(entry)); }, result);
}

void CSuggestionIndex::FindByGrams(const CTypedText& text, const CFoldedSearch& search,
                                   std::vector<const CString*>& result) const
{
    // Only the entries that hold a match of the text's rarest three bytes.
    const std::vector<CString>& sorted = m_parts.m_sorted;
    const CGramIndex& grams = m_parts.m_grams;
    thread_local std::vector<CGramIndex::Places> places;
    // Declared here, not in the generic lambda below: each of its two uses
    // would have a buffer of its own.
    thread_local std::vector<uint64_t> marked;
    grams.Rarest(text, places);
    auto forEachPlace = [&](auto add) {
        if (places.size() == 1) {
            grams.ForEachPlace(places[0].nFrom, places[0].nTo, add);
            return;
        }
        // With marks ignored, several groups of three: an entry may hold
        // more than one, and the places must come in display order.
        marked.assign((m_nIndexed + 63) / 64, 0);
        for (const CGramIndex::Places& p : places)
            grams.ForEachPlace(p.nFrom, p.nTo, [&](uint32_t r) { marked[r / 64] |= uint64_t(1) << (r % 64); });
        for (size_t w = 0; w < marked.size(); ++w)
            for (uint64_t bits = marked[w]; bits; bits &= bits - 1)
                add(uint32_t(w * 64 + size_t(__builtin_ctzll(bits))));
    };
    if (places.empty())
        return;
    // When the text is those three bytes, all of them match.
    if (text.GetLength() == 3) {
        forEachPlace([&](uint32_t r) { result.push_back(&sorted[r]); });
        return;
    }
    forEachPlace([&](uint32_t r) {
        if (search.IsIn(sorted[r]))
            result.push_back(&sorted[r]);
    });
}

bool CSuggestionIndex::FindLetter(const CTypedText& text, const CFoldedSearch& search,
                                  std::vector<const CString*>& result) const
{
    uint64_t nExact = 0, nMaybe = 0;
    if (!CIndexParts::LetterMasks(text, nExact, nMaybe))
        return false;
    // The bits decide, without a branch (about every other key holds a
    // common letter); only a key with a rarer letter with marks, which may
    // be the one typed, has its text read.
    const CString* sorted = m_parts.m_sorted.data();
    const uint64_t* contents = m_parts.m_contents.data();
    const uint32_t nIndexed = uint32_t(m_nIndexed);
    result.reserve(nIndexed);
    constexpr uint32_t kBlock = 512;
    uint32_t matches[kBlock];
    for (uint32_t nFrom = 0; nFrom < nIndexed; nFrom += kBlock) {
        const uint32_t nTo = std::min(nFrom + kBlock, nIndexed);
        uint32_t n = 0;
        for (uint32_t i = nFrom; i < nTo; ++i) {
            const uint64_t nBits = contents[i];
            bool bMatch = (nBits & nExact) != 0;
            // Bitwise, so that the one branch is the rare one.
            if (((nBits & nMaybe) != 0) & !bMatch)
                bMatch = search.IsIn(sorted[i]);
            matches[n] = i;
            n += bMatch;
        }
        for (uint32_t c = 0; c < n; ++c)
            result.push_back(&sorted[matches[c]]);
    }
    return true;
}

void CSuggestionIndex::FindPair(const CTypedText& text, const CFoldedSearch& search,
                                std::vector<const CString*>& result) const
{
    // The entries whose key holds the two bytes with a third after or
    // before them, and those whose key is the two bytes, marked in display
    // order.
    thread_local std::vector<uint64_t> marked;
    marked.assign((m_nIndexed + 63) / 64, 0);
    const CString* sorted = m_parts.m_sorted.data();
    m_parts.m_grams.MarkPair(text, marked.data());
    for (uint32_t r : m_parts.m_grams.ShortKeys())
        if (search.IsIn(sorted[r]))
            marked[r / 64] |= uint64_t(1) << (r % 64);
    size_t nCount = 0;
    for (uint64_t bits : marked)
        nCount += size_t(__builtin_popcountll(bits));
    result.resize(nCount);
    const CString** pOut = result.data();
    for (size_t w = 0; w < marked.size(); ++w)
        for (uint64_t bits = marked[w]; bits; bits &= bits - 1)
            *pOut++ = &sorted[w * 64 + size_t(__builtin_ctzll(bits))];
}

void CSuggestionIndex::FindByContents(const CTypedText& text, const CFoldedSearch& search,
                                      std::vector<const CString*>& result) const
{
    const uint64_t nNeeded = CIndexParts::NeededBits(text);
    // Block by block: the keys that hold the text's letters and pairs
    // (without a branch: for a short text many pass, which no predictor
    // guesses), then their texts.
    const std::vector<CString>& sorted = m_parts.m_sorted;
    const std::vector<uint64_t>& contents = m_parts.m_contents;
    constexpr uint32_t kBlock = 512;
    uint32_t candidates[kBlock];
    for (uint32_t nFrom = 0; nFrom < m_nIndexed; nFrom += kBlock) {
        uint32_t nTo = std::min<uint32_t>(nFrom + kBlock, uint32_t(m_nIndexed));
        uint32_t n = 0;
        for (uint32_t i = nFrom; i < nTo; ++i) {
            candidates[n] = i;
            n += (contents[i] & nNeeded) == nNeeded;
        }
        // The candidates lie far apart in memory, too far for the
        // processor to see that they are read front to back: fetch all
        // of the block's texts at once, so that the waits overlap.
        for (uint32_t c = 0; c < n; ++c)
            sorted[candidates[c]].Prefetch();
        for (uint32_t c = 0; c < n; ++c) {
            const CString& entry = sorted[candidates[c]];
            if (search.IsIn(entry))
                result.push_back(&entry);
        }
    }
}

void CSuggestionIndex::FindInRuns(const CTypedText& text, std::vector<const CString*>& result) const
{
    // The runs whose first two bytes match the text's: in display order,
    // since the runs are ordered by those bytes.
    for (unsigned char f0 : text.VariantsAt(0).ordered) {
        if (text.GetLength() == 1) {
            AddRuns(unsigned(f0) << 8, unsigned(f0 + 1) << 8, text, result);
            continue;
        }
        for (unsigned char f1 : text.VariantsAt(1).ordered) {
            unsigned nPair = (unsigned(f0) << 8) | f1;
            AddRuns(nPair, nPair + 1, text, result);
        }
    }
}

void CSuggestionIndex::FindInGroups(const CFirstByteGroups& groups, const CStringArray& arrSearch,
                                    const CTypedText& text, std::vector<const CString*>& result) const
{
    const CString* texts = arrSearch.GetData();
    // Kept from one keystroke to the next (see MergeTail).
    thread_local SortKeys matches;
    matches.clear();
    if (!groups.FindStartingWith(texts, text, matches))
        SortByText(texts, matches, 0, matches.size(), 0);
    result.reserve(matches.size());
    for (const SortKey& key : matches)
        result.push_back(&texts[key.second]);
}

void CSuggestionIndex::AddRuns(unsigned nFromPair, unsigned nToPair, const CTypedText& text,
                               std::vector<const CString*>& result) const
{
    const std::vector<uint16_t>& pairs = m_parts.m_runPairs;
    auto first =
        std::lower_bound(pairs.begin(), pairs.end(), nFromPair, [](uint16_t nPair, unsigned n) { return nPair < n; });
    auto last = std::lower_bound(first, pairs.end(), nToPair, [](uint16_t nPair, unsigned n) { return nPair < n; });
    const CString* pFrom = m_parts.m_sorted.data() + m_parts.m_runStarts[size_t(first - pairs.begin())];
    const CString* pTo = m_parts.m_sorted.data() + m_parts.m_runStarts[size_t(last - pairs.begin())];
    if (text.GetLength() <= 2) {
        for (const CString* p = pFrom; p != pTo; ++p)
            result.push_back(p);
        return;
    }
    const CTypedText::CMatcher match = text.Matcher();
    for (const CString* p = pFrom; p != pTo; ++p)
        if (match.IsStartOf(Bytes(*p), 2))
            result.push_back(p);
}

void CSuggestionIndex::All(const CStringArray& arrSearch, std::vector<const CString*>& result) const
{
    result.clear();
    result.reserve(size_t(arrSearch.GetSize()));
    for (size_t i = 0; i < m_nIndexed; ++i)
        result.push_back(&m_parts.m_sorted[i]);
    MergeTail(
        arrSearch, m_nIndexed, [](const CString&) { return true; }, result);
}

bool CSuggestionIndex::Holds(const CStringArray& arrSearch, const CString& text) const
{
    const CString* texts = arrSearch.GetData();
    size_t nFrom = 0;
    if (IsCurrent(arrSearch)) {
        if (!m_parts.FindEqual(text, m_nIndexed).empty())
            return true;
        nFrom = m_nIndexed;
    }
    for (size_t i = nFrom; i < size_t(arrSearch.GetSize()); ++i)
        if (texts[i] == text)
            return true;
    return false;
}

void CSuggestionIndex::LetGo(std::vector<CString>& entries)
{
    if (entries.empty())
        return;
    m_letGo.emplace_back();
    m_letGo.back().swap(entries);
}

void CSuggestionIndex::ReleaseLetGo() noexcept
{
    for (std::vector<CString>& entries : m_letGo)
        m_build.Release(entries);
    m_letGo.clear();
}

std::vector<INT_PTR> CSuggestionIndex::RemoveEvery(CStringArray& arrSearch, const CString& text,
                                                   std::vector<size_t>* pErased)
{
    std::vector<INT_PTR> gone;
    auto noted = [&gone](size_t i, bool bGoes) {
        if (bGoes)
            gone.push_back(INT_PTR(i));
        return bGoes;
    };
    if (!IsCurrent(arrSearch)) {
        arrSearch.RemoveIf([&](size_t i, const CString& entry) { return noted(i, entry == text); });
        return gone;
    }
    std::vector<uint32_t> places = m_parts.FindEqual(text, m_nIndexed);
    // Looked up for each of a million entries: sorted, for a text that
    // stands in the list many times.
    std::vector<const char*> buffers;
    for (uint32_t r : places)
        buffers.push_back(m_parts.m_sorted[r].GetString());
    std::sort(buffers.begin(), buffers.end());
    // The copies were packed side by side (equal texts are neighbours in
    // display order): nearly every entry lies outside their span, which
    // two comparisons the processor predicts tell.
    const std::less<const char*> below;
    auto isCopy = [&buffers, &below](const char* p) {
        if (buffers.empty() || below(p, buffers.front()) || below(buffers.back(), p))
            return false;
        return buffers.size() < 8 ? std::find(buffers.begin(), buffers.end(), p) != buffers.end()
                                  : std::binary_search(buffers.begin(), buffers.end(), p);
    };
    const size_t nIndexed = m_nIndexed;
    size_t nFromIndex = 0;
    arrSearch.RemoveIf([&](size_t i, const CString& entry) {
        if (i >= nIndexed)
            return noted(i, entry == text);
        bool bGoes = isCopy(entry.GetString());
        nFromIndex += bGoes;
        return noted(i, bGoes);
    });
    if (nFromIndex != places.size()) {
        Forget(); // not as the index had it: built again
        return gone;
    }
    m_parts.Erase(places);
    if (pErased)
        pErased->assign(places.begin(), places.end());
    m_nIndexed -= places.size();
    m_nChanges = arrSearch.GetChangeCount();
    return gone;
}

const CFirstByteGroups* CSuggestionIndex::Groups(const CStringArray& arrSearch) const noexcept
{
    return m_nIndexed == 0 ? m_build.Groups(arrSearch) : nullptr;
}

template <class Match>
void CSuggestionIndex::MergeTail(const CStringArray& arrSearch, size_t nFrom, Match bMatch,
                                 std::vector<const CString*>& result) const
{
    // With no index the tail is the whole list: sorted by the keys of the
    // display order, which also keeps equal texts in search-list order.
    const CString* texts = arrSearch.GetData();
    // Kept from one keystroke to the next: memory allocated afresh costs a
    // page fault per page, which under Wine can outweigh the scan.
    thread_local std::vector<WideKey> wide;
    thread_local SortKeys tail;
    wide.clear();
    tail.clear();
    for (size_t i = nFrom; i < size_t(arrSearch.GetSize()); ++i)
        if (bMatch(texts[i]))
            wide.push_back(MakeWideKey(texts[i], uint32_t(i)));
    if (wide.empty())
        return;
    SortWide(texts, wide, tail);
    if (result.empty()) {
        for (const SortKey& key : tail)
            result.push_back(&texts[key.second]);
        return;
    }

    // Each tail entry goes after every entry found before that does not
    // sort after it: on a tie that one came first in the search list.
    std::vector<const CString*> merged;
    merged.reserve(result.size() + tail.size());
    auto from = result.begin();
    for (const SortKey& key : tail) {
        const CString* pTail = &texts[key.second];
        auto to = std::upper_bound(from, result.end(), pTail, Before);
        merged.insert(merged.end(), from, to);
        merged.push_back(pTail);
        from = to;
    }
    merged.insert(merged.end(), from, result.end());
    result.swap(merged);
}
