// UTF-8 / UTF-16 helpers shared by the property-list reader and writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace casefile::utf {

inline constexpr char32_t kReplacement = 0xFFFD;

// Appends one code point as UTF-8. Surrogates and values past U+10FFFF
// become U+FFFD, so the output is always valid UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// Decodes the code point starting at text[pos] and advances pos. Invalid or
// truncated sequences yield U+FFFD and advance by one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// Position of the first byte that does not belong to a valid UTF-8 sequence,
// or npos when the whole text is valid.
std::size_t firstInvalidUtf8(std::string_view text);

// Valid UTF-8 with every invalid sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view text);

std::u16string toUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view utf16);

}  // namespace casefile::utf
