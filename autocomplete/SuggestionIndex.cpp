#include "autocomplete/SuggestionIndex.h"

#include "autocomplete/FirstByteGroups.h"
#include "autocomplete/FoldedSearch.h"
#include "platform/CodePage.h"
#include "platform/PackedStrings.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>

namespace {

const unsigned char* Key(const CString& text)
{
    return reinterpret_cast<const unsigned char*>(text.GetString());
}

using SortKeys = std::vector<std::pair<uint64_t, uint32_t>>;

constexpr size_t kAhead = CString::kPrefetchDistance;

// The display order of two texts (equal ones are not before each other).
bool Before(const CString* a, const CString* b)
{
    return crt::stricmp(a->GetString(), b->GetString()) < 0;
}

// The byte as stricmp compares it.
unsigned char FoldForOrder(unsigned char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch + ('a' - 'A')) : ch;
}

// The first eight bytes as stricmp sees them (ASCII letters folded to lower
// case, NUL-padded), so that comparing the numbers compares the prefixes.
uint64_t SortPrefix(const unsigned char* p)
{
    uint64_t n = 0;
    int i = 0;
    for (; i < 8 && p[i]; ++i)
        n = (n << 8) | FoldForOrder(p[i]);
    return i == 0 ? 0 : n << (8 * (8 - i));
}

// Sorts keys[first, last) into display order. Each holds the eight bytes
// of its text from nOffset on (SortPrefix) and its number, whose text is
// textAt(number); runs that agree in all eight bytes are settled by the
// next eight, and so on, and equal texts stay in the order of their
// numbers. Past a long common start the rest is compared as text, which
// keeps the recursion shallow.
template <class TextAt>
void SortByText(TextAt textAt, SortKeys& keys, size_t first, size_t last, size_t nOffset)
{
    auto from = keys.begin() + ptrdiff_t(first), to = keys.begin() + ptrdiff_t(last);
    if (nOffset >= 256) {
        std::sort(from, to, [&](const auto& a, const auto& b) {
            int n = crt::stricmp(reinterpret_cast<const char*>(textAt(a.second)) + nOffset,
                                 reinterpret_cast<const char*>(textAt(b.second)) + nOffset);
            return n < 0 || (n == 0 && a.second < b.second);
        });
        return;
    }
    std::sort(from, to);
    for (size_t r = first; r < last;) {
        size_t rEnd = r + 1;
        while (rEnd < last && keys[rEnd].first == keys[r].first)
            ++rEnd;
        // A run whose eighth byte is NUL holds equal texts, already in order.
        if (rEnd - r > 1 && (keys[r].first & 0xFF) != 0) {
            size_t nNext = nOffset + 8;
            for (size_t j = r; j < rEnd; ++j) {
                // The run's texts lie all over memory: fetch ahead.
                if (j + kAhead < rEnd)
                    __builtin_prefetch(textAt(keys[j + kAhead].second) + nNext);
                keys[j].first = SortPrefix(textAt(keys[j].second) + nNext);
            }
            SortByText(textAt, keys, r, rEnd, nNext);
        }
        r = rEnd;
    }
}

// The same for keys numbered as the entries of texts.
void SortByText(const CString* texts, SortKeys& keys, size_t first, size_t last, size_t nOffset)
{
    SortByText([texts](uint32_t n) { return Key(texts[n]); }, keys, first, last, nOffset);
}

// The first sixteen bytes of a text as stricmp sees them, and its entry
// number: taken while the texts are read in the order in which they lie in
// memory, so that sorting seldom has to go back to a text.
struct WideKey {
    uint64_t nFirst, nSecond;
    uint32_t nEntry;
    bool operator<(const WideKey& other) const noexcept
    {
        return nFirst != other.nFirst     ? nFirst < other.nFirst
               : nSecond != other.nSecond ? nSecond < other.nSecond
                                          : nEntry < other.nEntry;
    }
};

WideKey MakeWideKey(const CString& text, uint32_t nEntry)
{
    const unsigned char* p = Key(text);
    uint64_t nFirst = SortPrefix(p);
    return {nFirst, (nFirst & 0xFF) ? SortPrefix(p + 8) : 0, nEntry};
}

// Sorts the keys into display order and gives it as sorted's entry numbers.
void SortWide(const CString* texts, std::vector<WideKey>& keys, SortKeys& sorted)
{
    std::sort(keys.begin(), keys.end());
    sorted.reserve(keys.size());
    for (const WideKey& key : keys)
        sorted.push_back({key.nSecond, key.nEntry});
    // Texts alike in all sixteen bytes are settled by the bytes after them.
    for (size_t r = 0; r < keys.size();) {
        size_t rEnd = r + 1;
        while (rEnd < keys.size() && keys[rEnd].nFirst == keys[r].nFirst && keys[rEnd].nSecond == keys[r].nSecond)
            ++rEnd;
        if (rEnd - r > 1 && (keys[r].nSecond & 0xFF) != 0) {
            for (size_t j = r; j < rEnd; ++j)
                sorted[j].first = SortPrefix(Key(texts[sorted[j].second]) + 16);
            SortByText(texts, sorted, r, rEnd, 16);
        }
        r = rEnd;
    }
}

// The run of a key: its first two bytes as stricmp folds them (the second
// is 0 for a text of one byte; both for an empty text). Along the display
// order the runs only grow.
unsigned RunPair(const unsigned char* p)
{
    return p[0] ? (unsigned(FoldForOrder(p[0])) << 8) | FoldForOrder(p[1]) : 0u;
}

// For each upper-cased byte, the bytes as stricmp folds them whose
// upper case it is, ascending (for S: s; for Š: Š and š).
struct FoldedVariants {
    std::vector<unsigned char> of[256];
    FoldedVariants()
    {
        const unsigned char* upper = crt::UpperTable1250();
        for (int c = 1; c < 256; ++c)
            if (FoldForOrder(static_cast<unsigned char>(c)) == c)
                of[upper[c]].push_back(static_cast<unsigned char>(c));
    }
};
const FoldedVariants g_foldedVariants;

// What a key holds, as 64 bits: in the low half one for each ASCII letter
// and each of Č, Ć, Đ, Š, Ž (upper-cased) and one for every other byte; in
// the high half one of 32 for each pair of neighbouring bytes (a hash of
// the pair). A key that contains a text has at least the text's bits, so
// most keys are passed over without reading their text.
struct LetterBits {
    uint32_t bits[256];
    LetterBits()
    {
        for (int c = 0; c < 256; ++c)
            bits[c] = uint32_t(1) << 31;
        bits[0] = 0;
        for (int c = 'A'; c <= 'Z'; ++c)
            bits[c] = uint32_t(1) << (c - 'A');
        const unsigned char accented[] = {0xC8, 0xC6, 0xD0, 0x8A, 0x8E};
        for (int i = 0; i < 5; ++i)
            bits[accented[i]] = uint32_t(1) << (26 + i);
    }
};
const LetterBits g_letterBits;

uint64_t PairBit(unsigned char a, unsigned char b)
{
    return uint64_t(1) << (32 + (((a * 0x9E3779B1u) ^ (b * 0x85EBCA77u)) >> 27));
}

// The bits of an upper-cased text (nLength bytes without NUL), or of a key
// (up to its NUL, upper-cased here through upper).
uint64_t ContentBits(const unsigned char* p, size_t nLength, const unsigned char* upper)
{
    uint64_t n = 0;
    unsigned char chPrev = 0;
    for (size_t i = 0; i < nLength && p[i]; ++i) {
        unsigned char ch = upper[p[i]];
        n |= g_letterBits.bits[ch];
        if (i > 0)
            n |= PairBit(chPrev, ch);
        chPrev = ch;
    }
    return n;
}

// The runs of n texts in display order (textAt(r) is the r-th): the pair
// of each (RunPair) and where it starts, then the end.
template <class TextAt>
void CountRuns(size_t n, TextAt textAt, std::vector<uint16_t>& runPairs, std::vector<uint32_t>& runStarts)
{
    for (size_t r = 0; r < n; ++r) {
        unsigned nPair = RunPair(textAt(r));
        if (runPairs.empty() || runPairs.back() != nPair) {
            runPairs.push_back(uint16_t(nPair));
            runStarts.push_back(uint32_t(r));
        }
    }
    runStarts.push_back(uint32_t(n));
    runPairs.shrink_to_fit();
    runStarts.shrink_to_fit();
}

// The folded key starts with t (t is upper-cased and holds no NUL; from
// byte nFrom on, the earlier bytes are known to match).
bool StartsWith(const unsigned char* p, std::string_view t, size_t nFrom, const unsigned char* upper)
{
    for (size_t j = nFrom; j < t.size(); ++j)
        if (upper[p[j]] != static_cast<unsigned char>(t[j]))
            return false; // also at the key's end: upper[0] is 0
    return true;
}

} // namespace

bool CSuggestionIndex::MakeParts(const CString* texts, uint32_t n, bool bGrams, Parts& parts,
                                 std::vector<uint32_t>& rank, const std::atomic<bool>& cancel,
                                 CFirstByteGroups* pGroups)
{
    const unsigned char* upper = crt::UpperTable1250();
    // After an earlier build the texts lie in its display order, not in
    // the search list's: fetch ahead.
    SortKeys keys(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(Key(texts[i + kAhead]));
        keys[i] = {SortPrefix(Key(texts[i])), i};
    }
    // Searches can use the groups as soon as they are made, and each
    // group once it is sorted; all of them sorted are the display order.
    if (pGroups) {
        pGroups->Group(keys.data(), n);
        SortKeys().swap(keys);
        auto sortGroup = [&](SortKeys& groupKeys, const CFirstByteGroups::Key* group) {
            SortByText([&](uint32_t j) { return Key(texts[group[j].second]); }, groupKeys, 0, groupKeys.size(), 0);
        };
        if (!pGroups->SortEach(sortGroup, cancel))
            return false;
    } else {
        SortByText(texts, keys, 0, n, 0);
    }
    if (cancel.load(std::memory_order_relaxed))
        return false;
    const SortKeys& order = pGroups ? pGroups->Sorted() : keys;

    // The texts, copied in display order.
    std::vector<CString>& sorted = parts.sorted;
    sorted.resize(n);
    rank.resize(n);
    {
        std::vector<const CString*> sources(n);
        for (uint32_t r = 0; r < n; ++r) {
            sources[r] = &texts[order[r].second];
            rank[order[r].second] = r;
        }
        SortKeys().swap(keys);
        CPackedStrings::Copy(sources.data(), n, sorted.data());
    }
    if (cancel.load(std::memory_order_relaxed))
        return false;
    parts.contents.reserve(n);
    for (const CString& text : sorted)
        parts.contents.push_back(ContentBits(Key(text), size_t(text.GetLength()), upper));
    CountRuns(
        n, [&](size_t r) { return Key(sorted[r]); }, parts.runPairs, parts.runStarts);
    if (bGrams && !cancel.load(std::memory_order_relaxed))
        parts.grams.Build(sorted.data(), n);
    return !cancel.load(std::memory_order_relaxed);
}

struct CSuggestionIndex::Pending {
    // Copies of the search list's first entries when the build started,
    // taken a share at a time by the list's thread; the worker starts when
    // the last is taken.
    std::vector<CString> source;
    size_t nSource = 0;
    unsigned long long nChanges = 0;
    bool bGrams = false;
    Parts parts;
    std::vector<uint32_t> rank;
    std::vector<CString> released; // entries of an index that no longer belongs to the list
    // While no index belongs to the list (after loading or a refill), the
    // copies grouped by their first letter, made first by the worker.
    bool bGroup = false;
    CFirstByteGroups groups;
    std::atomic<bool> bDone{false};
    std::atomic<bool> bCancel{false};
    bool bMade = false;
    std::thread worker;

    void Run() noexcept
    {
        try {
            std::vector<CString>().swap(released);
            bMade = MakeParts(source.data(), uint32_t(source.size()), bGrams, parts, rank, bCancel,
                              bGroup ? &groups : nullptr);
        } catch (...) { // out of memory: the list's thread builds it, or fails, itself
            bMade = false;
        }
        bDone.store(true, std::memory_order_release);
    }
};

CSuggestionIndex::CSuggestionIndex() = default;

CSuggestionIndex::~CSuggestionIndex()
{
    if (m_pPending) {
        m_pPending->bCancel = true;
        if (m_pPending->worker.joinable())
            m_pPending->worker.join();
    }
}

bool CSuggestionIndex::IsCurrent(const CStringArray& arrSearch) const noexcept
{
    return m_bBuilt && arrSearch.GetChangeCount() == m_nChanges && size_t(arrSearch.GetSize()) >= m_nIndexed;
}

void CSuggestionIndex::Forget() noexcept
{
    m_bBuilt = false;
    m_nIndexed = 0;
    m_nMerged = 0;
    std::vector<uint64_t>().swap(m_contents);
    std::vector<uint16_t>().swap(m_runPairs);
    std::vector<uint32_t>().swap(m_runStarts);
    m_grams.Clear();
}

void CSuggestionIndex::Update(CStringArray& arrSearch, bool bAnywhere)
{
    if (!bAnywhere)
        m_grams.Clear();
    if (m_pPending && m_pPending->bDone.load(std::memory_order_acquire))
        TakeBuild(arrSearch);
    if (!IsCurrent(arrSearch))
        Forget();
    // The tail is scanned by every search; once it is a 256th of the list
    // it is merged into the index (O(n)), which keeps one append's share of
    // the merge far below the cost of a keystroke. Merged entries keep
    // their texts where they were; once an eighth of the entries are such,
    // the index is built again (O(n log n)) to put all texts in order.
    size_t nSize = size_t(arrSearch.GetSize());
    size_t nTail = nSize - m_nIndexed;
    const bool bLong = nSize >= m_nBuildAtOnceBelow;
    const bool bNeedGrams = bAnywhere && bLong && !m_grams.IsBuilt();
    if (m_bBuilt && nTail <= std::max<size_t>(256, m_nIndexed / 256) && !bNeedGrams)
        return;
    if (bLong) {
        // A build of the list as it is now may be under way already.
        if (!m_pPending || m_pPending->nChanges != arrSearch.GetChangeCount() || m_pPending->bGrams != bAnywhere) {
            Abandon();
            StartBuild(arrSearch, bAnywhere);
        }
        CopyForBuild(arrSearch);
        return;
    }
    Abandon();
    if (m_bBuilt && m_nMerged + nTail <= m_nIndexed / 8)
        MergeTailIn(arrSearch);
    else
        Build(arrSearch);
}

void CSuggestionIndex::Complete(CStringArray& arrSearch, bool bAnywhere)
{
    StartNow(arrSearch, bAnywhere);
    if (m_pPending)
        TakeBuild(arrSearch);
    if (!IsCurrent(arrSearch)) // the build failed: without the CGramIndex, then
        Build(arrSearch);
}

bool CSuggestionIndex::Prepare(CStringArray& arrSearch, bool bAnywhere)
{
    Update(arrSearch, bAnywhere);
    return m_pPending != nullptr;
}

void CSuggestionIndex::StartNow(CStringArray& arrSearch, bool bAnywhere)
{
    Update(arrSearch, bAnywhere);
    while (m_pPending && !m_pPending->worker.joinable())
        CopyForBuild(arrSearch);
}

void CSuggestionIndex::Build(CStringArray& arrSearch)
{
    uint32_t n = uint32_t(arrSearch.GetSize());
    Parts parts;
    std::vector<uint32_t> rank;
    const std::atomic<bool> bNever{false};
    MakeParts(arrSearch.GetData(), n, false, parts, rank, bNever, nullptr);
    Adopt(arrSearch, parts, rank, arrSearch.GetChangeCount());
}

void CSuggestionIndex::StartBuild(const CStringArray& arrSearch, bool bAnywhere)
{
    auto pPending = std::make_unique<Pending>();
    pPending->nSource = size_t(arrSearch.GetSize());
    pPending->source.reserve(pPending->nSource);
    pPending->nChanges = arrSearch.GetChangeCount();
    pPending->bGrams = bAnywhere;
    if (!m_bBuilt) { // the old entries are released on the worker
        pPending->released.swap(m_sorted);
        pPending->bGroup = true;
    }
    m_pPending = std::move(pPending);
}

void CSuggestionIndex::CopyForBuild(const CStringArray& arrSearch)
{
    Pending& pending = *m_pPending;
    if (pending.worker.joinable())
        return;
    // Copies are references (of a loaded list, one per allocation of
    // neighbours), but a million of them still take a few milliseconds: a
    // share now, the rest in later calls, so that no keystroke waits long.
    constexpr size_t kShare = 256 * 1024;
    size_t nFrom = pending.source.size();
    size_t nTo = std::min(nFrom + kShare, pending.nSource);
    const CString* texts = arrSearch.GetData();
    std::vector<const CString*> share(nTo - nFrom);
    for (size_t i = nFrom; i < nTo; ++i)
        share[i - nFrom] = &texts[i];
    pending.source.resize(nTo);
    CPackedStrings::ShareMany(share.data(), share.size(), pending.source.data() + nFrom);
    if (nTo == pending.nSource)
        StartWorker();
}

void CSuggestionIndex::StartWorker()
{
    Pending* p = m_pPending.get();
    p->worker = std::thread([p] { p->Run(); });
}

void CSuggestionIndex::TakeBuild(CStringArray& arrSearch)
{
    Pending& pending = *m_pPending;
    if (pending.worker.joinable())
        pending.worker.join();
    if (pending.bMade && pending.nChanges == arrSearch.GetChangeCount() &&
        size_t(arrSearch.GetSize()) >= pending.source.size())
        Adopt(arrSearch, pending.parts, pending.rank, pending.nChanges);
    Abandon();
}

void CSuggestionIndex::Abandon() noexcept
{
    if (!m_pPending)
        return;
    // Letting go of the copies may free a million buffers (once the search
    // list shares the new texts, the copies hold the last references to the
    // old ones): a worker does it, after the build stopped.
    m_pPending->bCancel = true;
    Pending* p = m_pPending.release();
    auto release = [p] {
        if (p->worker.joinable())
            p->worker.join();
        delete p;
    };
    try {
        std::thread(release).detach();
    } catch (...) { // no thread to be had: here, then
        release();
    }
}

void CSuggestionIndex::Adopt(CStringArray& arrSearch, Parts& parts, const std::vector<uint32_t>& rank,
                             unsigned long long nChanges)
{
    // The search list takes the copies and lets its old buffers go.
    uint32_t n = uint32_t(rank.size());
    CPackedStrings::ShareEqual(arrSearch, parts.sorted.data(), rank.data(), n);
    Install(parts);
    m_nChanges = nChanges;
    m_nIndexed = n;
    m_nMerged = 0;
    m_bBuilt = true;
}

void CSuggestionIndex::MergeTailIn(const CStringArray& arrSearch)
{
    const unsigned char* upper = crt::UpperTable1250();
    // The new order is every entry merged as a search merges the tail in;
    // it and all that is derived from it come first: until the index takes
    // them at the end, a failure leaves the index as it was.
    std::vector<const CString*> order;
    All(arrSearch, order);
    size_t n = order.size();
    const CString* pIndexed = m_sorted.data();
    auto isIndexed = [&](const CString* p) {
        return !std::less<const CString*>()(p, pIndexed) && std::less<const CString*>()(p, pIndexed + m_sorted.size());
    };
    std::vector<uint64_t> contents;
    contents.reserve(n);
    for (const CString* p : order)
        contents.push_back(isIndexed(p) ? m_contents[size_t(p - pIndexed)]
                                        : ContentBits(Key(*p), size_t(p->GetLength()), upper));
    std::vector<uint16_t> runPairs;
    std::vector<uint32_t> runStarts;
    CountRuns(
        n, [&](size_t r) { return Key(*order[r]); }, runPairs, runStarts);
    Parts parts;
    parts.sorted.reserve(n);

    // Nothing below fails: indexed entries move, tail entries are copied.
    for (const CString* p : order) {
        if (isIndexed(p))
            parts.sorted.push_back(std::move(m_sorted[size_t(p - pIndexed)]));
        else
            parts.sorted.push_back(*p);
    }
    parts.contents.swap(contents);
    parts.runPairs.swap(runPairs);
    parts.runStarts.swap(runStarts);
    Install(parts);
    m_nMerged += n - m_nIndexed;
    m_nIndexed = n;
}

void CSuggestionIndex::Install(Parts& parts) noexcept
{
    m_sorted.swap(parts.sorted);
    m_contents.swap(parts.contents);
    m_runPairs.swap(parts.runPairs);
    m_runStarts.swap(parts.runStarts);
    m_grams.Swap(parts.grams);
}

void CSuggestionIndex::Find(const CStringArray& arrSearch, std::string_view upperText, bool bAnywhere,
                            std::vector<const CString*>& result) const
{
    const unsigned char* upper = crt::UpperTable1250();
    result.clear();
    if (upperText.empty())
        return;
    if (bAnywhere && upperText.size() >= 3 && m_bBuilt && m_grams.IsBuilt()) {
        // Only the entries that hold the text's rarest three bytes; when
        // the text is those three, all of them match.
        const CFoldedSearch search(upperText);
        size_t nFrom, nTo;
        m_grams.Rarest(upperText, nFrom, nTo);
        if (upperText.size() == 3) {
            m_grams.ForEachPlace(nFrom, nTo, [&](uint32_t r) { result.push_back(&m_sorted[r]); });
        } else {
            m_grams.ForEachPlace(nFrom, nTo, [&](uint32_t r) {
                if (search.IsIn(m_sorted[r]))
                    result.push_back(&m_sorted[r]);
            });
        }
        MergeTail(
            arrSearch, [&](const CString& text) { return search.IsIn(text); }, result);
        return;
    }
    if (bAnywhere) {
        const uint64_t nNeeded =
            ContentBits(reinterpret_cast<const unsigned char*>(upperText.data()), upperText.size(), upper);
        // Block by block: the keys that hold the text's letters and pairs
        // (without a branch: for a short text many pass, which no predictor
        // guesses), then their texts.
        const CFoldedSearch search(upperText);
        constexpr uint32_t kBlock = 512;
        uint32_t candidates[kBlock];
        for (uint32_t nFrom = 0; nFrom < m_nIndexed; nFrom += kBlock) {
            uint32_t nTo = std::min<uint32_t>(nFrom + kBlock, uint32_t(m_nIndexed));
            uint32_t n = 0;
            for (uint32_t i = nFrom; i < nTo; ++i) {
                candidates[n] = i;
                n += (m_contents[i] & nNeeded) == nNeeded;
            }
            // The candidates lie far apart in memory, too far for the
            // processor to see that they are read front to back: fetch all
            // of the block's texts at once, so that the waits overlap.
            for (uint32_t c = 0; c < n; ++c)
                m_sorted[candidates[c]].Prefetch();
            for (uint32_t c = 0; c < n; ++c) {
                const CString& text = m_sorted[candidates[c]];
                if (search.IsIn(text))
                    result.push_back(&text);
            }
        }
        MergeTail(
            arrSearch, [&](const CString& text) { return search.IsIn(text); }, result);
        return;
    }
    if (const Pending* pGroups = Groups(arrSearch)) {
        FindInGroups(*pGroups, arrSearch, upperText, result);
        return;
    }
    // The runs whose first two bytes upper-case to the text's: in display
    // order, since the runs are ordered by those bytes.
    static const std::vector<unsigned char> kNoIndex;
    const auto& firsts = m_bBuilt ? g_foldedVariants.of[static_cast<unsigned char>(upperText[0])] : kNoIndex;
    for (unsigned char f0 : firsts) {
        if (upperText.size() == 1) {
            AddRuns(unsigned(f0) << 8, unsigned(f0 + 1) << 8, upperText, result);
            continue;
        }
        for (unsigned char f1 : g_foldedVariants.of[static_cast<unsigned char>(upperText[1])]) {
            unsigned nPair = (unsigned(f0) << 8) | f1;
            AddRuns(nPair, nPair + 1, upperText, result);
        }
    }
    MergeTail(
        arrSearch, [&](const CString& text) { return StartsWith(Key(text), upperText, 0, upper); }, result);
}

void CSuggestionIndex::FindInGroups(const Pending& pending, const CStringArray& arrSearch, std::string_view upperText,
                                    std::vector<const CString*>& result) const
{
    const unsigned char* upper = crt::UpperTable1250();
    const CString* texts = arrSearch.GetData();
    // Kept from one keystroke to the next (see MergeTail).
    thread_local SortKeys matches;
    matches.clear();
    bool bInOrder = pending.groups.FindStartingWith(
        texts, upperText, g_foldedVariants.of[static_cast<unsigned char>(upperText[0])], matches);
    // The entries added since the build started.
    for (size_t i = pending.nSource; i < size_t(arrSearch.GetSize()); ++i) {
        if (StartsWith(Key(texts[i]), upperText, 0, upper)) {
            matches.push_back({SortPrefix(Key(texts[i])), uint32_t(i)});
            bInOrder = false;
        }
    }
    if (!bInOrder)
        SortByText(texts, matches, 0, matches.size(), 0);
    result.reserve(matches.size());
    for (const auto& key : matches)
        result.push_back(&texts[key.second]);
}

void CSuggestionIndex::AddRuns(unsigned nFromPair, unsigned nToPair, std::string_view upperText,
                               std::vector<const CString*>& result) const
{
    auto first = std::lower_bound(m_runPairs.begin(), m_runPairs.end(), nFromPair,
                                  [](uint16_t nPair, unsigned n) { return nPair < n; });
    auto last =
        std::lower_bound(first, m_runPairs.end(), nToPair, [](uint16_t nPair, unsigned n) { return nPair < n; });
    const CString* pFrom = m_sorted.data() + m_runStarts[size_t(first - m_runPairs.begin())];
    const CString* pTo = m_sorted.data() + m_runStarts[size_t(last - m_runPairs.begin())];
    if (upperText.size() <= 2) {
        for (const CString* p = pFrom; p != pTo; ++p)
            result.push_back(p);
        return;
    }
    const unsigned char* upper = crt::UpperTable1250();
    for (const CString* p = pFrom; p != pTo; ++p)
        if (StartsWith(Key(*p), upperText, 2, upper))
            result.push_back(p);
}

void CSuggestionIndex::All(const CStringArray& arrSearch, std::vector<const CString*>& result) const
{
    result.clear();
    result.reserve(size_t(arrSearch.GetSize()));
    for (size_t i = 0; i < m_nIndexed; ++i)
        result.push_back(&m_sorted[i]);
    MergeTail(
        arrSearch, [](const CString&) { return true; }, result);
}

const CSuggestionIndex::Pending* CSuggestionIndex::Groups(const CStringArray& arrSearch) const noexcept
{
    if (m_nIndexed != 0 || !m_pPending || !m_pPending->groups.IsGrouped() ||
        m_pPending->nChanges != arrSearch.GetChangeCount())
        return nullptr;
    return m_pPending.get();
}

template <class Match>
void CSuggestionIndex::MergeTail(const CStringArray& arrSearch, Match bMatch, std::vector<const CString*>& result) const
{
    // With no index the tail is the whole list: sorted by the eight-byte
    // keys of the build, which also keeps equal texts in search-list order.
    const CString* texts = arrSearch.GetData();
    // Kept from one keystroke to the next: memory allocated afresh costs a
    // page fault per page, which under Wine can outweigh the scan.
    thread_local std::vector<WideKey> wide;
    thread_local SortKeys tail;
    wide.clear();
    tail.clear();
    for (size_t i = m_nIndexed; i < size_t(arrSearch.GetSize()); ++i)
        if (bMatch(texts[i]))
            wide.push_back(MakeWideKey(texts[i], uint32_t(i)));
    if (wide.empty())
        return;
    SortWide(texts, wide, tail);
    if (result.empty()) {
        for (const auto& key : tail)
            result.push_back(&texts[key.second]);
        return;
    }

    // Each tail entry goes after every indexed entry that does not sort
    // after it: on a tie the indexed one came first in the search list.
    std::vector<const CString*> merged;
    merged.reserve(result.size() + tail.size());
    auto from = result.begin();
    for (const auto& key : tail) {
        const CString* pTail = &texts[key.second];
        auto to = std::upper_bound(from, result.end(), pTail, Before);
        merged.insert(merged.end(), from, to);
        merged.push_back(pTail);
        from = to;
    }
    merged.insert(merged.end(), from, result.end());
    result.swap(merged);
}

size_t CSuggestionIndex::MemoryBytes() const noexcept
{
    return sizeof(CString) * m_sorted.capacity() + sizeof(uint64_t) * m_contents.capacity() +
           sizeof(uint32_t) * m_runStarts.capacity() + sizeof(uint16_t) * m_runPairs.capacity() + m_grams.MemoryBytes();
}
