#include "autocomplete/TypedText.h"

CTypedText::CTypedText(LPCTSTR pszTyped) : m_strUpper(pszTyped)
{
    m_strUpper.MakeUpper();
}
