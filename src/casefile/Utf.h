// UTF-16 conversions of the property lists (old-style escapes and binary
// strings, key order); UTF-8 itself is the utf8 decoder's (Utf8.h).
#pragma once

#include <string>
#include <string_view>

#include "worksheet/Utf8.h"

namespace casefile::utf {

// Ill-formed UTF-8 is repaired first (one U+FFFD per maximal subpart).
std::u16string toUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view utf16);

}  // namespace casefile::utf
