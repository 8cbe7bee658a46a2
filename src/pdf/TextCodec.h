#pragma once
// Conversions between the wide strings the writer keeps, the UTF-8 the rest of
// the program speaks, and the single-byte WinAnsi (CP1252) text that the PDF
// core fonts understand.

#include <optional>
#include <string>
#include <string_view>

namespace pdf {

// Wide string to UTF-8. Code points that Unicode does not allow (surrogates,
// values above U+10FFFF) become U+FFFD.
std::string toUtf8(std::wstring_view text);

// UTF-8 to wide string, repaired as utf8::decodeOrReplace does (one U+FFFD
// per maximal ill-formed subpart).
std::wstring fromUtf8(std::string_view bytes);

// UTF-8 to wide string, or nothing when the bytes are not well-formed UTF-8
// (overlong forms, surrogates and truncated sequences included).
std::optional<std::wstring> fromUtf8Strict(std::string_view bytes);

// Wide string to CP1252 for the core fonts. Anything CP1252 cannot hold
// (and any control character) becomes '?'.
std::string toCp1252(std::wstring_view text);

// The CP1252 byte of one character, or nothing when CP1252 cannot hold it or
// it is a control character.
std::optional<unsigned char> cp1252Byte(wchar_t c);

}  // namespace pdf
