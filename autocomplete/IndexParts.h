// CIndexParts: what the suggestion index is made of, and how it is made:
//   - the indexed entries in display order, as strings that share the
//     search list's buffers (a build copies the texts into allocations in
//     that order, CPackedStrings::Copy, and the search list takes the
//     copies, so the entries shown for a keystroke, which are neighbours in
//     display order, are neighbours in memory too);
//   - for each of them, which letters and pairs of neighbouring letters
//     its key holds (ContentBits: a text's must all be there before the key
//     is searched for it);
//   - where each run of entries that agree in their first two folded bytes
//     starts (DisplayOrder::RunPair);
//   - for match-anywhere on a long list, the three-letter index.
// An entry's key is its text up to the first NUL, upper-cased in code page
// 1250.
#pragma once

#include "autocomplete/FirstByteGroups.h"
#include "autocomplete/GramIndex.h"
#include "autocomplete/TypedText.h"
#include "platform/String.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CIndexParts {
public:
    // The bits of an upper-cased text (nLength bytes without NUL), or of a
    // key (up to its NUL, upper-cased here).
    static uint64_t ContentBits(const unsigned char* p, size_t nLength);
    // The bits that every key holding the typed text has: those of its
    // bytes, and of its pairs of neighbours, that match by case alone.
    static uint64_t NeededBits(const CTypedText& text);
    // For a text of one byte: the bits of which a key that holds a match
    // has one (nExact), and those of the bytes it may match that share
    // their bit with other bytes (nMaybe: the key's text decides). False
    // when the byte has no bit (a digit, a space): every key may hold it.
    static bool LetterMasks(const CTypedText& text, uint64_t& nExact, uint64_t& nMaybe);

    // Makes the parts of texts[0 .. n) and, in rank, where each text stands
    // in display order. False when cancel was set on the way. pGroups,
    // unless nullptr, is given the texts grouped by their first letter
    // before the sort, and then sorts them group by group.
    static bool Make(const CString* texts, uint32_t n, bool bGrams, CIndexParts& parts, std::vector<uint32_t>& rank,
                     const std::atomic<bool>& cancel, CFirstByteGroups* pGroups);
    // Makes merged the parts of the entries *order[i], in display order,
    // where those that are old's entries come with their bits. Old stays
    // as it was.
    static void Merge(CIndexParts& old, const std::vector<const CString*>& order, CIndexParts& merged);

    // The entries among the first nIndexed whose bytes are the text's: where
    // they stand in display order. Texts equal but for case stand together,
    // so a search of the display order finds them.
    std::vector<uint32_t> FindEqual(const CString& text, size_t nIndexed) const;
    // Takes out the entries at those places (ascending), keeping the order
    // and the runs of the rest; the three-letter index, whose places would
    // all move, is let go (made again when match-anywhere needs it).
    void Erase(const std::vector<uint32_t>& places);

    void Swap(CIndexParts& other) noexcept;
    // Lets go of all but the entries (whose release costs time: the caller
    // chooses where).
    void ClearDerived() noexcept;
    size_t MemoryBytes() const noexcept;

    std::vector<CString> m_sorted;    // the entries in display order
    std::vector<uint64_t> m_contents; // per entry of m_sorted: ContentBits of its key
    // The folded first two bytes of each run, ascending, and where in
    // m_sorted it starts (one more: the end).
    std::vector<uint16_t> m_runPairs;
    std::vector<uint32_t> m_runStarts;
    CGramIndex m_grams; // made only for match-anywhere on a long list
};
