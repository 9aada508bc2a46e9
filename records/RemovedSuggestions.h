// CRemovedSuggestions: the texts that the operator removed from one box's
// suggestions in this session (Shift+Delete), each with the number of its
// copies that the list file held when the session read it. Saving the list
// leaves out that many copies of each from what the file holds then, so a
// removed text stays removed, while a copy that another copy of the tool
// added as new in the meantime stays. A text removed and then entered again
// is one of the session's new entries, like any other.
#pragma once

#include "platform/StringArray.h"

#include <vector>

class CRemovedSuggestions {
public:
    // nFromFile: how many copies of the text the box had read from the file.
    void Add(const CString& text, INT_PTR nFromFile);
    BOOL IsEmpty() const { return m_removed.empty(); }

    // The lines, in their order, without the first copies (byte for byte)
    // of each removed text, as many as the file held.
    CStringArray LeaveOut(const CStringArray& lines) const;

private:
    struct Removed {
        CString text;
        INT_PTR nFromFile;
    };
    std::vector<Removed> m_removed;
};
