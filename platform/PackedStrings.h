// CPackedStrings: storage that holds copies of many strings one after
// another, in an order the caller chooses (the suggestion index's display
// order), so that a loop over them in that order reads memory front to
// back instead of wherever each text was allocated.
//
// A packed allocation starts with one counter of references for all of its
// strings; each string's buffer follows at a multiple of kUnit bytes, and
// its capacity (CString's Data::nCapacity) is negative: ~nCapacity is its
// distance from the counter in units. The strings are ordinary CStrings
// otherwise: copying one counts on the allocation's counter, a change gives
// it a buffer of its own, and the allocation is freed with the last
// reference to any of its strings. This class alone knows that layout;
// CString asks it for a packed string's counter when copying or releasing
// (inline, as a copy must stay one increment), and the array and the index
// call its operations on many strings at once, which change an
// allocation's counter once for each run of neighbours in it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

class CString;
class CStringArray;

class CPackedStrings {
public:
    CPackedStrings() = delete;

    // Gives pCopies[i] the text of *ppSources[i], the copies packed in the
    // order given. Each allocation holds at most 64 KiB of them, so that
    // one string kept for long keeps little memory alive. The copies must
    // not be among the sources.
    static void Copy(const CString* const* ppSources, size_t nCount, CString* pCopies);
    // The same from texts that are not strings yet (lines read from a file).
    static void Copy(const std::string_view* pTexts, size_t nCount, CString* pCopies);
    // Makes the empty strings pEmpty[i] copies of *ppSources[i].
    static void ShareMany(const CString* const* ppSources, size_t nCount, CString* pEmpty) noexcept;
    // Empties the strings.
    static void EmptyMany(CString* pStrings, size_t nCount) noexcept;

    // Puts in place of an array's elements strings with the same bytes, in
    // storage that is cheaper to read: element i becomes a copy of
    // equal[order[i]] for i < nCount, which must have the element's bytes.
    // The contents stay as they were, so the array does not count a
    // change, and nothing else can be put there this way.
    static void ShareEqual(CStringArray& arr, const CString* equal, const uint32_t* order, size_t nCount) noexcept;

private:
    friend class CString;

    // Strings start at multiples of this after the counter, which ~nCapacity
    // counts; the counter and every member of a string's Data must be
    // aligned by it (checked in PackedStrings.cpp, where Data is known).
    static constexpr size_t kUnit = 4;
    static_assert(kUnit % alignof(std::atomic<int>) == 0, "the counter is placed at a multiple of kUnit");

    // For CString: whether a buffer of this capacity lies in packed
    // storage, the counter that keeps it alive, and freeing its allocation
    // once that counter went to zero.
    static bool IsPacked(int nCapacity) noexcept { return nCapacity < 0; }
    static std::atomic<int>& Counter(void* pData, int nCapacity) noexcept
    {
        return *reinterpret_cast<std::atomic<int>*>(static_cast<char*>(pData) - size_t(~nCapacity) * kUnit);
    }
    static void Free(void* pData, int nCapacity) noexcept;

    // Copy of nCount texts; textAt(i, bFetchAhead) gives the i-th, and may
    // fetch the kPrefetchDistance-th after it when asked to.
    template <class TextAt>
    static void CopyFrom(size_t nCount, TextAt textAt, CString* pCopies);
    // Walks the buffers take(0 .. nCount-1): own(pData) for each buffer of
    // its own, run(counter, n) once for each run of n neighbours in one
    // packed allocation.
    template <class Take, class Own, class Run>
    static void ForEachRun(size_t nCount, Take take, Own own, Run run) noexcept;
};
