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
#pragma once

#include <cstddef>

namespace crt {

// Upper-case form of one byte in code page 1250.
unsigned char ToUpper1250(unsigned char ch) noexcept;
// The whole table, for callers that fold many bytes in a loop.
const unsigned char* UpperTable1250() noexcept;

void mbsupr(char* pch, size_t nLength) noexcept;
char* mbsupr(char* psz) noexcept;
int stricmp(const char* a, const char* b) noexcept;
int mbscmp(const char* a, const char* b) noexcept;
// The same for counted texts, so that NUL bytes compare like any other byte.
int mbscmp(const char* a, size_t nA, const char* b, size_t nB) noexcept;
int mbsicmp(const char* a, const char* b) noexcept;
const char* mbsstr(const char* pszText, const char* pszSub) noexcept;

} // namespace crt
