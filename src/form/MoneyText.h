#pragma once
// Amounts as people type them: "$4,500" and "7,400.50" are plain dollar
// amounts to a paralegal, but the reading rules stop at the first comma or
// dollar sign. Such texts are rewritten to plain digits when an edit ends;
// anything else the rules read only in part is left as typed and pointed out.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/CaseRecord.h"

namespace form {

// A pair of the form's money fields, each parent's amount on one row: the
// row's label, the mother's (Parent 1's) field, the father's (Parent 2's), and
// whether the amount is an income or an expense, which a worksheet never has
// below zero (payments and alimony are taken as typed; an award may be negative).
struct MoneyFieldRow {
  const char* label;
  worksheet::Field mother;
  worksheet::Field father;
  bool incomeOrExpense;
};

// The money fields' rows in worksheet order: incomes, payments, alimony,
// expenses, cash medical support.
std::span<const MoneyFieldRow> moneyFieldRows();
// The row of a money field (either parent's), or nothing.
const MoneyFieldRow* moneyFieldRow(worksheet::Field field);
// Every money field, each row's mother's field before its father's.
const std::vector<worksheet::Field>& moneyFields();
bool isMoneyField(worksheet::Field field);

// A well-formed dollar amount (optional sign, optional "$", digits with comma
// thousands separators in groups of three, optional cents) that the reading
// rules would misread, as plain digits: "$4,500" -> "4500", "-$7,400.50" ->
// "-7400.50". Nothing for any other text, plain digits included.
std::optional<std::string> plainMoneyText(std::string_view text);

// True when the reading rules read the text only in part or not at all
// ("12abc", "4.500,00", "abc"), or read an amount beyond the largest the
// worksheet computes ("1e39"); blank texts and whole numbers read fully.
bool readsOnlyInPart(std::string_view text);

// "“4.500,00” is read as 4.5." The text is quoted by its start only (quotedStart()).
std::string readingNote(std::string_view text);

// A text as messages quote it: in curly quotes, trimmed, and cut to its first
// 40 characters and "…" when longer, so that no message carries a huge value.
std::string quotedStart(std::string_view text);

// The fields holding a count the worksheet reads as a whole number: the
// overnights and the other children in each parent's home.
bool isCountField(worksheet::Field field);
// True when a count's text is not a whole number, which the rules read only
// in part ("273.5" and "1e2" read 273 and 1, "1,2" reads 1); blank reads fully.
bool countReadsOnlyInPart(std::string_view text);
// readingNote for the field's kind of text: a count reads as a whole number.
std::string readingNote(worksheet::Field field, std::string_view text);

// The money fields of the record that read only in part, in form order, then
// the counts that do.
std::vector<worksheet::Field> fieldsReadInPart(const worksheet::CaseRecord& record);

// Whole dollars as people read them: "$35,000", "-$1,250" ("%.0f" rounding).
std::string wholeDollars(float amount);

}  // namespace form
