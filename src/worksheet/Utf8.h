#pragma once
// The program's one UTF-8 encoder, decoder and repair policy, shared by every
// layer that reads or writes text (case files, the PDF writer).
//
// Repair follows Unicode's "substitution of maximal subparts" (the WHATWG
// encoding standard's decoder does the same): each ill-formed piece becomes
// one U+FFFD, where a piece is the longest start of a well-formed sequence
// (at least one byte). So "\xE2\x82" (a truncated euro sign) is one U+FFFD,
// while "\xC0\xAF" (overlong) and "\xED\xA0\x80" (a surrogate) are one U+FFFD
// per byte, because no well-formed sequence starts with C0 or with ED A0.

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

// Decodes the code point at bytes[pos] and advances pos past it; an
// ill-formed piece gives U+FFFD and pos moves past that maximal subpart.
char32_t decodeOrReplace(std::string_view bytes, std::size_t& pos);

// Position of the first byte that does not start a well-formed sequence, or
// npos when the whole text is well-formed UTF-8.
std::size_t firstInvalid(std::string_view bytes);

// The text itself when it is well-formed; otherwise a copy with each maximal
// ill-formed subpart replaced by U+FFFD.
std::string repair(std::string_view bytes);

// Text from a file or a server as a terminal may show it: every control
// character (C0, DEL, C1) and every bidirectional formatting character written
// out as an escape, C0 and DEL as "\x1b", the others as "\u202e", and each
// byte of an ill-formed piece as "\xff". Such text can then neither move the
// cursor, clear the screen, retitle the window nor reorder what follows it.
// With `keepLineFeeds`, line feeds stay (the program's own messages of
// several lines that quote such text).
std::string visible(std::string_view bytes, bool keepLineFeeds = false);

// At most the first `characters` code points of the text (repaired), with
// "…" in place of the rest: how messages quote a text that may be huge.
std::string shortened(std::string_view text, std::size_t characters);

}  // namespace utf8
