// CString: an 8-bit text in code page 1250, whatever the system's ANSI code
// page (WideText converts it where it crosses into Windows), reference counted.
// Copies share one buffer (a copy costs one counter increment), so a list of
// a million strings can be copied without copying any text; the first change
// of a shared string gives it a buffer of its own. The length is stored, so a
// text may hold NUL bytes; LPCTSTR conversions see it up to the first NUL.
// A string's buffer may also lie in packed storage (CPackedStrings) beside
// many others; it behaves the same.
#pragma once

#include "platform/PackedStrings.h"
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
    // Inline: closing up an array of a million strings moves each.
    CString& operator=(CString&& other) noexcept
    {
        if (this != &other) {
            Release(m_pData);
            m_pData = other.m_pData;
            other.m_pData = nullptr;
        }
        return *this;
    }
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
    // in time, near enough for it to be still in the cache when used. Every
    // such loop uses this one distance.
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
    // Packed storage places strings, and reads and writes their Data.
    friend class CPackedStrings;

    struct Data {
        // References to this buffer; unused in packed storage, whose one
        // counter counts the references to all of its strings.
        std::atomic<int> nRefs;
        int nLength;
        // The room for characters; negative for a string in packed storage
        // (CPackedStrings), which gives the number its meaning.
        int nCapacity;
        char chars[1];
    };
    static Data* Allocate(int nCapacity);
    static int Capacity(const Data* pData) noexcept
    {
        return CPackedStrings::IsPacked(pData->nCapacity) ? pData->nLength : pData->nCapacity;
    }
    // The counter that keeps a buffer alive.
    static std::atomic<int>& Counter(Data* pData) noexcept
    {
        return CPackedStrings::IsPacked(pData->nCapacity) ? CPackedStrings::Counter(pData, pData->nCapacity)
                                                          : pData->nRefs;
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
    // Makes the buffer private and able to hold nLength characters.
    char* PrepareWrite(int nLength, bool bKeep);

    Data* m_pData = nullptr;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
