// CString: an 8-bit text in the system's ANSI code page, reference counted.
// Copies share one buffer (a copy costs one counter increment), so a list of
// a million strings can be copied without copying any text; the first change
// of a shared string gives it a buffer of its own. The length is stored, so a
// text may hold NUL bytes; LPCTSTR conversions see it up to the first NUL.
#pragma once

#include "platform/Types.h"

#include <atomic>
#include <string_view>

class CString {
public:
    CString() noexcept = default;
    CString(const char* psz);
    CString(const char* pch, int nLength);
    CString(std::string_view text);
    // Copying and destroying are inline: a keystroke may copy and release
    // tens of thousands of suggestions.
    CString(const CString& other) noexcept : m_pData(other.m_pData) { AddRef(m_pData); }
    CString(CString&& other) noexcept : m_pData(other.m_pData) { other.m_pData = nullptr; }
    ~CString() { Release(m_pData); }

    CString& operator=(const CString& other) noexcept;
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* psz);

    int GetLength() const noexcept { return m_pData ? m_pData->nLength : 0; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    void Empty() noexcept
    {
        Release(m_pData);
        m_pData = nullptr;
    }

    const char* GetString() const noexcept { return m_pData ? m_pData->chars : ""; }
    operator LPCTSTR() const noexcept { return GetString(); }
    std::string_view View() const noexcept { return {GetString(), size_t(GetLength())}; }

    // How many strings ahead a loop over strings that lie apart in memory
    // asks for the next ones (Prefetch): far enough for the fetch to arrive
    // in time, near enough for it to be still in the cache when used.
    static constexpr size_t kPrefetchDistance = 16;

    // Asks the processor to fetch the string into the cache, for a loop that
    // reads many strings lying apart in memory: its length and the start of
    // its text (the first 36 bytes, most titles whole).
    void Prefetch() const noexcept
    {
        if (m_pData) {
            __builtin_prefetch(m_pData);
            __builtin_prefetch(reinterpret_cast<const char*>(m_pData) + 48);
        }
    }

    char GetAt(int nIndex) const noexcept { return GetString()[nIndex]; }
    char operator[](int nIndex) const noexcept { return GetString()[nIndex]; }

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

    // Upper-cases in place by the code page rules of crt::mbsupr.
    CString& MakeUpper();

    // Index of the first occurrence at or after nStart, or -1.
    int Find(char ch, int nStart = 0) const noexcept;
    int Find(const char* pszSub, int nStart = 0) const noexcept;

    CString& operator+=(const CString& text);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);
    CString& Append(const char* pch, int nLength);

    // Byte comparison (crt::mbscmp) and the code page's case-insensitive one.
    int Compare(const char* psz) const noexcept;
    int CompareNoCase(const char* psz) const noexcept;

    // printf-style formatting; replaces the contents.
    void Format(const char* pszFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // Direct access for callers that fill a buffer (a window text, a read).
    // GetBufferSetLength gives a private buffer of nLength characters plus a
    // terminating NUL; ReleaseBuffer sets the final length (-1: up to the NUL).
    char* GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);

    // Gives pCopies[i] the text of *ppSources[i], the copies lying one after
    // another in a few large allocations in the order given, so that walking
    // them in that order reads memory front to back instead of wherever each
    // text was allocated. The copies are ordinary strings (a change gives one
    // a buffer of its own); an allocation is freed with the last of its
    // strings, and each holds at most 64 KiB of them, so that one string kept
    // for long keeps little memory alive. Copying a string is as cheap as
    // ever. The copies must not be among the sources.
    static void CopyPacked(const CString* const* ppSources, size_t nCount, CString* pCopies);

    // Copies and releases of many strings at once, for arrays: neighbours in
    // one packed allocation change its counter once together.
    // ShareMany makes the empty strings pEmpty[i] copies of *ppSources[i];
    // EmptyMany empties the strings.
    static void ShareMany(const CString* const* ppSources, size_t nCount, CString* pEmpty) noexcept;
    static void EmptyMany(CString* pStrings, size_t nCount) noexcept;

    friend bool operator==(const CString& a, const CString& b) noexcept
    {
        return a.View() == b.View();
    }
    friend bool operator==(const CString& a, const char* b) noexcept
    {
        return a.View() == std::string_view(b);
    }
    friend bool operator!=(const CString& a, const CString& b) noexcept
    {
        return !(a == b);
    }
    friend bool operator!=(const CString& a, const char* b) noexcept
    {
        return !(a == b);
    }

private:
    struct Data {
        // References to this buffer; unused inside a packed allocation,
        // whose counter (at its start) counts the references to all of its
        // strings.
        std::atomic<int> nRefs;
        int nLength;
        // The room for characters; negative for a string inside a packed
        // allocation (CopyPacked), where ~nCapacity is its distance from the
        // start of the allocation in units of 4 bytes.
        int nCapacity;
        char chars[1];
    };
    static Data* Allocate(int nCapacity);
    static int Capacity(const Data* pData) noexcept
    {
        return pData->nCapacity < 0 ? pData->nLength : pData->nCapacity;
    }
    // Strings in a packed allocation start at multiples of this, which
    // ~nCapacity counts; every member of Data must be aligned by it.
    static constexpr size_t kPackUnit = 4;
    static_assert(kPackUnit % alignof(Data) == 0 && kPackUnit % alignof(std::atomic<int>) == 0,
                  "packed strings and their allocation's counter are placed at multiples of kPackUnit");
    static std::atomic<int>& PackCounter(Data* pData) noexcept
    {
        return *reinterpret_cast<std::atomic<int>*>(reinterpret_cast<char*>(pData) -
                                                    size_t(~pData->nCapacity) * kPackUnit);
    }
    // The counter that keeps a buffer alive.
    static std::atomic<int>& Counter(Data* pData) noexcept
    {
        return pData->nCapacity >= 0 ? pData->nRefs : PackCounter(pData);
    }
    static void AddRef(Data* pData) noexcept
    {
        if (pData)
            Counter(pData).fetch_add(1, std::memory_order_relaxed);
    }
    static void Release(Data* pData) noexcept
    {
        if (pData && Counter(pData).fetch_sub(1, std::memory_order_acq_rel) == 1)
            Free(pData);
    }
    // Frees the buffer (or the packed allocation) whose last reference went.
    static void Free(Data* pData) noexcept;
    // Walks the buffers take(0 .. nCount-1): own(pData) for each buffer of
    // its own, run(counter, n) once for each run of n neighbours in one
    // packed allocation.
    template <class Take, class Own, class Run>
    static void ForEachRun(size_t nCount, Take take, Own own, Run run) noexcept;
    // Makes the buffer private and able to hold nLength characters.
    char* PrepareWrite(int nLength, bool bKeep);

    Data* m_pData = nullptr;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
