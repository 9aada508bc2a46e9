// The texts of a string array as std::strings, for comparing with what a
// test expects: in the array's order, byte for byte (NUL bytes included).
#pragma once

#include "platform/StringArray.h"

#include <string>
#include <vector>

std::vector<std::string> Strings(const CStringArray& arr);

// Removes every element whose bytes equal the text, as a box removes a
// suggestion; the rest keep their order. Returns the positions the removed
// elements had, in ascending order.
std::vector<INT_PTR> RemoveEvery(CStringArray& arr, const CString& text);
