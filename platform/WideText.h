// The program's texts (CString, code page 1250) as the UTF-16 texts that
// Windows' W functions take, and back. The conversion is the program's own
// and the same on every system: it never asks the system's ANSI code page.
//
// Every byte has exactly one UTF-16 unit and every unit one byte, so a text
// keeps its length both ways and a position in an edit control is the same
// index in the CString. The five bytes the code page leaves undefined (0x81,
// 0x83, 0x88, 0x90, 0x98) stand for the control characters of the same
// number, so that any line of a file comes back byte for byte.
//
// A UTF-16 unit that the code page cannot hold (ñ, ø, Cyrillic, either half
// of a surrogate pair) becomes '?', never a look-alike letter: '?' cannot be
// part of a file name, so such a text never opens a different file. Callers
// that must not lose a character ask FindUnwritable first.
#pragma once

#include "platform/String.h"

#include <string>
#include <string_view>

// A text of code page 1250 in UTF-16; the CString overload keeps NUL bytes.
std::wstring ToWide(std::string_view text);
std::wstring ToWide(const char* psz);
std::wstring ToWide(const CString& text);

// A UTF-16 text in code page 1250; what the code page cannot hold is '?'.
CString FromWide(std::wstring_view text);

// True when the code page has the character of this UTF-16 unit.
bool IsWritable(wchar_t ch) noexcept;
// Index of the first unit the code page cannot hold, or npos.
size_t FindUnwritable(std::wstring_view text) noexcept;
