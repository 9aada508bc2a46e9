// CTypedText: the text typed into an autocomplete box as the suggestion
// list compares entries with it. An entry is seen up to its first NUL, and
// its bytes match the text's where they upper-case (code page 1250) to the
// same byte, so that "cA" matches "Ca" and "\350a" (ča) matches "\310A" (ČA).
// Every search (the index, the first-letter groups, match-anywhere) asks
// this class, so they all match alike.
#pragma once

#include "platform/CodePage.h"
#include "platform/String.h"

#include <string_view>

class CTypedText {
public:
    explicit CTypedText(LPCTSTR pszTyped);

    // The text upper-cased; it holds no NUL.
    std::string_view Upper() const noexcept { return m_strUpper.View(); }
    size_t GetLength() const noexcept { return size_t(m_strUpper.GetLength()); }
    bool IsEmpty() const noexcept { return m_strUpper.IsEmpty(); }

    // The bytes that match byte j of the text.
    const crt::FoldVariants& VariantsAt(size_t j) const noexcept
    {
        return crt::CaseVariants(static_cast<unsigned char>(m_strUpper[int(j)]));
    }
    // What comparing reads, by value: a loop that keeps a copy in a local
    // variable keeps it in registers, where it would read the text's
    // members again after every call it makes (to add a match, say).
    class CMatcher {
    public:
        size_t GetLength() const noexcept { return m_nLength; }
        // Whether p's bytes nFrom to nTo (exclusive) match the text's. A NUL
        // matches nothing, so p may end before nTo.
        bool Matches(const unsigned char* p, size_t nFrom, size_t nTo) const noexcept
        {
            for (size_t j = nFrom; j < nTo; ++j)
                if (m_upper[p[j]] != m_text[j])
                    return false;
            return true;
        }
        // Whether the text at p starts with this one, where p's first
        // nFrom bytes are known to match.
        bool IsStartOf(const unsigned char* p, size_t nFrom = 0) const noexcept { return Matches(p, nFrom, m_nLength); }

    private:
        friend class CTypedText;
        const unsigned char* m_text;
        size_t m_nLength;
        const unsigned char* m_upper;
    };
    CMatcher Matcher() const noexcept
    {
        CMatcher matcher;
        matcher.m_text = reinterpret_cast<const unsigned char*>(m_strUpper.GetString());
        matcher.m_nLength = GetLength();
        matcher.m_upper = m_upper;
        return matcher;
    }

private:
    CString m_strUpper;
    const unsigned char* m_upper = crt::UpperTable1250();
};
