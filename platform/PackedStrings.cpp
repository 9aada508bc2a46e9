/*
 * Packs the texts of many strings into shared allocations and changes their reference counts in
 * bulk. Both Copy overloads feed CopyFrom, which lays out the buffers and gives each non-empty
 * copy one reference on its allocation's counter. ShareMany and EmptyMany go through ForEachRun,
 * which gathers neighbours so that a counter is changed once per run rather than once per string.
 * ShareEqual works string by string through ordinary assignment.
 */
#include "platform/PackedStrings.h"

#include "platform/StringArray.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {
constexpr size_t kAhead = CString::kPrefetchDistance;
} // namespace

void CPackedStrings::Free(void* pData, int nCapacity) noexcept
{
    std::free(&Counter(pData, nCapacity));
}

// The counter's address identifies the allocation, so null buffers and buffers of their own
// between two packed strings do not end a run. With packed strings from allocations A, A, B, A the
// calls are run(A, 2), run(B, 1), run(A, 1).
template <class Take, class Own, class Run>
void CPackedStrings::ForEachRun(size_t nCount, Take take, Own own, Run run) noexcept
{
    std::atomic<int>* pRun = nullptr; // the allocation of the current run
    int nRun = 0;
    for (size_t i = 0; i < nCount; ++i) {
        CString::Data* pData = take(i);
        if (!pData)
            continue;
        if (!IsPacked(pData->nCapacity)) {
            own(pData);
            continue;
        }
        std::atomic<int>* pCounter = &Counter(pData, pData->nCapacity);
        if (pCounter != pRun) {
            if (pRun)
                run(pRun, nRun);
            pRun = pCounter;
            nRun = 0;
        }
        ++nRun;
    }
    if (pRun)
        run(pRun, nRun);
}

void CPackedStrings::ShareMany(const CString* const* ppSources, size_t nCount, CString* pEmpty) noexcept
{
    ForEachRun(
        nCount,
        [&](size_t i) {
            // The strings may lie far apart: each is fetched a few ahead.
            if (i + kAhead < nCount)
                __builtin_prefetch(ppSources[i + kAhead]->m_pData, 1);
            // The old pointer is overwritten without a release, so the target must hold no buffer.
            // The count rises only when the run ends; until then the source's own reference keeps
            // the allocation alive.
            return pEmpty[i].m_pData = ppSources[i]->m_pData;
        },
        CString::AddRef,
        [](std::atomic<int>* pCounter, int nRefs) { pCounter->fetch_add(nRefs, std::memory_order_relaxed); });
}

void CPackedStrings::EmptyMany(CString* pStrings, size_t nCount) noexcept
{
    ForEachRun(
        nCount,
        [&](size_t i) {
            // Strings that are not packed lie all over memory: each is
            // fetched a few strings ahead.
            if (i + kAhead < nCount)
                __builtin_prefetch(pStrings[i + kAhead].m_pData, 1);
            CString::Data* pData = pStrings[i].m_pData;
            pStrings[i].m_pData = nullptr;
            return pData;
        },
        CString::Release,
        [](std::atomic<int>* pCounter, int nRefs) {
            // The old value equals nRefs only when this run held the last references. The counter
            // is the first thing in the allocation, so its address is the one to free.
            if (pCounter->fetch_sub(nRefs, std::memory_order_acq_rel) == nRefs)
                std::free(pCounter);
        });
}

template <class TextAt>
void CPackedStrings::CopyFrom(size_t nCount, TextAt textAt, CString* pCopies)
{
    using Data = CString::Data;
    static_assert(kUnit % alignof(Data) == 0, "every member of a string's Data is placed at a multiple of kUnit");
    // An allocation starts with its counter; the strings follow, each at a
    // multiple of kUnit bytes.
    constexpr auto roundUp = [](size_t nBytes) { return (nBytes + kUnit - 1) / kUnit * kUnit; };
    // Header, text and NUL, rounded up: with 4-byte counters and ints the header takes 12 bytes,
    // so a text of 5 needs 18 and gets 20.
    auto size = [&](size_t nLength) { return roundUp(offsetof(Data, chars) + nLength + 1); };
    constexpr size_t kFirst = roundUp(sizeof(std::atomic<int>));
    constexpr size_t kSize = 64 * 1024;
    size_t i = 0;
    while (i < nCount) {
        // As many of the next strings as fit (always at least one).
        size_t nBytes = kFirst, nEnd = i;
        int nStrings = 0;
        for (; nEnd < nCount; ++nEnd) {
            size_t nLength = textAt(nEnd, false).size();
            if (nLength == 0)
                continue;
            // The first text is taken whatever its size, so one longer than the limit still gets
            // an allocation and the outer loop moves on.
            if (nStrings > 0 && nBytes + size(nLength) > kSize)
                break;
            nBytes += size(nLength);
            ++nStrings;
        }
        if (nStrings == 0) { // only empty texts: nothing to allocate
            for (; i < nEnd; ++i)
                pCopies[i].Empty();
            continue;
        }
        char* pPack = static_cast<char*>(std::malloc(nBytes));
        if (!pPack)
            throw std::bad_alloc();
        new (pPack) std::atomic<int>(nStrings); // each copy holds one reference
        size_t nOffset = kFirst;
        for (; i < nEnd; ++i) {
            std::string_view text = textAt(i, i + kAhead < nEnd);
            if (text.empty()) {
                pCopies[i].Empty();
                continue;
            }
            auto* pData = reinterpret_cast<Data*>(pPack + nOffset);
            new (&pData->nRefs) std::atomic<int>(0);
            pData->nLength = int(text.size());
            // With a 4-byte counter the first string lies at offset 4 and stores ~1 = -2. After a
            // text of 5 bytes the next lies at 24 and stores ~6 = -7, from which Counter() steps
            // back 6 * 4 bytes.
            pData->nCapacity = ~int(nOffset / kUnit);
            std::memcpy(pData->chars, text.data(), text.size());
            pData->chars[text.size()] = '\0';
            nOffset += size(text.size());
            CString::Release(pCopies[i].m_pData);
            pCopies[i].m_pData = pData;
        }
    }
}

void CPackedStrings::Copy(const CString* const* ppSources, size_t nCount, CString* pCopies)
{
    CopyFrom(
        nCount,
        [&](size_t i, bool bFetchAhead) {
            // The sources lie wherever they were allocated: fetch ahead.
            if (bFetchAhead)
                __builtin_prefetch(ppSources[i + kAhead]->m_pData);
            return ppSources[i]->View();
        },
        pCopies);
}

void CPackedStrings::Copy(const std::string_view* pTexts, size_t nCount, CString* pCopies)
{
    CopyFrom(
        nCount, [&](size_t i, bool) { return pTexts[i]; }, pCopies);
}

void CPackedStrings::ShareEqual(CStringArray& arr, const CString* equal, const uint32_t* order, size_t nCount) noexcept
{
    assert(nCount <= size_t(arr.GetSize()));
    CString* elements = arr.Elements();
    for (size_t i = 0; i < nCount; ++i) {
        if (i + kAhead < nCount) {
            __builtin_prefetch(equal[order[i + kAhead]].GetString(), 1);
            __builtin_prefetch(elements[i + kAhead].GetString(), 1);
        }
        const CString& text = equal[order[i]];
        assert(elements[i] == text);
        // Assignment takes the new reference and drops the old one, so the element's former buffer
        // is freed here if nothing else shares it.
        elements[i] = text;
    }
}
