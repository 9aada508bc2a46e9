#include "autocomplete/SuggestionIndex.h"

#include "autocomplete/FoldedSearch.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

const unsigned char* Key(const CString& text)
{
    return reinterpret_cast<const unsigned char*>(text.GetString());
}

const unsigned char* Key(const CStringArray& arr, uint32_t nEntry) { return Key(arr.GetAt(nEntry)); }

// The display order of two texts (equal ones are not before each other).
bool Before(const CString* a, const CString* b) { return crt::stricmp(a->GetString(), b->GetString()) < 0; }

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
// of its text from nOffset on (SortPrefix) and its entry number; runs that
// agree in all eight bytes are settled by the next eight, and so on, and
// equal texts stay in search-list order. Past a long common start the rest
// is compared as text, which keeps the recursion shallow.
void SortByText(const CStringArray& arr, std::vector<std::pair<uint64_t, uint32_t>>& keys, size_t first,
    size_t last, size_t nOffset)
{
    auto from = keys.begin() + ptrdiff_t(first), to = keys.begin() + ptrdiff_t(last);
    if (nOffset >= 256) {
        std::sort(from, to, [&](const auto& a, const auto& b) {
            int n = crt::stricmp(arr.GetAt(a.second).GetString() + nOffset, arr.GetAt(b.second).GetString() + nOffset);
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
                if (j + 8 < rEnd)
                    __builtin_prefetch(Key(arr, keys[j + 8].second) + nNext);
                keys[j].first = SortPrefix(Key(arr, keys[j].second) + nNext);
            }
            SortByText(arr, keys, r, rEnd, nNext);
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

void CSuggestionIndex::Update(CStringArray& arrSearch)
{
    size_t nSize = size_t(arrSearch.GetSize());
    if (!m_bBuilt || arrSearch.GetChangeCount() != m_nChanges || nSize < m_nIndexed) {
        Build(arrSearch);
        return;
    }
    // The tail is scanned by every search; once it is a 256th of the list
    // it is merged into the index (O(n)), which keeps one append's share of
    // the merge far below the cost of a keystroke. Merged entries keep
    // their texts where they were; once an eighth of the entries are such,
    // the index is built again (O(n log n)) to put all texts in order.
    size_t nTail = nSize - m_nIndexed;
    if (nTail <= std::max<size_t>(256, m_nIndexed / 256))
        return;
    if (m_nMerged + nTail > m_nIndexed / 8)
        Build(arrSearch);
    else
        MergeTailIn(arrSearch);
}

void CSuggestionIndex::Build(CStringArray& arrSearch)
{
    const unsigned char* upper = crt::UpperTable1250();
    uint32_t n = uint32_t(arrSearch.GetSize());

    // After an earlier build the texts lie in its display order, not in
    // the search list's: fetch ahead.
    constexpr uint32_t kAhead = 16;
    std::vector<std::pair<uint64_t, uint32_t>> keys(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(Key(arrSearch, i + kAhead));
        keys[i] = {SortPrefix(Key(arrSearch, i)), i};
    }
    SortByText(arrSearch, keys, 0, n, 0);

    // The texts, copied in display order; the search list takes the copies
    // and lets its old buffers go.
    std::vector<CString> sorted(n);
    {
        std::vector<const CString*> sources(n);
        std::vector<uint32_t> rank(n);
        for (uint32_t r = 0; r < n; ++r) {
            sources[r] = &arrSearch.GetAt(keys[r].second);
            rank[keys[r].second] = r;
        }
        std::vector<std::pair<uint64_t, uint32_t>>().swap(keys);
        CString::CopyPacked(sources.data(), n, sorted.data());
        for (uint32_t i = 0; i < n; ++i) {
            if (i + kAhead < n) {
                __builtin_prefetch(sorted[rank[i + kAhead]].GetString(), 1);
                __builtin_prefetch(arrSearch.GetAt(i + kAhead).GetString(), 1);
            }
            arrSearch.ShareEqual(i, sorted[rank[i]]);
        }
    }
    std::vector<uint64_t> contents;
    contents.reserve(n);
    for (const CString& text : sorted)
        contents.push_back(ContentBits(Key(text), size_t(text.GetLength()), upper));
    std::vector<uint16_t> runPairs;
    std::vector<uint32_t> runStarts;
    CountRuns(n, [&](size_t r) { return Key(sorted[r]); }, runPairs, runStarts);

    Install(sorted, contents, runPairs, runStarts);
    m_nChanges = arrSearch.GetChangeCount();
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
    CountRuns(n, [&](size_t r) { return Key(*order[r]); }, runPairs, runStarts);
    std::vector<CString> sorted;
    sorted.reserve(n);

    // Nothing below fails: indexed entries move, tail entries are copied.
    for (const CString* p : order) {
        if (isIndexed(p))
            sorted.push_back(std::move(m_sorted[size_t(p - pIndexed)]));
        else
            sorted.push_back(*p);
    }
    Install(sorted, contents, runPairs, runStarts);
    m_nMerged += n - m_nIndexed;
    m_nIndexed = n;
}

void CSuggestionIndex::Install(std::vector<CString>& sorted, std::vector<uint64_t>& contents,
    std::vector<uint16_t>& runPairs, std::vector<uint32_t>& runStarts) noexcept
{
    m_sorted.swap(sorted);
    m_contents.swap(contents);
    m_runPairs.swap(runPairs);
    m_runStarts.swap(runStarts);
}

void CSuggestionIndex::Find(const CStringArray& arrSearch, std::string_view upperText, bool bAnywhere,
    std::vector<const CString*>& result) const
{
    const unsigned char* upper = crt::UpperTable1250();
    result.clear();
    if (upperText.empty())
        return;
    if (bAnywhere) {
        const uint64_t nNeeded = ContentBits(reinterpret_cast<const unsigned char*>(upperText.data()),
            upperText.size(), upper);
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
        MergeTail(arrSearch, [&](const CString& text) { return search.IsIn(text); }, result);
        return;
    }
    // The runs whose first two bytes upper-case to the text's: in display
    // order, since the runs are ordered by those bytes.
    const auto& firsts = g_foldedVariants.of[static_cast<unsigned char>(upperText[0])];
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
    MergeTail(arrSearch, [&](const CString& text) { return StartsWith(Key(text), upperText, 0, upper); }, result);
}

void CSuggestionIndex::AddRuns(unsigned nFromPair, unsigned nToPair, std::string_view upperText,
    std::vector<const CString*>& result) const
{
    auto first = std::lower_bound(m_runPairs.begin(), m_runPairs.end(), nFromPair,
        [](uint16_t nPair, unsigned n) { return nPair < n; });
    auto last = std::lower_bound(first, m_runPairs.end(), nToPair,
        [](uint16_t nPair, unsigned n) { return nPair < n; });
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
    result.reserve(m_sorted.size());
    for (const CString& text : m_sorted)
        result.push_back(&text);
    MergeTail(arrSearch, [](const CString&) { return true; }, result);
}

template <class Match>
void CSuggestionIndex::MergeTail(const CStringArray& arrSearch, Match bMatch,
    std::vector<const CString*>& result) const
{
    std::vector<const CString*> tail;
    for (INT_PTR i = INT_PTR(m_nIndexed); i < arrSearch.GetSize(); ++i)
        if (bMatch(arrSearch.GetAt(i)))
            tail.push_back(&arrSearch.GetAt(i));
    if (tail.empty())
        return;
    // Stable: equal texts keep their search-list order.
    std::stable_sort(tail.begin(), tail.end(), Before);

    // Each tail entry goes after every indexed entry that does not sort
    // after it: on a tie the indexed one came first in the search list.
    std::vector<const CString*> merged;
    merged.reserve(result.size() + tail.size());
    auto from = result.begin();
    for (const CString* pTail : tail) {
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
    return sizeof(CString) * m_sorted.capacity() +
        sizeof(uint64_t) * m_contents.capacity() + sizeof(uint32_t) * m_runStarts.capacity() +
        sizeof(uint16_t) * m_runPairs.capacity();
}
