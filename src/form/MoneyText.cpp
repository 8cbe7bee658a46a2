/*
 * Recognizes money and count texts that the worksheet's reading rules would misread, and words the
 * notes that point them out. The money rows are one constant table: moneyFieldRow searches it,
 * moneyFields flattens it once into mother/father pairs, and fieldsReadInPart walks those fields
 * and then the four count fields of a record. plainMoneyText rewrites well-formed dollar amounts
 * to plain digits. readsOnlyInPart and countReadsOnlyInPart flag other texts the rules read only
 * in part, and readingNote says what the rules make of them, quoting only the text's start.
 */
#include "form/MoneyText.h"

#include <algorithm>
#include <charconv>

#include "worksheet/Format.h"
#include "worksheet/ReadingRules.h"
#include "worksheet/Utf8.h"

namespace form {

using worksheet::Field;

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && isSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && isSpace(t.back())) t.remove_suffix(1);
  return t;
}

// The shortest text that reads back as the same float: "4.5", "12", "0".
std::string shortest(float value) {
  char buffer[32];
  // With no format argument, std::to_chars writes the shortest text that reads back as the same
  // float; 32 bytes is more than any float takes.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

namespace {

constexpr MoneyFieldRow kMoneyFieldRows[] = {
    {"Monthly actual income (before taxes)", Field::tf_mother_monthly_income, Field::tf_father_monthly_income, true},
    {"Pre-existing child support paid", Field::tf_mother_childsupport_payment, Field::tf_father_childsupport_payment,
     false},
    {"Alimony actually paid", Field::tf_mother_alimony_paid, Field::tf_father_alimony_paid, false},
    {"Alimony awarded in this case (+/-)", Field::tf_mother_alimony_awarded, Field::tf_father_alimony_awarded, false},
    {"Work-related child care", Field::tf_mother_wrk_rltd_expense, Field::tf_father_wrk_rltd_expense, true},
    {"Health insurance for the children", Field::tf_mother_health_insurance_payment,
     Field::tf_father_health_insurance_payment, true},
    {"Extraordinary medical expenses", Field::tf_mother_extraordinary_medical_expense,
     Field::tf_father_extraordinary_medical_expense, true},
    {"Additional expenses (school, transport)", Field::tf_mother_additional_expense,
     Field::tf_father_additional_expense, true},
    {"Cash medical support", Field::tf_cash_medical_support, Field::tf_father_cash_medical_support, true},
    // Not part of any line: set off against the paying parent's order under the guidelines.
    {"Dependency benefits (disability, retirement)", Field::dependency_benefits_mther, Field::dependency_benefits_fther,
     false},
};

}  // namespace

std::span<const MoneyFieldRow> moneyFieldRows() { return kMoneyFieldRows; }

// A linear search of the ten rows; the pointer is into the static table, so it stays valid for the
// whole program.
const MoneyFieldRow* moneyFieldRow(Field field) {
  for (const MoneyFieldRow& row : kMoneyFieldRows)
    if (row.mother == field || row.father == field) return &row;
  return nullptr;
}

const std::vector<Field>& moneyFields() {
  // Built on the first call only, as a function-local static: twenty fields for the ten rows,
  // every caller sharing the same vector.
  static const std::vector<Field> fields = [] {
    std::vector<Field> all;
    for (const MoneyFieldRow& row : kMoneyFieldRows) all.insert(all.end(), {row.mother, row.father});
    return all;
  }();
  return fields;
}

bool isMoneyField(Field field) { return moneyFieldRow(field) != nullptr; }

std::optional<std::string> plainMoneyText(std::string_view text) {
  std::string_view t = trimmed(text);
  std::string sign;
  bool dollar = false;
  // The sign may stand before or after the dollar sign: "-$300" and "$-300".
  for (int pass = 0; pass < 2 && !t.empty(); ++pass) {
    if (sign.empty() && (t.front() == '-' || t.front() == '+')) {
      // A "+" is kept only so that a second sign is refused; the result drops it.
      sign = t.front() == '-' ? "-" : "+";
      t.remove_prefix(1);
    } else if (!dollar && t.front() == '$') {
      dollar = true;
      t.remove_prefix(1);
    }
  }
  // Whole dollars: one group of 1-3 digits, then groups of ",ddd"; or plain digits.
  std::string digits;
  std::size_t i = 0;
  bool commas = false;
  while (i < t.size() && isDigit(t[i])) digits += t[i++];
  if (digits.empty()) return std::nullopt;
  while (i < t.size() && t[i] == ',') {
    // Only the first group is checked, since every later group adds exactly three digits.
    // "4500,000" fails here because four digits come before its first comma.
    if (!commas && digits.size() > 3) return std::nullopt;
    // Each comma needs three digits after it, so "4,50" fails. "4,5000" passes this test, but its
    // fourth '0' is left over and fails the end-of-text check below.
    if (i + 3 >= t.size() || !isDigit(t[i + 1]) || !isDigit(t[i + 2]) || !isDigit(t[i + 3])) return std::nullopt;
    digits.append(t.substr(i + 1, 3));
    commas = true;
    i += 4;
  }
  // Cents: a point and one or two digits.
  std::string cents;
  if (i < t.size() && t[i] == '.') {
    cents = ".";
    ++i;
    while (i < t.size() && isDigit(t[i]) && cents.size() < 3) cents += t[i++];
    if (cents.size() == 1) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  // Only what the reading rules would misread needs rewriting.
  if (!dollar && !commas) return std::nullopt;
  // "-$7,400.50" gives "-7400.50". "+$4,500" gives "4500", because only a minus is written out.
  return (sign == "-" ? sign : std::string()) + digits + cents;
}

bool readsOnlyInPart(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty()) return false;
  // Leading white space was trimmed, so the reading covers all or part of t.
  return worksheet::floatValueLength(t) != t.size() || worksheet::isBeyondLargestAmount(t);
}

std::string quotedStart(std::string_view text) {
  constexpr std::size_t kQuotedCharacters = 40;
  return "\u201C" + utf8::shortened(trimmed(text), kQuotedCharacters) + "\u201D";
}

std::string readingNote(std::string_view text) {
  // An amount beyond the largest is described by its whole-dollar reading rather than its float
  // reading.
  if (worksheet::isBeyondLargestAmount(text))
    return quotedStart(text) + " is beyond the largest amount the worksheet computes and is read as " +
           std::to_string(worksheet::wholeDollarsValue(text)) + ".";
  return quotedStart(text) + " is read as " + shortest(worksheet::floatValue(text)) + ".";
}

bool isCountField(Field field) {
  return field == Field::tf_mother_no_overnights || field == Field::tf_father_no_overnights ||
         field == Field::other_children_mther || field == Field::other_children_fther;
}

bool countReadsOnlyInPart(std::string_view text) {
  std::string_view t = trimmed(text);
  if (t.empty()) return false;
  if (t.front() == '+' || t.front() == '-') t.remove_prefix(1);
  // A lone sign counts as reading only in part. "+12" reads fully; "12.0" and "1,2" do not.
  return t.empty() || !std::all_of(t.begin(), t.end(), isDigit);
}

std::string readingNote(Field field, std::string_view text) {
  if (!isCountField(field)) return readingNote(text);
  // A count's note gives the whole number that integerValue reads, grouped by formatLong.
  return quotedStart(text) + " is read as " + worksheet::formatLong(worksheet::integerValue(text)) + ".";
}

std::vector<Field> fieldsReadInPart(const worksheet::CaseRecord& record) {
  std::vector<Field> result;
  for (Field field : moneyFields())
    if (readsOnlyInPart(record[field])) result.push_back(field);
  // These are the same four fields isCountField accepts, listed here so they follow the money
  // fields in form order.
  for (Field field : {Field::tf_mother_no_overnights, Field::tf_father_no_overnights, Field::other_children_mther,
                      Field::other_children_fther})
    if (countReadsOnlyInPart(record[field])) result.push_back(field);
  return result;
}

std::string wholeDollars(float amount) {
  const std::string number = worksheet::groupThousands(worksheet::format0f(amount));
  // format0f rounds to whole dollars and the sign is moved ahead of the "$": -1250 gives "-1,250",
  // then "-$1,250".
  return number[0] == '-' ? "-$" + number.substr(1) : "$" + number;
}

}  // namespace form
