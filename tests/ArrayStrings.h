// The texts of a string array as std::strings, for comparing with what a
// test expects: in the array's order, byte for byte (NUL bytes included).
#pragma once

#include "platform/StringArray.h"

#include <string>
#include <vector>

std::vector<std::string> Strings(const CStringArray& arr);
