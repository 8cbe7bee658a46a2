#pragma once
// UTF-8 encoding and decoding of single code points, shared by every layer
// that reads or writes text (case files, the PDF writer).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Unicode scalar values: not a surrogate, not past U+10FFFF.
inline bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Appends one code point; anything that is not a scalar value becomes U+FFFD,
// so the output is always valid UTF-8.
void append(std::string& out, char32_t c);

// Decodes one well-formed sequence at bytes[pos] and advances pos past it;
// a bad lead byte, a truncated or overlong sequence, a surrogate or a value
// past U+10FFFF gives nothing and leaves pos alone.
std::optional<char32_t> decode(std::string_view bytes, std::size_t& pos);

}  // namespace utf8
