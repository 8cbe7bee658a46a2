#pragma once
// The enciphered layout records compiled into the program. Their definitions
// are generated at build time by tools/layout-encipher from
// resources/layouts/*.layout.

#include <span>
#include <string_view>

namespace pdf {

std::span<const std::wstring_view> soleLayoutRecords();
std::span<const std::wstring_view> sharedLayoutRecords();
// The worksheets of the guidelines for cases filed on or after 1 October 2020;
// Worksheet C's records start with its own page.
std::span<const std::wstring_view> worksheetALayoutRecords();
std::span<const std::wstring_view> worksheetBLayoutRecords();
std::span<const std::wstring_view> worksheetCLayoutRecords();
// Worksheet A as the limit of Worksheet B's line 16, on its own page.
std::span<const std::wstring_view> worksheetALimitLayoutRecords();

}  // namespace pdf
