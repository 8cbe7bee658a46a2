#include "worksheet/Utf8.h"

namespace utf8 {

namespace {

// What a lead byte starts: the sequence's length and the range its second
// byte must fall in (Unicode's table of well-formed byte sequences). The
// narrow second-byte ranges after E0, ED, F0 and F4 shut out overlong
// forms, surrogates and values past U+10FFFF. Length 0: not a lead byte.
struct Lead {
  std::size_t length;
  unsigned char secondLow, secondHigh;
};

Lead leadOf(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Reads the sequence at bytes[pos]. Returns how many bytes it covers: the
// whole sequence when well-formed (c holds the code point), else its
// maximal subpart, at least 1 (and c is not set).
std::size_t scan(std::string_view bytes, std::size_t pos, std::optional<char32_t>& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char first = byte(pos);
  const Lead lead = leadOf(first);
  if (lead.length == 1) {
    c = first;
    return 1;
  }
  if (lead.length == 0) return 1;
  char32_t value = first & (0x7F >> lead.length);
  for (std::size_t k = 1; k < lead.length; ++k) {
    if (pos + k >= bytes.size()) return k;
    const unsigned char next = byte(pos + k);
    const unsigned char low = k == 1 ? lead.secondLow : 0x80, high = k == 1 ? lead.secondHigh : 0xBF;
    if (next < low || next > high) return k;
    value = (value << 6) | (next & 0x3F);
  }
  c = value;
  return lead.length;
}

}  // namespace

void append(std::string& out, char32_t c) {
  if (!isScalarValue(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::optional<char32_t> decode(std::string_view bytes, std::size_t& pos) {
  std::optional<char32_t> c;
  const std::size_t length = scan(bytes, pos, c);
  if (c) pos += length;
  return c;
}

char32_t decodeOrReplace(std::string_view bytes, std::size_t& pos) {
  std::optional<char32_t> c;
  pos += scan(bytes, pos, c);
  return c.value_or(kReplacement);
}

std::size_t firstInvalid(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t start = pos;
    if (!decode(bytes, pos)) return start;
  }
  return std::string_view::npos;
}

std::string repair(std::string_view bytes) {
  const std::size_t bad = firstInvalid(bytes);
  if (bad == std::string_view::npos) return std::string(bytes);
  std::string out(bytes.substr(0, bad));
  out.reserve(bytes.size() + 8);
  std::size_t pos = bad;
  while (pos < bytes.size()) append(out, decodeOrReplace(bytes, pos));
  return out;
}

namespace {

// Unicode's bidirectional formatting characters (UAX #9): marks, embeddings,
// overrides and isolates.
bool isBidiControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void appendEscape(std::string& out, const char* prefix, unsigned value, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

}  // namespace

std::string visible(std::string_view bytes, bool keepLineFeeds) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t start = pos;
    const std::optional<char32_t> c = decode(bytes, pos);
    if (!c) {
      // The maximal ill-formed piece, byte by byte.
      decodeOrReplace(bytes, pos);
      for (std::size_t k = start; k < pos; ++k) appendEscape(out, "\\x", static_cast<unsigned char>(bytes[k]), 2);
    } else if ((*c < 0x20 && !(keepLineFeeds && *c == '\n')) || *c == 0x7F) {
      appendEscape(out, "\\x", static_cast<unsigned>(*c), 2);
    } else if ((*c >= 0x80 && *c <= 0x9F) || isBidiControl(*c)) {
      appendEscape(out, "\\u", static_cast<unsigned>(*c), 4);
    } else {
      out.append(bytes.substr(start, pos - start));
    }
  }
  return out;
}

std::string shortened(std::string_view text, std::size_t characters) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t n = 0; n < characters && pos < text.size(); ++n) append(out, decodeOrReplace(text, pos));
  if (pos < text.size()) out += "\u2026";
  return out;
}

}  // namespace utf8
