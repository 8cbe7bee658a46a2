/*
 * Encodes bytes as padded base64 and decodes it back strictly, both through one 64-character
 * alphabet. Decoding looks each character up in a 256-entry table built from that alphabet at
 * compile time, where -1 marks any byte outside it.
 */
#include "pdf/Base64.h"

#include <array>

namespace pdf::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

std::string encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Four characters per started group of three bytes: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = bytes[i] << 16;
    if (rest == 2) v |= bytes[i + 1] << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    // One leftover byte gives two characters and "==", two leftover bytes give three characters
    // and one "=".
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  // At most the last two characters count as padding; an "=" any earlier reaches the loop and is
  // rejected there.
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  const std::size_t dataLength = text.size() - padding;
  // Every 4 characters give 3 bytes; the padding leaves 1 or 2 of the last 3.
  std::vector<std::uint8_t> out(dataLength * 6 / 8);
  std::uint32_t accumulator = 0;
  int bits = 0;
  std::size_t written = 0;
  for (std::size_t i = 0; i < dataLength; ++i) {
    const std::int8_t v = kDecode[static_cast<unsigned char>(text[i])];
    if (v < 0) return std::nullopt;  // includes a "=" before the end
    // The accumulator may wrap, which is harmless because only its low bits are ever read.
    accumulator = (accumulator << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    // Each time eight bits are gathered, the top byte goes out; bits left over from the padded
    // group are dropped. For "TWE=", three characters give 18 bits, so two bytes come out,
    // matching 3 * 6 / 8 = 2.
    if (bits >= 8) {
      bits -= 8;
      out[written++] = static_cast<std::uint8_t>((accumulator >> bits) & 0xFF);
    }
  }
  return out;
}

}  // namespace pdf::base64
