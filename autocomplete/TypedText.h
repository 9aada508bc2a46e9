// CTypedText: the text typed into an autocomplete box as the suggestion
// list compares entries with it. An entry is seen up to its first NUL, and
// its bytes match the text's where they upper-case (code page 1250) to the
// same byte, so that "cA" matches "Ca" and "\350a" (ča) matches "\310A" (ČA).
// With marks ignored (AC_MODE_IGNORE_MARKS), a letter typed without a mark
// also matches the letters built on it, in either case: "c" matches č and
// ć, "d" đ (crt::UnmarkedUpperTable1250); a letter typed with its mark still
// matches only itself. Every search (the index, the first-letter groups,
// match-anywhere) asks this class, so they all match alike.
#pragma once

#include "platform/CodePage.h"
#include "platform/String.h"

#include <string_view>
#include <vector>

class CTypedText {
public:
    explicit CTypedText(LPCTSTR pszTyped, bool bIgnoreMarks = false);

    // The text upper-cased; it holds no NUL.
    std::string_view Upper() const noexcept { return m_strUpper.View(); }
    size_t GetLength() const noexcept { return size_t(m_strUpper.GetLength()); }
    bool IsEmpty() const noexcept { return m_strUpper.IsEmpty(); }

    // Whether byte j matches more bytes than its upper and lower case: a
    // letter typed without a mark, with marks ignored.
    bool IsWidenedAt(size_t j) const noexcept { return !m_folds.empty() && m_folds[j] != m_upper; }
    // The bytes that match byte j of the text.
    const crt::FoldVariants& VariantsAt(size_t j) const noexcept
    {
        const auto ch = static_cast<unsigned char>(m_strUpper[int(j)]);
        return IsWidenedAt(j) ? crt::MarkVariants(ch) : crt::CaseVariants(ch);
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
            if (!m_folds)
                return MatchesByCase(p, nFrom, nTo);
            for (size_t j = nFrom; j < nTo; ++j)
                if (m_folds[j][p[j]] != m_text[j])
                    return false;
            return true;
        }
        // Whether every byte matches by its upper case alone (no letter is
        // typed without its mark): then MatchesByCase is Matches. A loop over
        // many entries asks once and calls that, rather than have Matches
        // ask again for every entry.
        bool IsByCase() const noexcept { return m_folds == nullptr; }
        bool MatchesByCase(const unsigned char* p, size_t nFrom, size_t nTo) const noexcept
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
        const unsigned char* const* m_folds; // nullptr: m_upper for every byte
    };
    CMatcher Matcher() const noexcept
    {
        CMatcher matcher;
        matcher.m_text = reinterpret_cast<const unsigned char*>(m_strUpper.GetString());
        matcher.m_nLength = GetLength();
        matcher.m_upper = m_upper;
        matcher.m_folds = m_folds.empty() ? nullptr : m_folds.data();
        return matcher;
    }

private:
    CString m_strUpper;
    const unsigned char* m_upper = crt::UpperTable1250();
    // Per byte of the text, the fold that turns a matching byte into it;
    // empty when that is the upper case for every byte.
    std::vector<const unsigned char*> m_folds;
};
