/*
 * Numbers distinct texts from 0 in order of first adding, using a hash table with linear probing
 * whose slots hold a text's hash and its number plus one, 0 marking a free slot.
 */
#include "records/TextNumbers.h"

#include <functional>

namespace {

uint32_t HashOf(std::string_view text) noexcept
{
    uint64_t n = std::hash<std::string_view>()(text); // only 32 bits in the x86 build
    return uint32_t(n ^ (n >> 32));
}

size_t RoomFor(size_t nTexts)
{
    size_t nSlots = 16;
    // Stays a power of two, so that size minus one works as a mask: 9 texts get 32 slots.
    while (nSlots < 2 * nTexts)
        nSlots *= 2;
    return nSlots;
}

} // namespace

CTextNumbers::CTextNumbers(size_t nTexts) : m_slots(RoomFor(nTexts))
{
    m_texts.reserve(nTexts);
}

size_t CTextNumbers::SlotOf(std::string_view text, uint32_t nHash) const noexcept
{
    size_t nMask = m_slots.size() - 1;
    // Ends at a free slot at the latest, as Add keeps at least half of them free.
    for (size_t i = nHash & nMask;; i = (i + 1) & nMask) {
        const Slot& slot = m_slots[i];
        if (slot.nNumber == 0 || (slot.nHash == nHash && m_texts[slot.nNumber - 1] == text))
            return i;
    }
}

size_t CTextNumbers::Add(std::string_view text)
{
    uint32_t nHash = HashOf(text);
    size_t i = SlotOf(text, nHash);
    if (m_slots[i].nNumber != 0)
        return m_slots[i].nNumber - 1;
    // With 16 slots the ninth new text grows the table, and its place must be sought again under
    // the wider mask.
    if (2 * (m_texts.size() + 1) > m_slots.size()) {
        Grow();
        i = SlotOf(text, nHash);
    }
    m_texts.push_back(text);
    m_slots[i] = {nHash, uint32_t(m_texts.size())};
    return m_texts.size() - 1;
}

size_t CTextNumbers::Find(std::string_view text) const noexcept
{
    const Slot& slot = m_slots[SlotOf(text, HashOf(text))];
    return slot.nNumber == 0 ? npos : slot.nNumber - 1;
}

void CTextNumbers::Grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    size_t nMask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.nNumber == 0)
            continue;
        size_t i = slot.nHash & nMask;
        // Stored texts are distinct, so the first free slot will do without comparing.
        while (m_slots[i].nNumber != 0)
            i = (i + 1) & nMask;
        m_slots[i] = slot;
    }
}
