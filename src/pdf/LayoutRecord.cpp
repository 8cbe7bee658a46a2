/*
 * Splits a layout record into its quoted fields, reads numbers out of fields, and checks authored
 * records at build time. The runner reads numbers leniently through layoutNumber, while
 * checkLayoutRecord insists through wholeNumber that a numeric field holds nothing but the number.
 * Each command's check first counts the fields it needs, then tests coordinates against the letter
 * page and the remaining fields one by one. A value key counts as known if it appears in any of
 * the three key lists.
 */
#include "pdf/LayoutRecord.h"

#include <algorithm>
#include <charconv>
#include <cwctype>

#include "pdf/LayoutKeys.h"
#include "pdf/PageSize.h"
#include "pdf/TextCodec.h"

namespace pdf {
namespace {

constexpr double kPageWidth = kLetterWidth;
constexpr double kPageHeight = kLetterHeight;

// Only space and tab; trimTrailingWhiteSpace uses the wider iswspace.
bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Parses a number at the start of `field` (optional sign, digits, at most one
// decimal point); `rest` receives what follows it.
std::optional<double> parseLeadingNumber(std::wstring_view field, std::wstring_view* rest) {
  std::size_t i = 0;
  while (i < field.size() && isBlank(field[i])) ++i;
  std::string ascii;
  // A leading "+" is dropped because std::from_chars does not accept one.
  if (i < field.size() && (field[i] == L'+' || field[i] == L'-')) {
    if (field[i] == L'-') ascii.push_back('-');
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < field.size(); ++i) {
    const wchar_t c = field[i];
    if (c >= L'0' && c <= L'9') {
      digits = true;
    } else if (c == L'.' && !point) {
      point = true;
    } else {
      break;
    }
    ascii.push_back(static_cast<char>(c));
  }
  // A sign or point with no digit, such as "-" or ".", is no number.
  if (!digits) return std::nullopt;
  double value = 0;
  // A digit string too large for a double fails here and counts as no number.
  if (std::from_chars(ascii.data(), ascii.data() + ascii.size(), value).ec != std::errc{}) return std::nullopt;
  if (rest) *rest = field.substr(i);
  return value;
}

std::optional<double> wholeNumber(std::wstring_view field) {
  std::wstring_view rest;
  auto value = parseLeadingNumber(field, &rest);
  if (!value) return std::nullopt;
  // " 12 " passes; "12pt" and "12 3" fail because text follows the number.
  if (!std::all_of(rest.begin(), rest.end(), isBlank)) return std::nullopt;
  return value;
}

// Any key from any list is accepted, whatever layout the record belongs to; keys listed twice
// ("preparer", "date", "comments") do no harm.
bool isKnownKey(std::string_view key) {
  for (std::string_view known : defaultValueKeys(true)) {
    if (known == key) return true;
  }
  for (std::string_view known : soleOnlyValueKeys()) {
    if (known == key) return true;
  }
  for (std::string_view known : worksheet2020ValueKeys()) {
    if (known == key) return true;
  }
  return false;
}

}  // namespace

// Scans quote pairs: `"G" , "10","20"` gives G, 10, 20, and "" gives an empty field.
std::vector<std::wstring> readLayoutFields(std::wstring_view record) {
  std::vector<std::wstring> fields;
  std::size_t position = 0;
  for (;;) {
    const std::size_t open = record.find(L'"', position);
    // An unmatched opening quote ends the scan and drops that partial field.
    if (open == std::wstring_view::npos) break;
    const std::size_t close = record.find(L'"', open + 1);
    if (close == std::wstring_view::npos) break;
    fields.emplace_back(record.substr(open + 1, close - open - 1));
    const std::size_t comma = record.find(L',', close + 1);
    // A quoted field with no comma after it is the last one read; any later quotes are ignored.
    if (comma == std::wstring_view::npos) break;
    position = comma + 1;
  }
  return fields;
}

// "12abc" gives 12 and "abc" gives 0, so a malformed field draws at the origin instead of failing.
double layoutNumber(std::wstring_view field) { return parseLeadingNumber(field, nullptr).value_or(0); }

std::wstring trimTrailingWhiteSpace(std::wstring_view text) {
  std::size_t end = text.size();
  while (end > 0 && std::iswspace(static_cast<wint_t>(text[end - 1]))) --end;
  return std::wstring(text.substr(0, end));
}

std::optional<std::string> checkLayoutRecord(std::wstring_view record) {
  // The limit is 175 bytes, counted in UTF-8, so a non-ASCII character uses up more than one.
  if (toUtf8(record).size() > kMaxLayoutRecordBytes) {
    return "record longer than " + std::to_string(kMaxLayoutRecordBytes) + " bytes";
  }
  const std::vector<std::wstring> fields = readLayoutFields(record);
  if (fields.empty()) return "no quoted field";
  const std::wstring& command = fields[0];
  // The count includes the command in field 0, so need(5) means four arguments.
  const auto need = [&](std::size_t count) -> std::optional<std::string> {
    if (fields.size() < count) {
      return "command " + toUtf8(command) + " needs " + std::to_string(count) + " fields, has " +
             std::to_string(fields.size());
    }
    return std::nullopt;
  };
  const auto coordinate = [&](std::size_t index, double limit) -> std::optional<std::string> {
    const auto value = wholeNumber(fields[index]);
    if (!value) return "field " + std::to_string(index) + " is not a number";
    if (*value < 0 || *value > limit) return "field " + std::to_string(index) + " lies off the page";
    return std::nullopt;
  };

  if (command == L"BPG") return std::nullopt;
  if (command == L"G" || command == L"B") {
    if (auto problem = need(5)) return problem;
    for (std::size_t i = 1; i <= 4; ++i) {
      // Odd fields 1 and 3 are x values, checked against the width; fields 2 and 4 are y values,
      // checked against the height.
      if (auto problem = coordinate(i, i % 2 == 1 ? kPageWidth : kPageHeight)) return problem;
    }
    return std::nullopt;
  }
  if (command == L"T") {
    if (auto problem = need(4)) return problem;
    if (auto problem = coordinate(1, kPageWidth)) return problem;
    return coordinate(2, kPageHeight);
  }
  if (command == L"TB" || command == L"DT") {
    if (auto problem = need(10)) return problem;
    if (auto problem = coordinate(1, kPageWidth)) return problem;
    if (auto problem = coordinate(2, kPageHeight)) return problem;
    const auto size = wholeNumber(fields[5]);
    if (!size || *size <= 0 || *size > 72) return std::string("field 5 (size) is not a font size");
    if (fields[6] != L"" && fields[6] != L"b") return std::string("field 6 (weight) must be empty or \"b\"");
    if (!fields[7].empty()) {
      const auto width = wholeNumber(fields[7]);
      if (!width || *width <= 0) return std::string("field 7 (fit width) must be empty or a positive number");
    }
    // Only the exact texts pass, without the trailing blanks the runner would trim.
    if (fields[8] != L"" && fields[8] != L"bc" && fields[8] != L"br") {
      return std::string("field 8 (alignment) must be empty, \"bc\" or \"br\"");
    }
    // Fields 11 and 12 are optional: a record may end before them or leave them empty.
    if (fields.size() >= 12 && !fields[11].empty()) {
      const auto height = wholeNumber(fields[11]);
      if (!height || *height <= 0) return std::string("field 11 (fit height) must be empty or a positive number");
      if (fields[7].empty()) return std::string("field 11 (fit height) needs a fit width in field 7");
    }
    if (fields.size() >= 13 && !fields[12].empty()) {
      const auto depth = wholeNumber(fields[12]);
      if (!depth || *depth <= 0) return std::string("field 12 (fit depth) must be empty or a positive number");
      if (fields[7].empty()) return std::string("field 12 (fit depth) needs a fit width in field 7");
      // A value goes over more lines one way only.
      if (!fields[11].empty()) return std::string("field 12 (fit depth) and field 11 (fit height) exclude each other");
    }
    // Field 10 is read only when field 9 is "d", and that field must then be present.
    if (fields[9] == L"d") {
      if (auto problem = need(11)) return problem;
      if (!isKnownKey(toUtf8(fields[10]))) return "unknown value key \"" + toUtf8(fields[10]) + "\"";
    } else if (!fields[9].empty()) {
      return std::string("field 9 (source) must be empty or \"d\"");
    }
    return std::nullopt;
  }
  // Commands are matched exactly, so "bpg" is unknown.
  return "unknown command \"" + toUtf8(command) + "\"";
}

}  // namespace pdf
