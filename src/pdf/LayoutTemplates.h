#pragma once
// The enciphered layout records compiled into the program. Their definitions
// are generated at build time by tools/layout-encipher from
// resources/layouts/*.layout.

#include <span>
#include <string_view>

namespace pdf {

std::span<const std::wstring_view> soleLayoutRecords();
std::span<const std::wstring_view> sharedLayoutRecords();

}  // namespace pdf
