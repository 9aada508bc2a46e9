// The texts of a list of strings (a string array, a display list: any read
// by GetSize and GetAt) as std::strings, for comparing with what a test
// expects: in the list's order, byte for byte (NUL bytes included).
#pragma once

#include "platform/StringArray.h"

#include <string>
#include <vector>

template <class List>
std::vector<std::string> Strings(const List& list)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.emplace_back(list.GetAt(i).View());
    return out;
}

// Removes every element whose bytes equal the text, as a box removes a
// suggestion; the rest keep their order. Returns the positions the removed
// elements had, in ascending order.
std::vector<INT_PTR> RemoveEvery(CStringArray& arr, const CString& text);
