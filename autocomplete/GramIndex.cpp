/*
 * Maps each three-byte group of the upper-cased keys to the entries that hold it, and answers
 * typed texts from that table. Build walks the entries twice, first to size each group's byte
 * range, then to write the gaps into it. Find is the probe that Build, MarkPair and Rarest share;
 * it masks with the table size less one, so the queries need a table that Build has made. m_grams,
 * m_starts and m_ends run parallel by slot.
 */
#include "autocomplete/GramIndex.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace {

// Groups are 24-bit numbers, so none can equal this.
constexpr uint32_t kEmpty = 0xFFFFFFFF;
constexpr uint32_t kNone = 0xFFFFFFFF; // no place yet

size_t Hash(uint32_t nGram, size_t nMask)
{
    return size_t((uint64_t(nGram) * 0x9E3779B97F4A7C15ull) >> 32) & nMask;
}

// Must agree with the bytes Build's second walk writes: gaps of 0 to 127 take one, 295 takes two.
unsigned CodeBytes(uint32_t nGap)
{
    unsigned n = 1;
    for (; nGap >= 0x80; nGap >>= 7)
        ++n;
    return n;
}

// The distinct three-byte groups of an entry's key, upper-cased.
void GramsOf(const CString& text, const unsigned char* upper, std::vector<uint32_t>& grams)
{
    grams.clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.GetString());
    const size_t nLength = size_t(text.GetLength());
    uint32_t nGram = 0;
    for (size_t i = 0; i < nLength && p[i]; ++i) {
        nGram = ((nGram << 8) | upper[p[i]]) & 0xFFFFFF;
        if (i >= 2)
            grams.push_back(nGram);
    }
    // The key "AAAA" gives AAA twice, and a repeat would be coded as the same place again with gap
    // 0. Unique drops only neighbours, hence the sort.
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
}

// Whether an entry's key is two bytes long.
bool IsPairKey(const CString& text)
{
    const char* p = text.GetString();
    return text.GetLength() >= 2 && p[0] && p[1] && (text.GetLength() == 2 || !p[2]);
}

} // namespace

// Probes slot after slot from the hash. The table size is a power of two, so the mask wraps the
// probe round; Build keeps at least half the slots empty, which ends the loop for an absent group.
size_t CGramIndex::Find(uint32_t nGram) const noexcept
{
    const size_t nMask = m_grams.size() - 1;
    size_t s = Hash(nGram, nMask);
    while (m_grams[s] != kEmpty && m_grams[s] != nGram)
        s = (s + 1) & nMask;
    return s;
}

void CGramIndex::Build(const CString* sorted, uint32_t n)
{
    const unsigned char* upper = crt::UpperTable1250();
    // First the size of each group's places, then the places: two walks
    // over the entries, so that the code is written once, in one block.
    std::vector<uint32_t> bytes, last;
    m_grams.assign(size_t(1) << 16, kEmpty);
    bytes.assign(m_grams.size(), 0);
    last.assign(m_grams.size(), kNone);
    size_t nUsed = 0;
    auto grow = [&] {
        std::vector<uint32_t> grams(m_grams.size() * 2, kEmpty), newBytes(grams.size(), 0),
            newLast(grams.size(), kNone);
        // From here Find probes the new table, and grams holds the old one.
        m_grams.swap(grams);
        for (size_t i = 0; i < grams.size(); ++i) {
            if (grams[i] == kEmpty)
                continue;
            size_t s = Find(grams[i]);
            m_grams[s] = grams[i];
            newBytes[s] = bytes[i];
            newLast[s] = last[i];
        }
        bytes.swap(newBytes);
        last.swap(newLast);
    };
    std::vector<uint32_t> grams;
    m_shortKeys.clear();
    for (uint32_t r = 0; r < n; ++r) {
        GramsOf(sorted[r], upper, grams);
        if (grams.empty() && IsPairKey(sorted[r]))
            m_shortKeys.push_back(r);
        for (uint32_t nGram : grams) {
            size_t s = Find(nGram);
            if (m_grams[s] == kEmpty) {
                // With 65536 slots the 32769th group doubles the table. That moves the slots, so s
                // is looked up again.
                if (2 * (nUsed + 1) > m_grams.size()) {
                    grow();
                    s = Find(nGram);
                }
                m_grams[s] = nGram;
                ++nUsed;
            }
            // The first gap is the place itself, as ForEachPlace counts from 0. Places 5, 300 and
            // 301 give gaps 5, 295 and 1: four bytes.
            bytes[s] += CodeBytes(last[s] == kNone ? r : r - last[s]);
            last[s] = r;
        }
    }
    m_starts.resize(m_grams.size());
    uint32_t nTotal = 0;
    for (size_t s = 0; s < m_grams.size(); ++s) {
        m_starts[s] = nTotal;
        nTotal += bytes[s];
    }
    std::vector<uint32_t>().swap(bytes);
    // Each end begins at its start and serves as the write position, so the second walk leaves it
    // at the range's end.
    m_ends = m_starts;
    m_places.resize(nTotal);
    // The second walk must meet the same gaps as the first, or they would not fit their ranges.
    std::fill(last.begin(), last.end(), kNone);
    for (uint32_t r = 0; r < n; ++r) {
        GramsOf(sorted[r], upper, grams);
        for (uint32_t nGram : grams) {
            size_t s = Find(nGram);
            uint32_t nGap = last[s] == kNone ? r : r - last[s];
            last[s] = r;
            uint32_t& nEnd = m_ends[s];
            // Low seven bits first, with the high bit set while more follow: 295 becomes 0xA7,
            // 0x02.
            for (; nGap >= 0x80; nGap >>= 7)
                m_places[nEnd++] = uint8_t(nGap | 0x80);
            m_places[nEnd++] = uint8_t(nGap);
        }
    }
    m_bBuilt = true;
}

void CGramIndex::Clear() noexcept
{
    // The swap gives the memory back, where clearing the vectors would keep their capacity.
    CGramIndex empty;
    Swap(empty);
}

void CGramIndex::Swap(CGramIndex& other) noexcept
{
    std::swap(m_bBuilt, other.m_bBuilt);
    m_grams.swap(other.m_grams);
    m_starts.swap(other.m_starts);
    m_ends.swap(other.m_ends);
    m_places.swap(other.m_places);
    m_shortKeys.swap(other.m_shortKeys);
}

// Only sets bits, so marked must start out zeroed; an entry reached through several groups is
// simply marked again.
void CGramIndex::MarkPair(const CTypedText& text, uint64_t* marked) const
{
    // A key holds the two bytes either before a third or after one, or it
    // is the two bytes (ShortKeys).
    const unsigned char* upper = crt::UpperTable1250();
    auto mark = [&](uint32_t nGram) {
        size_t s = Find(nGram);
        if (m_grams[s] != kEmpty)
            ForEachPlace(m_starts[s], m_ends[s], [marked](uint32_t r) { marked[r / 64] |= uint64_t(1) << (r % 64); });
    };
    for (unsigned char a : text.VariantsAt(0).all) {
        for (unsigned char b : text.VariantsAt(1).all) {
            if (upper[a] != a || upper[b] != b)
                continue;
            const uint32_t nPair = uint32_t(a) << 8 | b;
            // For the pair 0x4142 and c = 0x43 the groups are 0x414243 and 0x434142. A key ends
            // before its first NUL, so c starts at 1.
            for (uint32_t c = 1; c < 256; ++c) {
                if (upper[c] != c)
                    continue;
                mark(nPair << 8 | c);
                mark(c << 16 | nPair);
            }
        }
    }
}

// Slides a three-byte window over the text and keeps the one with the shortest code, which avoids
// decoding places to compare. If ABC takes 40 bytes and BCD 6, "ABCD" gets the range of BCD.
// Ranges of different variants may name the same entry.
void CGramIndex::Rarest(const CTypedText& text, std::vector<Places>& places) const
{
    const unsigned char* upper = crt::UpperTable1250();
    places.clear();
    std::vector<Places> window;
    size_t nFewest = 0;
    for (size_t i = 0; i + 3 <= text.GetLength(); ++i) {
        // The bytes an entry's upper-cased key holds where it matches.
        unsigned char variants[3][sizeof crt::ByteList::bytes];
        size_t nVariants[3] = {};
        for (size_t k = 0; k < 3; ++k)
            for (unsigned char ch : text.VariantsAt(i + k).all)
                if (upper[ch] == ch)
                    variants[k][nVariants[k]++] = ch;
        window.clear();
        size_t nBytes = 0;
        for (size_t a = 0; a < nVariants[0]; ++a) {
            for (size_t b = 0; b < nVariants[1]; ++b) {
                for (size_t c = 0; c < nVariants[2]; ++c) {
                    size_t s = Find(uint32_t(variants[0][a]) << 16 | uint32_t(variants[1][b]) << 8 | variants[2][c]);
                    if (m_grams[s] == kEmpty)
                        continue;
                    window.push_back({m_starts[s], m_ends[s]});
                    nBytes += m_ends[s] - m_starts[s];
                }
            }
        }
        if (window.empty()) { // no entry holds these three
            places.clear();
            return;
        }
        if (i == 0 || nBytes < nFewest) {
            places.swap(window);
            nFewest = nBytes;
        }
    }
}

size_t CGramIndex::MemoryBytes() const noexcept
{
    return sizeof(uint32_t) * (m_grams.capacity() + m_starts.capacity() + m_ends.capacity() + m_shortKeys.capacity()) +
           m_places.capacity();
}
