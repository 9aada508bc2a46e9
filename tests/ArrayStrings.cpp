/*
 * Splits the array in one pass into kept elements and the indices, counted before any removal, of
 * the rest.
 */
#include "tests/ArrayStrings.h"

std::vector<INT_PTR> RemoveEvery(CStringArray& arr, const CString& text)
{
    std::vector<INT_PTR> positions;
    CStringArray kept;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
        if (arr[i] == text)
            positions.push_back(i);
        else
            kept.Add(arr[i]);
    }
    arr = kept;
    return positions;
}
