#pragma once
// Reading the records of the layout language (docs/layout-language.md): a
// record is a line of double-quoted fields separated by commas.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

// The quoted fields of one record, field 0 being the command. Text outside
// the quotes is ignored; a field cannot hold a double quote.
std::vector<std::wstring> readLayoutFields(std::wstring_view record);

// The decimal number at the start of a field (leading blanks skipped,
// trailing text ignored); 0 when the field starts with no number.
double layoutNumber(std::wstring_view field);

std::wstring trimTrailingWhiteSpace(std::wstring_view text);

// Build-time check of an authored record: known command, every field the
// command reads present and well-formed, coordinates on the page, value keys
// that the writer knows. Returns the problem, or nothing when the record is good.
std::optional<std::string> checkLayoutRecord(std::wstring_view record);

// The longest plain record (in UTF-8 bytes) that fits the stored form: the
// vector block and at most 22 cipher blocks.
inline constexpr std::size_t kMaxLayoutRecordBytes = 22 * 8 - 1;

}  // namespace pdf
