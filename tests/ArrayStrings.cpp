#include "tests/ArrayStrings.h"

std::vector<std::string> Strings(const CStringArray& arr)
{
    std::vector<std::string> out;
    for (const CString& str : arr)
        out.emplace_back(str.View());
    return out;
}

void RemoveEvery(CStringArray& arr, const CString& text)
{
    CStringArray kept;
    for (const CString& element : arr)
        if (element != text)
            kept.Add(element);
    arr = kept;
}
