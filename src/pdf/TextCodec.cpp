#include "pdf/TextCodec.h"

#include <array>
#include <cstdint>

#include "worksheet/Utf8.h"

namespace pdf {
namespace {

// CP1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves unused.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::optional<unsigned char> cp1252Byte(wchar_t wide) {
  const auto c = static_cast<char32_t>(wide);
  if (c >= 0x20 && c < 0x7F) return static_cast<unsigned char>(c);
  if (c >= 0xA0 && c <= 0xFF) return static_cast<unsigned char>(c);
  if (c < 0x152 || c > 0x2122) return std::nullopt;
  for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
    if (kCp1252High[k] != 0 && kCp1252High[k] == c) return static_cast<unsigned char>(0x80 + k);
  }
  return std::nullopt;
}

std::string toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c >= 0 && c < 0x80) {
      out.push_back(static_cast<char>(c));  // the common case, without the general encoder
    } else {
      utf8::append(out, static_cast<char32_t>(c));
    }
  }
  return out;
}

std::wstring fromUtf8(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Plain ASCII, nearly all of a layout record, skips the general decoder.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      out.push_back(static_cast<wchar_t>(bytes[i++]));
    } else {
      out.push_back(static_cast<wchar_t>(utf8::decodeOrReplace(bytes, i)));
    }
  }
  return out;
}

std::optional<std::wstring> fromUtf8Strict(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Layout records are nearly all ASCII: those bytes are their own code points.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      out.push_back(static_cast<wchar_t>(bytes[i++]));
      continue;
    }
    auto c = utf8::decode(bytes, i);
    if (!c) return std::nullopt;
    out.push_back(static_cast<wchar_t>(*c));
  }
  return out;
}

std::string toCp1252(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out.push_back(static_cast<char>(cp1252Byte(c).value_or('?')));
  return out;
}

}  // namespace pdf
