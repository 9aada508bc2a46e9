// CRemovedSuggestions: the texts that the operator removed from one box's
// suggestions in this session (Shift+Delete). The save of the box's
// suggestion file leaves them out, so that a removed text stays removed even
// where the lines to be saved still hold it; a text entered again after its
// removal is forgotten here and so kept.
#pragma once

#include "platform/StringArray.h"

class CRemovedSuggestions {
public:
    void Add(const CString& text);
    // The text was entered again: it is a suggestion once more.
    void Forget(const CString& text);
    BOOL Contains(const CString& text) const;
    BOOL IsEmpty() const { return m_arrTexts.IsEmpty(); }

    // The lines, in their order, without those equal (byte for byte) to a
    // removed text.
    CStringArray LeaveOut(const CStringArray& lines) const;

private:
    CStringArray m_arrTexts;
};
