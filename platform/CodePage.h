// The runtime library's string routines as this program relies on them, for
// text in code page 1250 (the ANSI code page of the Croatian texts). They are
// implemented here once, the same on every platform, and never consult the
// host C library's locale:
//   mbsupr   upper-cases every letter of the code page (č→Č, š→Š, ž→Ž, ...)
//   stricmp  folds only the ASCII letters A-Z to a-z; other bytes compare by
//            their unsigned value (so 'zadar' < 'Čaj' < 'čaj')
//   mbscmp   plain byte comparison
//   mbsicmp  comparison of the code page's upper-cased texts
//   mbsstr   first occurrence of a text in another
// The suggestion list matches and orders its entries with the same folds,
// so they are given here too: the byte as stricmp compares it, for each
// upper-cased byte the bytes that fold to it, and the letter each letter
// with a mark is built on (č, ć: c; đ: d), for matching without the marks.
#pragma once

#include <cstddef>

namespace crt {

// Upper-case form of one byte in code page 1250.
unsigned char ToUpper1250(unsigned char ch) noexcept;
// The whole table, for callers that fold many bytes in a loop.
const unsigned char* UpperTable1250() noexcept;

// The byte as stricmp compares it: A-Z as a-z, every other byte as it is.
constexpr unsigned char FoldForOrder(unsigned char ch) noexcept
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch + ('a' - 'A')) : ch;
}

// Some bytes, ascending.
struct ByteList {
    unsigned char nCount = 0;
    unsigned char bytes[15] = {};
    const unsigned char* begin() const noexcept { return bytes; }
    const unsigned char* end() const noexcept { return bytes + nCount; }
};

// The bytes other than NUL that fold to one byte: every one of them, and
// those that stricmp leaves as they are (FoldForOrder), which stand for all
// of them in display order.
struct FoldVariants {
    ByteList all;
    ByteList ordered;
};

// The bytes whose upper case is chUpper (S: S and s, ordered s; Š: Š and
// š, both ordered). A byte that is no upper case has none.
const FoldVariants& CaseVariants(unsigned char chUpper) noexcept;

// The letter without its mark that a letter of the page is built on, in
// the same case (č→c, Č→C, á→a, ő→o, ž→z); đ, Đ, ł and Ł, whose stroke is
// no mark of its own in Unicode, count as d, D, l and L. Every other byte
// is its own.
unsigned char BaseLetter1250(unsigned char ch) noexcept;
// Upper case without marks, BaseLetter1250 of the upper case (č, Č, ć, c:
// C), as a table.
const unsigned char* UnmarkedUpperTable1250() noexcept;
// The bytes whose upper case without marks is chBase (C: C, c, Č, č, Ć, ć,
// Ç, ç; ordered without C).
const FoldVariants& MarkVariants(unsigned char chBase) noexcept;

void mbsupr(char* pch, size_t nLength) noexcept;
char* mbsupr(char* psz) noexcept;
int stricmp(const char* a, const char* b) noexcept;
int mbscmp(const char* a, const char* b) noexcept;
// The same for counted texts, so that NUL bytes compare like any other byte.
int mbscmp(const char* a, size_t nA, const char* b, size_t nB) noexcept;
int mbsicmp(const char* a, const char* b) noexcept;
const char* mbsstr(const char* pszText, const char* pszSub) noexcept;

} // namespace crt
