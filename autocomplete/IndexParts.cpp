#include "autocomplete/IndexParts.h"

#include "autocomplete/DisplayOrder.h"
#include "platform/CodePage.h"
#include "platform/PackedStrings.h"

#include <algorithm>
#include <functional>

using namespace DisplayOrder;

namespace {

// What a key holds, as 64 bits: in the low half one for each ASCII letter
// and each of Č, Ć, Đ, Š, Ž (upper-cased) and one for every other byte
// above 127 (the other letters with marks); in the high half one of 32 for
// each pair of neighbouring bytes (a hash of the pair). A key that contains
// a text has at least the text's bits, so most keys are passed over without
// reading their text; and a key holds a letter of its own bit exactly when
// it has the bit. Spaces, digits and punctuation have no bit: nearly every
// title holds some, and a bit they shared with the rarer letters would
// tell those apart from nothing.
constexpr uint32_t kOtherBit = uint32_t(1) << 31;
struct LetterBits {
    uint32_t bits[256];
    LetterBits()
    {
        for (int c = 0; c < 256; ++c)
            bits[c] = c < 0x80 ? 0 : kOtherBit;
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

} // namespace

uint64_t CIndexParts::ContentBits(const unsigned char* p, size_t nLength)
{
    const unsigned char* upper = crt::UpperTable1250();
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

bool CIndexParts::LetterMasks(const CTypedText& text, uint64_t& nExact, uint64_t& nMaybe)
{
    // The upper-case bytes that match the text's one byte, as a key holds them.
    const unsigned char* upper = crt::UpperTable1250();
    nExact = nMaybe = 0;
    for (unsigned char ch : text.VariantsAt(0).all) {
        if (upper[ch] != ch)
            continue;
        const uint32_t nBit = g_letterBits.bits[ch];
        if (nBit == 0)
            return false;
        (nBit == kOtherBit ? nMaybe : nExact) |= nBit;
    }
    return true;
}

uint64_t CIndexParts::NeededBits(const CTypedText& text)
{
    // A widened byte stands for letters of other bits.
    const std::string_view upper = text.Upper();
    uint64_t n = 0;
    for (size_t j = 0; j < upper.size(); ++j) {
        if (text.IsWidenedAt(j))
            continue;
        const auto ch = static_cast<unsigned char>(upper[j]);
        n |= g_letterBits.bits[ch];
        if (j > 0 && !text.IsWidenedAt(j - 1))
            n |= PairBit(static_cast<unsigned char>(upper[j - 1]), ch);
    }
    return n;
}

bool CIndexParts::Make(const CString* texts, uint32_t n, bool bGrams, CIndexParts& parts, std::vector<uint32_t>& rank,
                       const std::atomic<bool>& cancel, CFirstByteGroups* pGroups)
{
    // After an earlier build the texts lie in its display order, not in
    // the search list's: fetch ahead.
    SortKeys keys(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (i + CString::kPrefetchDistance < n)
            __builtin_prefetch(Bytes(texts[i + CString::kPrefetchDistance]));
        keys[i] = {SortPrefix(Bytes(texts[i])), i};
    }
    // Searches can use the groups as soon as they are made, and each
    // group once it is sorted; all of them sorted are the display order.
    if (pGroups) {
        pGroups->Group(keys.data(), n);
        SortKeys().swap(keys);
        auto sortGroup = [&](SortKeys& groupKeys, const SortKey* group) {
            SortByText([&](uint32_t j) { return Bytes(texts[group[j].second]); }, groupKeys, 0, groupKeys.size(), 0);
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
    std::vector<CString>& sorted = parts.m_sorted;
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
    parts.m_contents.reserve(n);
    for (const CString& text : sorted)
        parts.m_contents.push_back(ContentBits(Bytes(text), size_t(text.GetLength())));
    CountRuns(
        n, [&](size_t r) { return Bytes(sorted[r]); }, parts.m_runPairs, parts.m_runStarts);
    if (bGrams && !cancel.load(std::memory_order_relaxed))
        parts.m_grams.Build(sorted.data(), n);
    return !cancel.load(std::memory_order_relaxed);
}

void CIndexParts::Merge(CIndexParts& old, const std::vector<const CString*>& order, CIndexParts& merged)
{
    const size_t n = order.size();
    const CString* pOld = old.m_sorted.data();
    auto isOld = [&](const CString* p) {
        return !std::less<const CString*>()(p, pOld) && std::less<const CString*>()(p, pOld + old.m_sorted.size());
    };
    merged.m_contents.reserve(n);
    for (const CString* p : order)
        merged.m_contents.push_back(isOld(p) ? old.m_contents[size_t(p - pOld)]
                                             : ContentBits(Bytes(*p), size_t(p->GetLength())));
    CountRuns(
        n, [&](size_t r) { return Bytes(*order[r]); }, merged.m_runPairs, merged.m_runStarts);
    merged.m_sorted.reserve(n);

    // Copied, not moved: a display list may point to the old entries.
    for (const CString* p : order)
        merged.m_sorted.push_back(*p);
}

std::vector<uint32_t> CIndexParts::FindEqual(const CString& text, size_t nIndexed) const
{
    auto begin = m_sorted.begin();
    auto end = begin + ptrdiff_t(nIndexed);
    auto from = std::lower_bound(begin, end, text, [](const CString& a, const CString& b) { return Before(&a, &b); });
    std::vector<uint32_t> places;
    for (auto it = from; it != end && !Before(&text, &*it); ++it)
        if (*it == text)
            places.push_back(uint32_t(it - begin));
    return places;
}

void CIndexParts::Erase(const std::vector<uint32_t>& places)
{
    if (places.empty())
        return;
    size_t nKept = places.front();
    for (size_t k = 0; k < places.size(); ++k) {
        size_t nNext = k + 1 < places.size() ? places[k + 1] : m_sorted.size();
        for (size_t i = places[k] + 1; i < nNext; ++i, ++nKept) {
            m_sorted[nKept] = std::move(m_sorted[i]);
            m_contents[nKept] = m_contents[i];
        }
    }
    m_sorted.resize(nKept);
    m_contents.resize(nKept);
    // Equal texts share their first two bytes: they leave one run, which
    // goes when they were all of it.
    auto run = std::upper_bound(m_runStarts.begin(), m_runStarts.end(), places.front()) - 1;
    for (auto it = run + 1; it != m_runStarts.end(); ++it)
        *it -= uint32_t(places.size());
    if (run[0] == run[1]) {
        m_runPairs.erase(m_runPairs.begin() + (run - m_runStarts.begin()));
        m_runStarts.erase(run);
    }
    m_grams.Clear();
}

void CIndexParts::Swap(CIndexParts& other) noexcept
{
    m_sorted.swap(other.m_sorted);
    m_contents.swap(other.m_contents);
    m_runPairs.swap(other.m_runPairs);
    m_runStarts.swap(other.m_runStarts);
    m_grams.Swap(other.m_grams);
}

void CIndexParts::ClearDerived() noexcept
{
    std::vector<uint64_t>().swap(m_contents);
    std::vector<uint16_t>().swap(m_runPairs);
    std::vector<uint32_t>().swap(m_runStarts);
    m_grams.Clear();
}

size_t CIndexParts::MemoryBytes() const noexcept
{
    return sizeof(CString) * m_sorted.capacity() + sizeof(uint64_t) * m_contents.capacity() +
           sizeof(uint32_t) * m_runStarts.capacity() + sizeof(uint16_t) * m_runPairs.capacity() + m_grams.MemoryBytes();
}
