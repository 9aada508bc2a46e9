/*
 * Holds text in reference-counted buffers that are copied only when a shared one is about to
 * change. Edits such as appending or upper-casing go through PrepareWrite, which hands out a
 * private buffer; a caller that changes the length must then see to the stored length and the
 * terminating NUL. The functions that cut out a part return the same buffer when the part is the
 * whole text.
 */
#include "platform/String.h"

#include "platform/CodePage.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

CString::Data* CString::Allocate(int nCapacity)
{
    void* p = std::malloc(offsetof(Data, chars) + size_t(nCapacity) + 1);
    if (!p)
        throw std::bad_alloc();
    Data* pData = static_cast<Data*>(p);
    new (&pData->nRefs) std::atomic<int>(1);
    pData->nLength = 0;
    pData->nCapacity = nCapacity;
    pData->chars[0] = '\0';
    return pData;
}

void CString::Free(Data* pData) noexcept
{
    if (CPackedStrings::IsPacked(pData->nCapacity))
        CPackedStrings::Free(pData, pData->nCapacity);
    else
        std::free(pData);
}

CString::CString(const char* psz) : CString(psz, psz ? int(std::strlen(psz)) : 0) {}

CString::CString(std::string_view text) : CString(text.data(), int(text.size())) {}

// A length of zero or less leaves m_pData null, so pch is not read and may be null.
CString::CString(const char* pch, int nLength)
{
    if (nLength <= 0)
        return;
    m_pData = Allocate(nLength);
    std::memcpy(m_pData->chars, pch, size_t(nLength));
    m_pData->chars[nLength] = '\0';
    m_pData->nLength = nLength;
}

// The new reference is taken before the old one is dropped; otherwise assigning a string to itself
// could free the buffer it is about to keep.
CString& CString::operator=(const CString& other) noexcept
{
    AddRef(other.m_pData);
    Release(m_pData);
    m_pData = other.m_pData;
    return *this;
}

CString& CString::operator=(const char* psz)
{
    return *this = CString(psz);
}

char* CString::PrepareWrite(int nLength, bool bKeep)
{
    // A packed string has a negative capacity and so fails this test, which moves it to a buffer
    // of its own on its first change. The acquire load makes another thread's last use of the
    // buffer come before the writes made here.
    if (m_pData && m_pData->nCapacity >= nLength && m_pData->nRefs.load(std::memory_order_acquire) == 1)
        return m_pData->chars;
    int nCapacity = nLength;
    // Growing from 8 to 10 characters allocates 15, so a row of small appends does not copy the
    // text each time.
    if (bKeep && m_pData && nLength > m_pData->nLength)
        nCapacity = nLength + nLength / 2; // room for further appends
    Data* pNew = Allocate(nCapacity);
    if (bKeep && m_pData) {
        int nKeep = m_pData->nLength < nLength ? m_pData->nLength : nLength;
        // The extra byte is the NUL when the whole text is kept; when the text is cut, the caller
        // must write one.
        std::memcpy(pNew->chars, m_pData->chars, size_t(nKeep) + 1);
        pNew->nLength = nKeep;
    }
    Release(m_pData);
    m_pData = pNew;
    return m_pData->chars;
}

CString CString::Left(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount >= GetLength())
        return *this;
    return CString(GetString(), nCount);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    int nLength = GetLength();
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst > nLength)
        nFirst = nLength;
    if (nCount < 0)
        nCount = 0;
    // Compared this way, the sum nFirst + nCount, which could overflow, is not formed. With 5
    // characters, Mid(3, 10) is cut to 2.
    if (nCount > nLength - nFirst)
        nCount = nLength - nFirst;
    if (nFirst == 0 && nCount == nLength)
        return *this;
    return CString(GetString() + nFirst, nCount);
}

CString CString::Right(int nCount) const
{
    int nLength = GetLength();
    if (nCount < 0)
        nCount = 0;
    if (nCount >= nLength)
        return *this;
    return CString(GetString() + nLength - nCount, nCount);
}

CString& CString::MakeUpper()
{
    int nLength = GetLength();
    if (nLength == 0)
        return *this;
    char* p = PrepareWrite(nLength, true);
    crt::mbsupr(p, size_t(nLength));
    return *this;
}

int CString::Find(char ch, int nStart) const noexcept
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    const void* p = std::memchr(GetString() + nStart, static_cast<unsigned char>(ch), size_t(GetLength() - nStart));
    return p ? int(static_cast<const char*>(p) - GetString()) : -1;
}

int CString::Find(const char* pszSub, int nStart) const noexcept
{
    // Unlike the search for a character, a start at the very end is allowed: an empty pszSub is
    // found there.
    if (nStart < 0 || nStart > GetLength())
        return -1;
    size_t pos = View().find(std::string_view(pszSub), size_t(nStart));
    return pos == std::string_view::npos ? -1 : int(pos);
}

CString& CString::Append(const char* pch, int nLength)
{
    if (nLength <= 0)
        return *this;
    int nOld = GetLength();
    if (m_pData && pch >= m_pData->chars && pch < m_pData->chars + nOld) {
        CString copy(pch, nLength); // appending a piece of itself
        return Append(copy.GetString(), nLength);
    }
    char* p = PrepareWrite(nOld + nLength, true);
    std::memcpy(p + nOld, pch, size_t(nLength));
    p[nOld + nLength] = '\0';
    m_pData->nLength = nOld + nLength;
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    CString keep(text); // text may be *this
    return Append(keep.GetString(), keep.GetLength());
}

CString& CString::operator+=(const char* psz)
{
    return Append(psz, int(std::strlen(psz)));
}

CString& CString::operator+=(char ch)
{
    return Append(&ch, 1);
}

int CString::Compare(const char* psz) const noexcept
{
    return crt::mbscmp(GetString(), psz);
}

int CString::CompareNoCase(const char* psz) const noexcept
{
    return crt::mbsicmp(GetString(), psz);
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    // The measuring pass uses up its argument list, so the second pass needs one of its own.
    va_copy(copy, args);
    int nLength = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (nLength <= 0) {
        va_end(args);
        Empty();
        return;
    }
    // Built apart, so the arguments may point into this string's old text.
    CString result;
    char* p = result.PrepareWrite(nLength, false);
    std::vsnprintf(p, size_t(nLength) + 1, pszFormat, args);
    va_end(args);
    result.m_pData->nLength = nLength;
    *this = std::move(result);
}

// Characters beyond the old length are not initialized; the caller must fill them.
char* CString::GetBufferSetLength(int nLength)
{
    if (nLength < 0)
        nLength = 0;
    char* p = PrepareWrite(nLength, true);
    p[nLength] = '\0';
    m_pData->nLength = nLength;
    return p;
}

// Writes straight into the buffer without checking whether it is shared, so it belongs after
// GetBufferSetLength with no copy made in between.
void CString::ReleaseBuffer(int nNewLength)
{
    if (!m_pData)
        return;
    if (nNewLength < 0)
        nNewLength = int(std::strlen(m_pData->chars));
    if (nNewLength > Capacity(m_pData))
        nNewLength = Capacity(m_pData);
    m_pData->nLength = nNewLength;
    m_pData->chars[nNewLength] = '\0';
}

// The result shares a's buffer until += needs a private one; when b is empty it goes on sharing
// it.
CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, const char* b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const char* a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b)
{
    CString result(a);
    result += b;
    return result;
}
