#include "autocomplete/SuggestionIndex.h"

#include "autocomplete/FoldedSearch.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <utility>

namespace {

const unsigned char* Key(const CStringArray& arr, uint32_t nEntry)
{
    return reinterpret_cast<const unsigned char*>(arr.GetAt(nEntry).GetString());
}

// Display order: stricmp on the texts, ties in search-list order.
bool Before(const CStringArray& arr, uint32_t a, uint32_t b)
{
    int n = crt::stricmp(arr.GetAt(a).GetString(), arr.GetAt(b).GetString());
    return n < 0 || (n == 0 && a < b);
}

// The first eight bytes as stricmp sees them (ASCII letters folded to lower
// case, NUL-padded), so that comparing the numbers compares the prefixes.
uint64_t SortPrefix(const unsigned char* p)
{
    uint64_t n = 0;
    int i = 0;
    for (; i < 8 && p[i]; ++i) {
        unsigned char ch = p[i];
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<unsigned char>(ch + ('a' - 'A'));
        n = (n << 8) | ch;
    }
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

// The group of a key by its first two bytes (the second is 0 for a key of
// one byte; both are 0 for an empty key); the high byte is the group by the
// first byte.
unsigned PairGroup(const unsigned char* p, const unsigned char* upper)
{
    return p[0] ? (unsigned(upper[p[0]]) << 8) | upper[p[1]] : 0u;
}

// Stable counting sort of the entries (given in display order) into
// groups; only the groups that have entries get a key and a start.
template <class GroupOf>
void Group(const std::vector<uint32_t>& order, size_t nGroups, GroupOf groupOf, std::vector<uint32_t>& grouped,
    std::vector<uint16_t>& keys, std::vector<uint32_t>& starts)
{
    std::vector<uint32_t> next(nGroups + 1, 0);
    for (uint32_t e : order)
        ++next[groupOf(e) + 1];
    size_t nUsed = 0;
    for (size_t g = 0; g < nGroups; ++g)
        nUsed += next[g + 1] != 0;
    keys.clear();
    keys.reserve(nUsed);
    starts.clear();
    starts.reserve(nUsed + 1);
    for (size_t g = 0; g < nGroups; ++g) {
        if (next[g + 1] != 0) {
            keys.push_back(uint16_t(g));
            starts.push_back(next[g]);
        }
        next[g + 1] += next[g];
    }
    starts.push_back(next[nGroups]);
    grouped.clear();
    grouped.reserve(order.size());
    grouped.resize(order.size());
    for (uint32_t e : order)
        grouped[next[groupOf(e)]++] = e;
}

// Bits for the letters a key holds: one for each ASCII letter and each of
// Č, Ć, Đ, Š, Ž (upper-cased), one for every other byte. A key that contains
// a text has at least the text's bits, so most keys are passed over without
// reading their text.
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

uint32_t LettersOf(const unsigned char* p, const unsigned char* upper)
{
    uint32_t n = 0;
    for (; *p; ++p)
        n |= g_letterBits.bits[upper[*p]];
    return n;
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

void CSuggestionIndex::Update(const CStringArray& arrSearch)
{
    size_t nSize = size_t(arrSearch.GetSize());
    bool bRewritten = !m_bBuilt || arrSearch.GetChangeCount() != m_nChanges || nSize < m_nIndexed;
    // The tail is scanned by every search; build again (O(n log n)) once it
    // is a 256th of the list, which keeps one append's share of the build
    // far below the cost of a keystroke.
    size_t nTailLimit = std::max<size_t>(256, m_nIndexed / 256);
    if (bRewritten || nSize - m_nIndexed > nTailLimit)
        Build(arrSearch);
}

void CSuggestionIndex::Build(const CStringArray& arrSearch)
{
    const unsigned char* upper = crt::UpperTable1250();
    uint32_t n = uint32_t(arrSearch.GetSize());

    std::vector<std::pair<uint64_t, uint32_t>> keys(n);
    for (uint32_t i = 0; i < n; ++i)
        keys[i] = {SortPrefix(Key(arrSearch, i)), i};
    SortByText(arrSearch, keys, 0, n, 0);
    m_order.clear();
    m_order.reserve(n); // exactly n: resize alone may double the capacity
    for (uint32_t r = 0; r < n; ++r)
        m_order.push_back(keys[r].second);
    std::vector<std::pair<uint64_t, uint32_t>>().swap(keys);

    std::vector<uint16_t> pairs(n);
    m_letters.clear();
    m_letters.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned char* p = Key(arrSearch, i);
        pairs[i] = uint16_t(PairGroup(p, upper));
        m_letters.push_back(LettersOf(p, upper));
    }
    Group(m_order, 256, [&](uint32_t e) { return pairs[e] >> 8; }, m_byFirst, m_firstKeys, m_firstStart);
    Group(m_order, 65536, [&](uint32_t e) { return pairs[e]; }, m_byPair, m_pairKeys, m_pairStart);

    m_nChanges = arrSearch.GetChangeCount();
    m_nIndexed = n;
    m_bBuilt = true;
}

void CSuggestionIndex::Find(const CStringArray& arrSearch, std::string_view upperText, bool bAnywhere,
    std::vector<uint32_t>& result) const
{
    const unsigned char* upper = crt::UpperTable1250();
    result.clear();
    if (upperText.empty())
        return;
    if (bAnywhere) {
        uint32_t nNeeded = 0;
        for (char ch : upperText)
            nNeeded |= g_letterBits.bits[static_cast<unsigned char>(ch)];
        // Block by block: the keys that hold the text's letters (without a
        // branch: about half of them pass, which no predictor guesses),
        // then their texts, each fetched from memory a few candidates ahead
        // of its search so that the fetches overlap.
        const CFoldedSearch search(upperText);
        constexpr uint32_t kBlock = 512, kAhead = 16;
        uint32_t candidates[kBlock];
        for (uint32_t nFrom = 0; nFrom < m_nIndexed; nFrom += kBlock) {
            uint32_t nTo = std::min<uint32_t>(nFrom + kBlock, uint32_t(m_nIndexed));
            uint32_t n = 0;
            for (uint32_t i = nFrom; i < nTo; ++i) {
                candidates[n] = i;
                n += (m_letters[i] & nNeeded) == nNeeded;
            }
            for (uint32_t c = 0; c < n; ++c) {
                if (c + kAhead < n)
                    __builtin_prefetch(arrSearch.GetAt(candidates[c + kAhead]).GetString());
                if (search.IsIn(arrSearch.GetAt(candidates[c])))
                    result.push_back(candidates[c]);
            }
        }
        SortIndexed(arrSearch, result);
        MergeTail(arrSearch, [&](uint32_t i) { return search.IsIn(arrSearch.GetAt(i)); }, result);
        return;
    }
    // Only the group of the first (two) bytes can hold matches, already in
    // display order.
    const unsigned char* t = reinterpret_cast<const unsigned char*>(upperText.data());
    bool bPair = upperText.size() >= 2;
    auto range = bPair ? GroupRange(m_byPair, m_pairKeys, m_pairStart, uint16_t((t[0] << 8) | t[1]))
                       : GroupRange(m_byFirst, m_firstKeys, m_firstStart, t[0]);
    if (upperText.size() <= 2) {
        result.assign(range.first, range.second);
    } else {
        for (auto it = range.first; it != range.second; ++it)
            if (StartsWith(Key(arrSearch, *it), upperText, 2, upper))
                result.push_back(*it);
    }
    MergeTail(arrSearch, [&](uint32_t i) { return StartsWith(Key(arrSearch, i), upperText, 0, upper); }, result);
}

void CSuggestionIndex::All(const CStringArray& arrSearch, std::vector<uint32_t>& result) const
{
    result = m_order;
    MergeTail(arrSearch, [](uint32_t) { return true; }, result);
}

std::pair<const uint32_t*, const uint32_t*> CSuggestionIndex::GroupRange(const std::vector<uint32_t>& grouped,
    const std::vector<uint16_t>& keys, const std::vector<uint32_t>& starts, uint16_t nKey)
{
    auto it = std::lower_bound(keys.begin(), keys.end(), nKey);
    if (it == keys.end() || *it != nKey)
        return {nullptr, nullptr};
    size_t g = size_t(it - keys.begin());
    return {grouped.data() + starts[g], grouped.data() + starts[g + 1]};
}

template <class Match>
void CSuggestionIndex::MergeTail(const CStringArray& arrSearch, Match bMatch, std::vector<uint32_t>& result) const
{
    std::vector<uint32_t> tail;
    for (uint32_t i = uint32_t(m_nIndexed); i < uint32_t(arrSearch.GetSize()); ++i)
        if (bMatch(i))
            tail.push_back(i);
    if (tail.empty())
        return;
    std::sort(tail.begin(), tail.end(), [&](uint32_t a, uint32_t b) { return Before(arrSearch, a, b); });

    // Each tail entry goes after every indexed entry that does not sort
    // after it: on a tie the indexed one came first in the search list.
    std::vector<uint32_t> merged;
    merged.reserve(result.size() + tail.size());
    auto from = result.begin();
    for (uint32_t e : tail) {
        const char* psz = arrSearch.GetAt(e).GetString();
        auto to = std::upper_bound(from, result.end(), psz,
            [&](const char* pszTail, uint32_t m) { return crt::stricmp(pszTail, arrSearch.GetAt(m).GetString()) < 0; });
        merged.insert(merged.end(), from, to);
        merged.push_back(e);
        from = to;
    }
    merged.insert(merged.end(), from, result.end());
    result.swap(merged);
}

void CSuggestionIndex::SortIndexed(const CStringArray& arrSearch, std::vector<uint32_t>& entries) const
{
    // Few entries: compare their texts. Many: mark them and walk the whole
    // display order once, which costs the same for any number of them.
    if (entries.size() * 128 < m_nIndexed) {
        std::sort(entries.begin(), entries.end(), [&](uint32_t a, uint32_t b) { return Before(arrSearch, a, b); });
        return;
    }
    std::vector<uint64_t> marks((m_nIndexed + 63) / 64);
    for (uint32_t e : entries)
        marks[e >> 6] |= uint64_t(1) << (e & 63);
    entries.clear();
    for (uint32_t e : m_order)
        if (marks[e >> 6] >> (e & 63) & 1)
            entries.push_back(e);
}

size_t CSuggestionIndex::MemoryBytes() const noexcept
{
    return sizeof(uint32_t) *
            (m_order.capacity() + m_letters.capacity() + m_byFirst.capacity() + m_firstStart.capacity() +
                m_byPair.capacity() + m_pairStart.capacity()) +
        sizeof(uint16_t) * (m_firstKeys.capacity() + m_pairKeys.capacity());
}
