// CTextNumbers: numbers the distinct texts of a sequence, 0, 1, 2... in the
// order they first come. One open-addressed table of the texts' numbers, with
// no allocation per text: a journal of a million changes is numbered in one
// pass whose lookups mostly touch one cache line each. The texts are viewed,
// not copied: they must outlive the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CTextNumbers {
public:
    static constexpr size_t npos = ~size_t(0);

    // Room for nTexts distinct texts without growing.
    explicit CTextNumbers(size_t nTexts);

    // The text's number, a new one when it is new.
    size_t Add(std::string_view text);
    // The text's number, npos when it was never added.
    size_t Find(std::string_view text) const noexcept;
    size_t GetCount() const noexcept { return m_texts.size(); }

private:
    struct Slot {
        uint32_t nHash = 0;
        uint32_t nNumber = 0; // the number + 1; 0 for an empty slot
    };

    size_t SlotOf(std::string_view text, uint32_t nHash) const noexcept;
    void Grow();

    std::vector<Slot> m_slots; // a power of two, at most half full
    std::vector<std::string_view> m_texts;
};
