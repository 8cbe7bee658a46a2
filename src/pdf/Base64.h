#pragma once
// Standard base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pdf::base64 {

std::string encode(std::span<const std::uint8_t> bytes);

// Strict decoding: only alphabet characters, a length that is a multiple of
// four and at most two "=" at the very end. White space is an error.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace pdf::base64
