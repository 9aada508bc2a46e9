#include "autocomplete/TypedText.h"

CTypedText::CTypedText(LPCTSTR pszTyped, bool bIgnoreMarks) : m_strUpper(pszTyped)
{
    m_strUpper.MakeUpper();
    if (!bIgnoreMarks)
        return;
    const unsigned char* unmarked = crt::UnmarkedUpperTable1250();
    bool bWidened = false;
    m_folds.assign(GetLength(), m_upper);
    for (size_t j = 0; j < GetLength(); ++j) {
        // A byte that is its own upper case without marks is typed without
        // one; it is widened when letters with marks are built on it.
        const auto ch = static_cast<unsigned char>(m_strUpper[int(j)]);
        if (unmarked[ch] == ch && crt::MarkVariants(ch).all.nCount > crt::CaseVariants(ch).all.nCount) {
            m_folds[j] = unmarked;
            bWidened = true;
        }
    }
    if (!bWidened)
        m_folds.clear();
}
