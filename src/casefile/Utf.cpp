#include "Utf.h"

#include "Utf8.h"

namespace casefile::utf {

void appendUtf8(std::string& out, char32_t cp) { utf8::append(out, cp); }

char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  if (const auto cp = utf8::decode(text, pos)) return *cp;
  ++pos;
  return kReplacement;
}

std::size_t firstInvalidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t cp = decodeUtf8(text, pos);
    // A genuine U+FFFD in the text is three bytes long; a replacement for a
    // bad sequence always advances by one.
    if (cp == kReplacement && pos - start == 1) return start;
  }
  return std::string_view::npos;
}

std::string sanitizeUtf8(std::string_view text) {
  if (firstInvalidUtf8(text) == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) appendUtf8(out, decodeUtf8(text, pos));
  return out;
}

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = decodeUtf8(utf8, pos);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
      ++i;
    } else {
      appendUtf8(out, u);  // a lone surrogate turns into U+FFFD here
    }
  }
  return out;
}

}  // namespace casefile::utf
