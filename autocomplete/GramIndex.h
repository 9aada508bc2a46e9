// CGramIndex: what match-anywhere on a long list keeps so that a typed text
// is not looked for in every entry. For every three bytes that stand
// together in some entry's key (its text up to the first NUL, upper-cased
// in code page 1250), the entries whose key holds them, by their place in
// display order, ascending. The places are kept as the gaps between them in
// a byte code of seven bits a byte (most gaps take one byte), so the whole
// takes about as much memory as the keys. A text of three bytes is thus
// found without reading any entry; a longer one reads only the entries that
// hold its rarest three bytes. A text of two bytes is found from the groups
// of three that hold them, and the few keys that are those two bytes alone.
#pragma once

#include "autocomplete/TypedText.h"
#include "platform/String.h"

#include <cstdint>
#include <vector>

class CGramIndex {
public:
    // Makes the index of the n entries in display order.
    void Build(const CString* sorted, uint32_t n);
    void Clear() noexcept;
    bool IsBuilt() const noexcept { return m_bBuilt; }
    void Swap(CGramIndex& other) noexcept;

    // Where the places of one group of three bytes start in the code, and
    // where they end.
    struct Places {
        size_t nFrom, nTo;
    };
    // Of the typed text (three bytes or more), the three bytes together
    // whose matches the fewest entries hold: the places of each group of
    // three that matches them and that some entry holds (one at most,
    // unless marks are ignored); none when no entry holds a match of some
    // three bytes of the text.
    void Rarest(const CTypedText& text, std::vector<Places>& places) const;
    // Calls add(place) for each place coded in [nFrom, nTo), ascending.
    template <class Add>
    void ForEachPlace(size_t nFrom, size_t nTo, Add add) const
    {
        uint32_t nPlace = 0;
        for (size_t i = nFrom; i < nTo;) {
            uint32_t nGap = 0;
            for (int nShift = 0;; nShift += 7) {
                uint8_t b = m_places[i++];
                nGap |= uint32_t(b & 0x7F) << nShift;
                if (!(b & 0x80))
                    break;
            }
            nPlace += nGap;
            add(nPlace);
        }
    }

    // Sets bit r of marked (one bit for each entry, in display order) for
    // every entry whose key holds the typed text of two bytes together with
    // a third byte; those whose key is two bytes long are ShortKeys().
    void MarkPair(const CTypedText& text, uint64_t* marked) const;
    // The places of the entries whose key is two bytes long, ascending.
    const std::vector<uint32_t>& ShortKeys() const noexcept { return m_shortKeys; }

    size_t MemoryBytes() const noexcept;

private:
    // The slot of three bytes in the open hash table; an empty slot if
    // they are not there.
    size_t Find(uint32_t nGram) const noexcept;

    bool m_bBuilt = false;
    // Open hash table of the three-byte groups (as 24-bit numbers, kEmpty
    // where none), and for each slot where its places start in m_places
    // (one more: the end of the slot's places is the start of the next
    // used slot, kept in m_ends).
    std::vector<uint32_t> m_grams;
    std::vector<uint32_t> m_starts;
    std::vector<uint32_t> m_ends;
    std::vector<uint8_t> m_places;
    std::vector<uint32_t> m_shortKeys;
};
