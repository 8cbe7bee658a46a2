// The 2020 worksheets (cases filed on or after 1 October 2020): the values
// the writer gets for Worksheets A, B and C, and the printed pages as a
// reader sees them, each amount on its line and in its parent's column.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "pdf/LayoutRecord.h"
#include "pdf/PDF.h"
#include "pdf/Security.h"
#include "pdf/TemplateKeys.h"
#include "PdfSupport.h"
#include "pdf/Worksheet2020ValueMap.h"

namespace {

namespace g = worksheet::guidelines2020;
using g::Form;
using g::Parent;
using enum g::LineKind;
using pdf::Worksheet2020Values;

// The columns of the result's line of that number, a money line added at the end when there is none.
g::Columns& lineOf(Worksheet2020Values& v, std::string_view number) {
  for (g::Line& line : v.result.lines)
    if (line.number == number) return line.values;
  return v.result.lines.emplace_back(g::Line{std::string(number), Money, {}}).values;
}

void eraseLine(Worksheet2020Values& v, std::string_view number) {
  std::erase_if(v.result.lines, [&](const g::Line& line) { return line.number == number; });
}

Worksheet2020Values withCaption(Form form) {
  Worksheet2020Values v;
  v.result.form = form;
  v.county = "Anne Arundel County, Maryland";
  v.caseNumber = "C-02-FM-25-001234";
  v.plaintiff = "Jane Q. Sample";
  v.defendant = "John R. Sample";
  v.childNames = {"Ann Sample", "Bo Sample", "", "", "", ""};
  v.birthDates = {"01/02/2015", "12/31/2018", "", "", "", ""};
  v.numberOfChildren = 2;
  v.preparer = "Alex Preparer, Esq.";
  v.date = "03/15/2025";
  return v;
}

// Worked by hand with the 2022 schedule: sole custody with the mother, two
// children; incomes 4,000 and 5,000, the father with one other child at home
// (1d: 924 for one child on 5,000 alone, x .75 = 693); child care 400 paid by
// the mother, health insurance 150 by the father.
Worksheet2020Values worksheetA() {
  Worksheet2020Values v = withCaption(Form::A);
  v.result.custodial = Parent::Mother;
  v.result.fatherMultifamily = {1, 924};
  v.result.lines = {
      {"1", Money, {4000, 5000, 9000}}, {"1a", Money, {0, 0, {}}},     {"1b", Money, {0, 0, {}}},
      {"1c", Money, {0, 0, {}}},        {"1d", Money, {0, 693, {}}},   {"2", Money, {4000, 4307, 8307}},
      {"3", Tenths, {482, 518, {}}},    {"4", Money, {{}, {}, 1768}},  {"4a", Money, {400, 0, 400}},
      {"4b", Money, {0, 150, 150}},     {"4c", Money, {0, 0, 0}},      {"4d", Money, {0, 0, 0}},
      {"4e", Money, {0, 0, 0}},         {"5", Money, {{}, {}, 2318}},  {"6", Money, {1117, 1201, {}}},
      {"7", Money, {400, 150, {}}},     {"8", Money, {717, 1051, {}}}, {"9", Money, {{}, 1051, {}}},
  };
  v.comments = "Third-party benefits: none.\r\nThe father's other child lives with him.";
  v.notes = {"Line 1d: the multifamily allowance for the father's other child."};
  return v;
}

// The issue's measured case, one child: incomes 6,000 and 4,000, overnights
// 265 and 100 (the father's adjustment .06), with child care 300 paid by the
// mother and health insurance 100 by the father, which Worksheet C settles:
// shares 180/120 and 60/40, paid beyond them 120 and 60, the father owes 60.
Worksheet2020Values worksheetB() {
  Worksheet2020Values v = withCaption(Form::B);
  v.childNames = {"Ann Sample", "", "", "", "", ""};
  v.birthDates = {"01/02/2015", "", "", "", "", ""};
  v.numberOfChildren = 1;
  v.result.adjustments = {{Parent::Father, 100, 6}};
  v.result.lines = {
      {"1", Money, {6000, 4000, 10000}}, {"2", Money, {6000, 4000, 10000}}, {"3", Tenths, {600, 400, {}}},
      {"4", Money, {{}, {}, 1345}},      {"5", Money, {{}, {}, 2018}},      {"6", Overnights, {265, 100, 365}},
      {"7", Tenths, {726, 274, {}}},     {"8", Money, {1211, 807, {}}},     {"9", Money, {332, 586, {}}},
      {"10", Money, {{}, 35, {}}},       {"11", Money, {{}, 621, {}}},      {"12", Money, {{}, 289, {}}},
      {"13a", Money, {300, 0, 300}},     {"13b", Money, {0, 100, 100}},     {"13c", Money, {0, 0, 0}},
      {"13d", Money, {0, 0, 0}},         {"13e", Money, {0, 0, 0}},         {"14", Money, {{}, 60, {}}},
      {"15", Money, {{}, 289, {}}},      {"16", Money, {{}, 349, {}}},      {"C.a", Money, {180, 120, {}}},
      {"C.b", Money, {120, 0, {}}},      {"C.c", Money, {60, 40, {}}},      {"C.d", Money, {0, 60, {}}},
      {"C.e", Money, {0, 0, {}}},        {"C.f", Money, {0, 0, {}}},        {"C.g", Money, {0, 0, {}}},
      {"C.h", Money, {0, 0, {}}},        {"C.i", Money, {0, 0, {}}},        {"C.j", Money, {0, 0, {}}},
      {"C.k", Money, {120, 60, {}}},     {"C.l", Money, {{}, 60, {}}},
  };
  return v;
}

std::map<std::string, std::string> valuesOf(const Worksheet2020Values& v) {
  std::map<std::string, std::string> values;
  pdf::addWorksheet2020Values(v, [&](std::string_view key, std::string_view value) {
    EXPECT_FALSE(values.contains(std::string(key))) << "given twice: " << key;
    values[std::string(key)] = value;
  });
  return values;
}

std::string written(const Worksheet2020Values& v, const std::string& name) {
  const std::string path = testsupport::tempPath(name);
  EXPECT_TRUE(pdf::writeWorksheet2020Pdf(v, path));
  return path;
}

}  // namespace

// ---- The values -------------------------------------------------------------

struct FormatCase {
  Form form;
  g::Line line;
  const char* key;
  const char* expected;
};

// Money whole with a minus sign, percentages from tenths, overnights as counted.
TEST(Worksheet2020Values, LinesPrintAsTheFormWritesThem) {
  const FormatCase cases[] = {
      {Form::A, {"1", Money, {4000, {}, {}}}, "ws_1_m", "4000"},
      {Form::A, {"1c", Money, {{}, -250, {}}}, "ws_1c_f", "-250"},
      {Form::A, {"9", Money, {{}, -120, {}}}, "ws_9_f", "-120"},
      {Form::A, {"3", Tenths, {482, {}, {}}}, "ws_3_m", "48.2%"},
      {Form::A, {"3", Tenths, {{}, 1000, {}}}, "ws_3_f", "100.0%"},
      {Form::A, {"3", Tenths, {0, {}, {}}}, "ws_3_m", "0.0%"},
      {Form::A, {"7", Money, {400, {}, {}}}, "ws_7_m", "400"},  // direct payments on A, not a percentage
      {Form::B, {"7", Tenths, {726, {}, {}}}, "ws_7_m", "72.6%"},
      {Form::B, {"3", Tenths, {{}, {}, 1000}}, "ws_3_c", "100.0%"},
      {Form::B, {"6", Overnights, {265, {}, 365}}, "ws_6_c", "365"},
      {Form::B, {"13e", Money, {{}, {}, 0}}, "ws_13e_c", "0"},
      {Form::B, {"C.l", Money, {{}, 60, {}}}, "ws_C.l_f", "60"},
  };
  for (const FormatCase& c : cases) {
    Worksheet2020Values v;
    v.result.form = c.form;
    v.result.lines = {c.line};
    const auto values = valuesOf(v);
    ASSERT_TRUE(values.contains(c.key)) << c.line.number;
    EXPECT_EQ(values.at(c.key), c.expected) << c.line.number;
  }
}

// A column the line does not have is not given at all, and a line of an
// unknown name is left out rather than handed to the writer.
TEST(Worksheet2020Values, OnlyTheColumnsAndLinesGiven) {
  Worksheet2020Values v;
  v.result.form = Form::B;
  v.result.lines = {
      {"16", Money, {{}, 349, {}}}, {"17", Money, {1, 2, 3}}, {"C.m", Money, {1, 2, 3}}, {"4 ", Money, {1, 2, 3}}};
  const auto values = valuesOf(v);
  EXPECT_EQ(values.at("ws_16_f"), "349");
  std::set<std::string> lineKeys;
  for (const auto& [key, value] : values) {
    if (key.starts_with("ws_")) lineKeys.insert(key);
  }
  EXPECT_EQ(lineKeys, std::set<std::string>{"ws_16_f"});
}

TEST(Worksheet2020Values, ModeByFormAndParents) {
  struct Case {
    Form form;
    bool sameSex;
    PDF::Mode mode;
  };
  const Case cases[] = {{Form::A, false, PDF::WorksheetA2020},
                        {Form::A, true, PDF::WorksheetA2020SameSex},
                        {Form::B, false, PDF::WorksheetB2020},
                        {Form::B, true, PDF::WorksheetB2020SameSex}};
  for (const Case& c : cases) {
    Worksheet2020Values v;
    v.result.form = c.form;
    v.sameSexParents = c.sameSex;
    EXPECT_EQ(pdf::pdfModeFor2020(v), c.mode) << (c.form == Form::B) << c.sameSex;
  }
}

// Worksheet C's page comes with Worksheet B only, when an expense was entered
// in any column of lines 13a to 13e.
TEST(Worksheet2020Values, WorksheetCOnlyWithExpensesOnB) {
  struct Case {
    Form form;
    const char* line;
    g::Columns value;
    bool withC;
  };
  const Case cases[] = {
      {Form::B, "13a", {300, 0, 300}, true}, {Form::B, "13e", {{}, {}, 45}, true},
      {Form::B, "13d", {0, 12, {}}, true},   {Form::B, "13c", {0, 0, 0}, false},
      {Form::B, "12", {0, 289, {}}, false},  {Form::B, "C.a", {180, 120, {}}, false},
      {Form::A, "4a", {400, 0, 400}, false}, {Form::A, "13a", {300, 0, 300}, false},
  };
  for (const Case& c : cases) {
    Worksheet2020Values v;
    v.result.form = c.form;
    lineOf(v, c.line) = c.value;
    EXPECT_EQ(pdf::includesWorksheetC(v), c.withC) << c.line;
    EXPECT_EQ(pdf::makeWorksheet2020Pdf(v, "")->withWorksheetC(), c.withC) << c.line;
  }
}

// The comments block: the case's own lines (any line ending), then each note
// on a line of its own.
TEST(Worksheet2020Values, CommentsThenTheProgramsNotes) {
  struct Case {
    const char* comments;
    std::vector<std::string> notes;
    const char* expected;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"One\r\nTwo\rThree\n", {}, "One\nTwo\nThree"},
      {"", {"Limited to the Worksheet A amount."}, "Limited to the Worksheet A amount."},
      {"Benefits: $300 SSDI.\n\n", {"Note one.", "", "Note two."}, "Benefits: $300 SSDI.\nNote one.\nNote two."},
  };
  for (const Case& c : cases) {
    Worksheet2020Values v;
    v.comments = c.comments;
    v.notes = c.notes;
    EXPECT_EQ(valuesOf(v).at("comments"), c.expected) << c.comments;
  }
}

// The texts around the lines: who has custody on A, the factor on B's line
// 10, the other children of line 1d, and the note under the order.
TEST(Worksheet2020Values, TextsAroundTheLines) {
  Worksheet2020Values a;
  a.result.custodial = Parent::Father;
  a.result.motherMultifamily.otherChildren = 2;
  a.result.fatherMultifamily.otherChildren = 1;
  lineOf(a, "9") = {-85, {}, {}};
  auto values = valuesOf(a);
  EXPECT_EQ(values.at("custody_line"), "The children live primarily with the Father.");
  EXPECT_EQ(values.at("other_children_m"), "2 children");
  EXPECT_EQ(values.at("other_children_f"), "1 child");
  EXPECT_NE(values.at("order_note").find("custodial parent reimburses"), std::string::npos);

  // A shared type on Worksheet A: why is the comments' note, said once there.
  a.result.redirected = true;
  a.result.custodial = Parent::Mother;
  EXPECT_EQ(valuesOf(a).at("custody_line"), "The children live primarily with the Mother.");
  a.result.custodial = Parent::Father;
  a.sameSexParents = true;
  lineOf(a, "9") = {85, {}, {}};
  values = valuesOf(a);
  EXPECT_EQ(values.at("custody_line"), "The children live primarily with Parent 2.");
  EXPECT_EQ(values.at("order_note"), "");

  Worksheet2020Values b;
  b.result.form = Form::B;
  b.result.adjustments = {{Parent::Mother, 93, 10}};
  b.result.capped = true;
  values = valuesOf(b);
  EXPECT_EQ(values.at("factor_m"), "factor .10");
  EXPECT_EQ(values.at("factor_f"), "");
  EXPECT_EQ(values.at("custody_line"), "");
  EXPECT_EQ(values.at("order_note"), "Limited to the amount that parent would owe on Worksheet A.");
  b.result.adjustments = {{Parent::Father, 107, 2}};
  values = valuesOf(b);
  EXPECT_EQ(values.at("factor_m"), "");
  EXPECT_EQ(values.at("factor_f"), "factor .02");
}

TEST(Worksheet2020Values, CaseTextsFromTheRecord) {
  using worksheet::Field;
  worksheet::CaseRecord r;
  r.selectedIndexCustodyType = worksheet::kCustodySoleParent2;
  r.county = "St.Mary 's County, Maryland";
  r.circuitCourt = false;
  r[Field::tf_case_number] = "D-04-CV-25-000777";
  r[Field::tf_plaintiff_name] = "Łukasz Nguyễn-Wiśniewski";
  r[Field::tf_defendant_name] = "Robin Roe";
  r[Field::tf_plaintiff_address] = "1 Main St.";
  r[Field::tf_plaintiff_city_state_zip] = "Leonardtown, MD 20650";
  r[Field::tf_defendant_telephone] = "301-555-0123";
  r[Field::tf_defendant_email] = "robin@example.org";
  r[Field::txtFldChild1] = "Kim Roe";
  r[Field::tf_bdate1] = "05/06/2017";
  r[Field::txtFldChild3] = "Lee Roe";
  r[Field::tf_preparer] = "P. Reparer";
  r[Field::tf_date] = "04/01/2025";
  const Worksheet2020Values v = pdf::caseTexts2020(r);
  EXPECT_TRUE(v.sameSexParents);
  EXPECT_EQ(v.courtType, PDF::DistrictCourt);
  EXPECT_EQ(v.numberOfChildren, 2);
  EXPECT_EQ(v.childNames[2], "Lee Roe");
  EXPECT_EQ(v.birthDates[0], "05/06/2017");
  const auto values = valuesOf(v);
  EXPECT_EQ(values.at("court"), "St.Mary 's County, Maryland");  // the writer reads it as the court line
  EXPECT_EQ(values.at("plaintiff"), "Łukasz Nguyễn-Wiśniewski");
  EXPECT_EQ(values.at("casenum"), "D-04-CV-25-000777");
  EXPECT_EQ(values.at("plaintiff_address"), "1 Main St.");
  EXPECT_EQ(values.at("plaintiff_city_state_zip"), "Leonardtown, MD 20650");
  EXPECT_EQ(values.at("plaintiff_telephone"), "");
  EXPECT_EQ(values.at("defendant_telephone"), "301-555-0123");
  EXPECT_EQ(values.at("defendant_email"), "robin@example.org");
  EXPECT_EQ(values.at("children_count"), "2");
  EXPECT_EQ(values.at("preparer"), "P. Reparer");
  EXPECT_EQ(values.at("date"), "04/01/2025");

  const auto writer = pdf::makeWorksheet2020Pdf(v, "");
  EXPECT_EQ(writer->getValue(L"court"), L"District Court of Maryland for St. Mary's County");
  EXPECT_EQ(writer->getValue(L"parent1_m"), L"Parent 1");
  EXPECT_EQ(writer->getValue(L"defendant_d"), L"Defendant (Parent 2)");
}

// ---- The layouts ------------------------------------------------------------

namespace {

std::set<std::string> valueKeysOf(const std::vector<std::wstring_view>& list) {
  std::set<std::string> keys;
  for (std::wstring_view stored : list) {
    const auto fields = pdf::readLayoutFields(Security::decrypt(stored, pdf::kTemplateKey1, pdf::kTemplateKey2));
    if (fields.size() >= 11 && fields[9] == L"d") keys.insert(testsupport::utf8(fields[10]));
  }
  return keys;
}

std::set<std::string> lineKeys(std::initializer_list<const char*> lines) {
  std::set<std::string> keys;
  for (const char* line : lines) {
    for (const char* column : {"_m", "_f", "_c"}) keys.insert(std::string("ws_") + line + column);
  }
  return keys;
}

}  // namespace

// Every stored record deciphers to a good record, and each worksheet has a
// place for every line and column of its form and for nothing else.
TEST(Worksheet2020Layouts, EachFormPrintsItsLines) {
  PDF pdf(PDF::WorksheetB2020, PDF::CircuitCourt, testsupport::tempPath("keys2020.pdf"));
  for (const auto* list : {&pdf.worksheetATemplate(), &pdf.worksheetBTemplate(), &pdf.worksheetCTemplate(),
                           &pdf.worksheetALimitTemplate()}) {
    ASSERT_FALSE(list->empty());
    for (std::wstring_view stored : *list) {
      const std::wstring record = Security::decrypt(stored, pdf::kTemplateKey1, pdf::kTemplateKey2);
      ASSERT_FALSE(record.empty());
      EXPECT_FALSE(pdf::checkLayoutRecord(record).has_value()) << testsupport::utf8(record);
    }
  }
  const std::set<std::string> caption = {"court",       "casenum",     "plaintiff", "defendant",
                                         "plaintiff_m", "defendant_d", "parent1_m", "parent2_d"};
  std::set<std::string> page = caption;
  // A and B name the parties "Plaintiff" and "Defendant" as the form does: the
  // case does not say which party is which parent.
  page.erase("plaintiff_m");
  page.erase("defendant_d");
  for (int i = 1; i <= 6; ++i) page.insert({"childn" + std::to_string(i), "bday" + std::to_string(i)});
  for (const char* party : {"plaintiff", "defendant"}) {
    for (const char* detail : {"_address", "_city_state_zip", "_telephone", "_email"})
      page.insert(std::string(party) + detail);
  }
  page.insert({"page_number", "line1d_schedule_m", "line1d_schedule_f"});
  page.insert({"children_count", "other_children_m", "other_children_f", "order_note", "preparer", "date", "comments",
               "rules_line", "line1d_title"});

  std::set<std::string> a = page;
  a.insert({"custody_line", "footer_a"});
  a.merge(lineKeys({"1", "1a", "1b", "1c", "1d", "2", "3", "4", "4a", "4b", "4c", "4d", "4e", "5", "6", "7", "8"}));
  a.insert({"ws_9_m", "ws_9_f"});
  EXPECT_EQ(valueKeysOf(pdf.worksheetATemplate()), a);

  std::set<std::string> b = page;
  b.insert({"factor_m", "factor_f", "footer_b"});
  b.merge(lineKeys({"1", "1a", "1b", "1c", "1d",  "2",   "3",   "4",   "5",   "6",  "7", "8",
                    "9", "10", "11", "12", "13a", "13b", "13c", "13d", "13e", "14", "15"}));
  b.insert({"ws_16_m", "ws_16_f"});
  // Line 6's total is the form's printed 365; line 7 has no total.
  b.erase("ws_6_c");
  b.erase("ws_7_c");
  EXPECT_EQ(valueKeysOf(pdf.worksheetBTemplate()), b);

  std::set<std::string> c = caption;
  c.insert({"rules_line", "footer_c", "page_number"});
  for (const char* line : {"C.a", "C.b", "C.c", "C.d", "C.e", "C.f", "C.g", "C.h", "C.i", "C.j", "C.k", "C.l"}) {
    c.insert({std::string("ws_") + line + "_m", std::string("ws_") + line + "_f"});
  }
  EXPECT_EQ(valueKeysOf(pdf.worksheetCTemplate()), c);

  // The Worksheet A that limits line 16: Worksheet B's lines 1 to 4, then its own.
  std::set<std::string> limit = caption;
  limit.erase("plaintiff_m");
  limit.erase("defendant_d");
  for (const char* party : {"plaintiff", "defendant"}) {
    for (const char* detail : {"_address", "_city_state_zip", "_telephone", "_email"})
      limit.insert(std::string(party) + detail);
  }
  limit.insert({"rules_line", "footer_limit", "page_number", "comparison_custody", "comparison_note", "line1d_title",
                "other_children_m", "other_children_f", "line1d_schedule_m", "line1d_schedule_f"});
  limit.merge(lineKeys({"1", "1a", "1b", "1c", "1d", "2", "3", "4"}));
  for (const char* line : {"4a", "4b", "4c", "4d", "4e", "5", "6", "7", "8"}) {
    for (const char* column : {"_m", "_f", "_c"}) limit.insert(std::string("cmp_") + line + column);
  }
  limit.insert({"cmp_9_m", "cmp_9_f"});
  EXPECT_EQ(valueKeysOf(pdf.worksheetALimitTemplate()), limit);
}

// ---- The pages --------------------------------------------------------------

namespace {

// What a reader finds on the row of one line, by column: the line's number
// at the left edge, then every word on its baseline, by the column it is in
// (the frequency letters of both parents together, "M M").
struct Row {
  std::string line, label, frequency, mother, father, combined;
};

// The column edges of the tables: A and B have a frequency column beside each
// parent and a combined column; C has one frequency column and no combined.
struct Columns {
  double frequency, mother, fatherFrequency, father, combined;
};
constexpr Columns kThreeColumns{300, 324, 400, 424, 500};
constexpr Columns kTwoColumns{400, 426, 499, 499, 572};

Row rowOf(const testsupport::PdfContent& content, int page, const std::string& line, const Columns& columns) {
  Row row;
  const testsupport::Word* number = nullptr;
  for (const testsupport::Word& word : content.words[static_cast<std::size_t>(page)]) {
    if (word.text == line && word.left < 50) number = &word;
  }
  if (!number) return row;
  row.line = line;
  std::vector<testsupport::Word> words;
  for (const testsupport::Word& word : content.words[static_cast<std::size_t>(page)]) {
    if (&word != number && std::abs(word.bottom - number->bottom) < 2.5) words.push_back(word);
  }
  std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
  for (const testsupport::Word& word : words) {
    const double middle = (word.left + word.right) / 2;
    std::string& cell = middle < columns.frequency         ? row.label
                        : middle < columns.mother          ? row.frequency
                        : middle < columns.fatherFrequency ? row.mother
                        : middle < columns.father          ? row.frequency
                        : middle < columns.combined        ? row.father
                                                           : row.combined;
    if (!cell.empty()) cell += " ";
    cell += word.text;
  }
  return row;
}

void expectRows(const testsupport::PdfContent& content, int page, const Columns& columns,
                std::initializer_list<Row> rows) {
  for (const Row& expected : rows) {
    const Row row = rowOf(content, page, expected.line, columns);
    EXPECT_EQ(row.line, expected.line) << "no line " << expected.line << " on page " << page + 1;
    EXPECT_TRUE(row.label.starts_with(expected.label)) << expected.line << ": " << row.label;
    EXPECT_EQ(row.frequency, expected.frequency) << expected.line;
    EXPECT_EQ(row.mother, expected.mother) << expected.line;
    EXPECT_EQ(row.father, expected.father) << expected.line;
    EXPECT_EQ(row.combined, expected.combined) << expected.line;
  }
}

testsupport::PdfContent checkedPdf(const std::string& path) {
  testsupport::runCommand("qpdf --check '" + path + "' >/dev/null");
  return testsupport::readPdf(testsupport::readFile(path));
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

// Worksheet A on one page: each line's label, frequency and amounts on its
// row and in its parent's column, the form's title, rule and notice.
TEST(Worksheet2020Pdf, WorksheetAOnePageEachAmountInItsPlace) {
  const std::string path = written(worksheetA(), "worksheet-a.pdf");
  const auto content = checkedPdf(path);
  ASSERT_TRUE(content.valid);
  EXPECT_EQ(content.pages, 1);
  expectRows(content, 0, kThreeColumns,
             {
                 {"1", "Monthly actual income", "M M", "4000", "5000", "9000"},
                 {"1a", "Minus preexisting child support actually paid", "M M", "- 0", "- 0", ""},
                 {"1c", "Plus or minus alimony awarded in this case", "M M", "+/- 0", "+/- 0", ""},
                 {"1d", "Multifamily adjustment", "", "", "1 child", ""},
                 {"2", "Monthly adjusted actual income", "", "4000", "4307", "8307"},
                 {"3", "Percentage share of income", "", "48.2%", "51.8%", ""},
                 {"4", "Basic child support obligation", "", "", "", "1768"},
                 {"4a", "Work-related child care expenses (Family Law § 12-204(g))", "M M", "400", "0", "+ 400"},
                 {"4b", "Health insurance expenses (Family Law § 12-204(h)(1))", "M M", "0", "150", "+ 150"},
                 {"4e", "Additional expenses (Family Law § 12-204(i))", "M M", "0", "0", "+ 0"},
                 {"5", "Total child support obligation", "", "", "", "2318"},
                 {"6", "Each parent's child support obligation", "", "1117", "1201", ""},
                 {"7", "Total direct pay by each parent", "", "400", "150", ""},
                 {"8", "Recommended child support amount", "", "717", "1051", ""},
                 {"9", "RECOMMENDED CHILD SUPPORT ORDER", "", "", "1051", ""},
             });
  const std::string text = testsupport::pdfTextLayout(path);
  for (const char* part :
       {"WORKSHEET A: CHILD SUPPORT OBLIGATION", "Primary physical custody (Md. Rule 9-206(c))",
        "Current guidelines, for cases filed on or after October 1, 2025", "restricted information",
        "(Md. Rule 20-201.1)", "In the Circuit Court for Anne Arundel County, Maryland", "C-02-FM-25-001234",
        "Jane Q. Sample", "John R. Sample", "Ann Sample", "12/31/2018",
        "Number of minor children in this case:", "The children live primarily with the Mother.", "Alex Preparer, Esq.",
        "03/15/2025", "Third-party benefits: none.", "Line 1d: the multifamily allowance"}) {
    EXPECT_TRUE(contains(text, part)) << part;
  }
  EXPECT_TRUE(contains(testsupport::lineWith(text, "Plaintiff"), "Defendant")) << "the parties side by side";
}

// Worksheet B on its page, then Worksheet C on the next one.
TEST(Worksheet2020Pdf, WorksheetBThenWorksheetC) {
  const std::string path = written(worksheetB(), "worksheet-bc.pdf");
  const auto content = checkedPdf(path);
  ASSERT_TRUE(content.valid);
  ASSERT_EQ(content.pages, 2);
  expectRows(content, 0, kThreeColumns,
             {
                 {"1", "Monthly actual income", "M M", "6000", "4000", "10000"},
                 {"1b", "Minus alimony actually paid", "M M", "-", "-", ""},
                 {"3", "Percentage share of income", "", "60.0%", "40.0%", ""},
                 {"5", "Adjusted basic child support obligation", "", "", "", "2018"},
                 {"6", "Overnights with each parent", "", "265", "100", "365"},
                 {"7", "Percentage with each parent", "", "A 72.6%", "B 27.4%", ""},
                 {"8", "Each parent's share of adjusted basic obligation", "", "A 1211", "B 807", ""},
                 {"9", "Theoretical basic child support obligation", "", "332", "586", ""},
                 {"10", "Shared physical custody adjustment", "", "", "factor .06 35", ""},
                 {"11", "Adjusted theoretical basic child support obligation", "", "", "621", ""},
                 {"12", "Net basic child support obligation", "", "", "289", ""},
                 {"13", "Expenses:", "", "", "", ""},
                 {"13a", "Work-related child care expenses", "M M", "300", "0", "+ 300"},
                 {"13b", "Health insurance expenses", "M M", "0", "100", "+ 100"},
                 {"14", "Net adjustment from Worksheet C", "", "", "60", ""},
                 {"15", "Net basic child support obligation", "", "", "289", ""},
                 {"16", "RECOMMENDED CHILD SUPPORT ORDER", "", "", "349", ""},
             });
  expectRows(content, 1, kTwoColumns,
             {
                 {"a", "Work-related child care: each parent's share", "M", "180", "120", ""},
                 {"b", "Child care paid beyond that share", "M", "120", "0", ""},
                 {"d", "Health insurance paid beyond that share", "M", "0", "60", ""},
                 {"k", "Total paid beyond the shares", "M", "120", "60", ""},
                 {"l", "NET ADJUSTMENT FOR EXPENSES", "M", "", "60", ""},
             });
  const std::string text = testsupport::pdfTextLayout(path);
  for (const char* part : {"WORKSHEET B: CHILD SUPPORT OBLIGATION", "Shared physical custody (Md. Rule 9-206(d))",
                           "WORKSHEET C: ADJUSTMENT FOR EXPENSES", "Worksheet B, line 14"}) {
    EXPECT_TRUE(contains(text, part)) << part;
  }
  EXPECT_NE(content.find(1, "C-02-FM-25-001234"), nullptr) << "Worksheet C carries the case number";
}

// Under the rules for cases filed July 2022 to September 2025 line 1d stays
// empty and says why; the title line and every footer name those rules.
TEST(Worksheet2020Pdf, RulesOfJuly2022LeaveLine1dEmptyAndNameThemselves) {
  Worksheet2020Values v = worksheetB();
  v.rules = worksheet::Rules::Guidelines2022;
  eraseLine(v, "1d");
  v.result.fatherMultifamily.otherChildren = 1;
  const std::string path = written(v, "worksheet-2022.pdf");
  const auto content = checkedPdf(path);
  ASSERT_TRUE(content.valid);
  ASSERT_EQ(content.pages, 2);
  expectRows(content, 0, kThreeColumns,
             {{"1d", "Multifamily adjustment: only for cases filed on or after Oct 1, 2025", "", "", "", ""}});
  const std::string text = testsupport::pdfTextLayout(path);
  EXPECT_TRUE(contains(text, "Guidelines for cases filed July 1, 2022 to September 30, 2025")) << text;
  EXPECT_FALSE(contains(text, "1 child")) << "the other children are not counted";
  for (int page = 0; page < 2; ++page) {
    const std::string& pageText = content.texts[static_cast<std::size_t>(page)];
    EXPECT_NE(pageText.find("Cases filed Jul 1, 2022 \u2013 Sep 30, 2025"), std::string::npos) << pageText;
  }
}

// Without expenses there is no Worksheet C: Worksheet B alone.
TEST(Worksheet2020Pdf, WorksheetBWithoutExpensesHasNoWorksheetC) {
  Worksheet2020Values v = worksheetB();
  std::erase_if(v.result.lines,
                [](const g::Line& line) { return line.number.starts_with("13") || line.number[0] == 'C'; });
  lineOf(v, "14") = {};
  lineOf(v, "16") = {{}, 289, {}};
  const auto content = checkedPdf(written(v, "worksheet-b.pdf"));
  ASSERT_TRUE(content.valid);
  EXPECT_EQ(content.pages, 1);
  EXPECT_EQ(rowOf(content, 0, "16", kThreeColumns).father, "289");
}

// Long comments run on to a page of their own; Worksheet C still follows them,
// and the signature block stays on the worksheet's page.
TEST(Worksheet2020Pdf, LongCommentsRunOnBeforeWorksheetC) {
  Worksheet2020Values v = worksheetB();
  for (int i = 1; i <= 12; ++i) v.comments += "Comment line " + std::to_string(i) + "\n";
  v.notes = {"Limited to the Worksheet A amount.", "Father: 100 overnights, adjusted 6 %."};
  const auto content = checkedPdf(written(v, "worksheet-bc-long.pdf"));
  ASSERT_TRUE(content.valid);
  ASSERT_EQ(content.pages, 3);
  EXPECT_NE(content.find(0, "Preparer,"), nullptr);
  EXPECT_NE(content.find(1, "Limited"), nullptr) << "the notes follow the comments";
  EXPECT_NE(content.find(2, "ADJUSTMENT"), nullptr) << "Worksheet C comes last";
  for (int page = 0; page < 2; ++page) {
    for (const testsupport::Word& word : content.words[static_cast<std::size_t>(page)]) {
      if (word.text.starts_with("Comment") || word.text == "Limited") {
        EXPECT_LT(word.bottom, 738) << "a comment line over the signature block: " << word.text;
      }
    }
  }
}

// A hard case to print: same-sex parents on Worksheet A after a shared type
// with too few overnights, long names in other scripts, six children, a
// written-out date and a negative order. Every typed value stays in its box.
TEST(Worksheet2020Pdf, LongNamesStayInTheirBoxes) {
  Worksheet2020Values v = worksheetA();
  v.sameSexParents = true;
  v.result.redirected = true;
  v.notes.push_back(
      "Fewer than 92 overnights with Parent 2: computed on Worksheet A with Parent 1 as custodial parent.");
  v.courtType = PDF::DistrictCourt;
  v.result.custodial = Parent::Mother;
  v.plaintiff =
      "Łukasz Nguyễn-Wiśniewski-Papadopoulou, also known as Łukasz Wiśniewski, "
      "individually and as next friend of the minor children";
  v.defendant = "Αλέξανδρος Παπαδόπουλος-Иванов Montgomery-Featherstonehaugh III";
  v.caseNumber = "C-02-FM-25-001234-A-VERY-LONG-CASE-NUMBER-SUFFIX";
  v.childNames = {"Anna-Maria Josefina Nguyễn-Wiśniewski-Papadopoulou",
                  "Bo",
                  "Christopher Alexander Montgomery-Featherstonehaugh",
                  "Dee",
                  "Émilie Zoë Ødegård",
                  "Fay"};
  v.birthDates = {"September 23, 2015", "01/02/2016", "12/31/2017", "02/02/2019", "03/03/2020", "04/04/2021"};
  v.numberOfChildren = 6;
  lineOf(v, "9") = {{}, -120, {}};
  lineOf(v, "8") = {717, -120, {}};
  const std::string path = written(v, "worksheet-a-hard.pdf");
  const auto content = checkedPdf(path);
  ASSERT_TRUE(content.valid);
  EXPECT_EQ(content.pages, 1);
  EXPECT_EQ(rowOf(content, 0, "9", kThreeColumns).father, "-120");
  const std::string text = testsupport::pdfTextLayout(path);
  EXPECT_TRUE(contains(text, "District Court of Maryland for Anne Arundel County"));
  EXPECT_TRUE(contains(text, "Parent 1"));
  // The switch to Worksheet A is said once, in the comments.
  EXPECT_TRUE(contains(text, "Fewer than 92 overnights with Parent 2"));
  EXPECT_EQ(text.find("92 overnights"), text.rfind("92 overnights")) << text;
  EXPECT_TRUE(contains(text, "the custodial parent reimburses"));
  // Each party stays in its half of the caption, below the court line.
  for (const testsupport::Word& word : content.words[0]) {
    if (word.top > 56 && word.bottom < 154 && word.text != "v.") {
      EXPECT_LT(word.right, word.left < 306 ? 300 : 572) << word.text;
    }
    // The first column's dates (x 236, 66 wide) and the names beside them.
    if (word.top > 232 && word.bottom < 276 && word.left >= 230 && word.left < 306) {
      EXPECT_LT(word.right, 303) << word.text;
    }
    if (word.top > 232 && word.bottom < 276 && word.left < 230) {
      EXPECT_LT(word.right, 225) << word.text;
    }
  }
}

// Each party's street address, city/state/ZIP, telephone and e-mail in that
// party's half of the caption (plaintiff left, defendant right, as on the
// form), each in its own row, 16 points high from y 90; a value too long for
// its row goes over a second line without leaving it.
TEST(Worksheet2020Pdf, CaptionCarriesEachPartysDetails) {
  struct Case {
    bool plaintiff;
    int row;  // address, city/state/ZIP, telephone, e-mail
    std::string value;
    const char* first;  // how the value's first and last words start and end
    const char* last;
    bool twoLines;
  };
  const Case cases[] = {
      {true, 0, "1200 Example Street, Apt 4B", "1200", "4B", false},
      {true, 1, "Annapolis, MD 21401", "Annapolis,", "21401", false},
      {true, 2, "410-555-0100", "410-555-0100", "410-555-0100", false},
      {true, 3, "jane.sample@example.com", "jane.sample@", "example.com", false},
      {false, 0,
       "Unit 17, Building C, Harborview Towers Condominium, 4501 Wellington Boulevard Northeast, Rear Entrance", "Unit",
       "Entrance", true},
      {false, 1, "Hagerstown, MD 21740", "Hagerstown,", "21740", false},
      {false, 2, "(301) 555-0199 ext. 42", "(301)", "42", false},
      {false, 3, "john.robert.sample.for.service.of.process@a-very-long-law-office-name-example.com", "john.", ".com",
       true},
  };
  for (const char form : {'A', 'B'}) {
    Worksheet2020Values v = form == 'A' ? worksheetA() : worksheetB();
    for (const Case& c : cases) {
      auto& details = c.plaintiff ? v.plaintiffDetails : v.defendantDetails;
      std::string* fields[] = {&details.address, &details.cityStateZip, &details.telephone, &details.email};
      *fields[c.row] = c.value;
    }
    const auto content = checkedPdf(written(v, std::string("worksheet-caption-") + form + ".pdf"));
    ASSERT_TRUE(content.valid);
    EXPECT_EQ(content.pages, form == 'A' ? 1 : 2) << form << ": Worksheet C after B";
    for (const Case& c : cases) {
      const double left = c.plaintiff ? 40 : 312;
      const double top = 90 + 16 * c.row;
      const testsupport::Word* first = nullptr;
      const testsupport::Word* last = nullptr;
      for (const testsupport::Word& word : content.words[0]) {
        if (word.top < top - 1 || word.bottom > top + 17 || word.left < left || word.right > left + 260) continue;
        if (!first && word.text.starts_with(c.first)) first = &word;
        if (word.text.ends_with(c.last)) last = &word;
      }
      ASSERT_NE(first, nullptr) << form << " " << c.value;
      ASSERT_NE(last, nullptr) << form << " " << c.value;
      EXPECT_EQ(last->top > first->bottom - 1, c.twoLines) << form << " " << c.value;
    }
  }
}

namespace {

// The Worksheet B of the fixture whose line 16 the Worksheet A amount limits:
// with the mother custodial on Worksheet A the father would owe 300, less
// than the 349 of line 16.
Worksheet2020Values cappedWorksheetB() {
  Worksheet2020Values v = worksheetB();
  v.result.capped = true;
  v.result.uncappedAmount = 349;
  lineOf(v, "16") = {{}, 300, {}};
  v.result.worksheetACustodial = Parent::Mother;
  v.result.worksheetALines = {
      {"4a", Money, {300, 0, 300}},  {"4b", Money, {0, 100, 100}}, {"4c", Money, {0, 0, 0}},
      {"4d", Money, {0, 0, 0}},      {"4e", Money, {0, 0, 0}},     {"5", Money, {{}, {}, 1745}},
      {"6", Money, {1047, 698, {}}}, {"7", Money, {300, 100, {}}}, {"8", Money, {747, 598, {}}},
      {"9", Money, {{}, 300, {}}},
  };
  v.notes = {"Limited to the Worksheet A amount: with the mother as custodial parent, the father would owe $300."};
  return v;
}

std::string pageText(const testsupport::PdfContent& content, int page) {
  return content.texts[static_cast<std::size_t>(page)];
}

}  // namespace

// Every page ends with "Page n of N" at the right and a footer naming the
// worksheet, its rules and the court's form whose lines it has; a page that
// long comments add carries the footer of the page they began on.
TEST(Worksheet2020Pdf, EveryPageIsNumberedAndNamesItsForm) {
  Worksheet2020Values longComments = worksheetB();
  for (int i = 1; i <= 12; ++i) longComments.comments += "Comment line " + std::to_string(i) + "\n";
  Worksheet2020Values withoutC = worksheetB();
  std::erase_if(withoutC.result.lines, [](const g::Line& line) { return line.number.starts_with("13"); });
  const struct {
    const char* name;
    Worksheet2020Values values;
    std::vector<const char*> footers;  // per page
  } cases[] = {
      {"A", worksheetA(), {"Worksheet A, primary physical custody (Md. Rule 9-206(c))"}},
      {"B alone", withoutC, {"Worksheet B, shared physical custody (Md. Rule 9-206(d))"}},
      {"B and C", worksheetB(), {"Worksheet B, shared", "Worksheet C, expenses for Worksheet B, line 14"}},
      {"B, its comments, C", longComments, {"Worksheet B, shared", "Worksheet B, shared", "Worksheet C, expenses"}},
      {"B, C and the limit",
       cappedWorksheetB(),
       {"Worksheet B, shared", "Worksheet C, expenses", "Worksheet A, the limit of Worksheet B, line 16"}},
  };
  for (const auto& c : cases) {
    const auto content = checkedPdf(written(c.values, std::string("worksheet-pages-") + c.name + ".pdf"));
    ASSERT_TRUE(content.valid) << c.name;
    const int pages = static_cast<int>(c.footers.size());
    ASSERT_EQ(content.pages, pages) << c.name;
    for (int page = 0; page < pages; ++page) {
      const std::string text = pageText(content, page);
      const std::string number = "Page " + std::to_string(page + 1) + " of " + std::to_string(pages);
      EXPECT_TRUE(contains(text, number)) << c.name << " " << number;
      EXPECT_TRUE(contains(text, c.footers[static_cast<std::size_t>(page)])) << c.name << " " << page + 1;
      const bool formA = contains(c.footers[static_cast<std::size_t>(page)], "Worksheet A");
      EXPECT_TRUE(contains(
          text, formA ? "lines as in form CC-DR-034 (Rev. 08/2024)" : "lines as in form CC-DR-035 (Rev. 08/2024)"))
          << c.name << " " << page + 1;
      EXPECT_TRUE(contains(text, "Current guidelines (cases filed on or after Oct 1, 2025)")) << c.name;
      const testsupport::Word* of = nullptr;
      for (const testsupport::Word& word : content.words[static_cast<std::size_t>(page)]) {
        if (word.text == "Page" && word.top > 770) of = &word;
      }
      ASSERT_NE(of, nullptr) << c.name << " " << page + 1;
      EXPECT_GT(of->left, 500) << "at the right of the footer";
    }
  }
}

// The form's column headings: "Parent 1" and "Parent 2" with the parent's
// role under each (not a party: the case does not say which party is which
// parent), a frequency column beside each, and the legend of the letters.
TEST(Worksheet2020Pdf, ColumnHeadingsAsOnTheForm) {
  const struct {
    char form;
    bool sameSex;
    const char* parent1;
    const char* parent2;
  } cases[] = {
      {'A', false, "Parent 1 Mother", "Parent 2 Father"},
      {'A', true, "Parent 1 Parent 1", "Parent 2 Parent 2"},
      {'B', false, "Parent 1 Mother", "Parent 2 Father"},
      {'B', true, "Parent 1 Parent 1", "Parent 2 Parent 2"},
  };
  for (const auto& c : cases) {
    Worksheet2020Values v = c.form == 'A' ? worksheetA() : worksheetB();
    v.sameSexParents = c.sameSex;
    const auto content = checkedPdf(written(v, std::string("worksheet-headings-") + c.form + ".pdf"));
    ASSERT_TRUE(content.valid);
    // The heading box runs from y 280 to 302, its columns as the rows' (kThreeColumns).
    std::string parent1, parent2;
    int frequencies = 0;
    for (const testsupport::Word& word : content.words[0]) {
      if (word.top < 280 || word.bottom > 302) continue;
      const double middle = (word.left + word.right) / 2;
      if (middle > 324 && middle < 400) parent1 += (parent1.empty() ? "" : " ") + word.text;
      if (middle > 424 && middle < 500) parent2 += (parent2.empty() ? "" : " ") + word.text;
      if (word.text == "Freq" && ((middle > 300 && middle < 324) || (middle > 400 && middle < 424))) ++frequencies;
    }
    EXPECT_EQ(parent1, c.parent1) << c.form << c.sameSex;
    EXPECT_EQ(parent2, c.parent2) << c.form << c.sameSex;
    EXPECT_EQ(frequencies, 2) << c.form;
    EXPECT_TRUE(contains(pageText(content, 0), "M monthly, W weekly, B bi-weekly, S semi-monthly")) << c.form;
  }
}

// Line 1d as on the form: under each parent the number of other children,
// the schedule's amount for them "× .75", and the result below; nothing of
// it under the rules without the adjustment.
TEST(Worksheet2020Pdf, Line1dShowsCountScheduleAndResult) {
  const struct {
    worksheet::Rules rules;
    int otherMother, otherFather;
    std::int64_t scheduleMother, scheduleFather;
    std::int64_t resultMother, resultFather;
    const char* count;     // the first box's row, both parents
    const char* schedule;  // the second box's row: amount × .75 and the result
  } cases[] = {
      // 924 for one child on the father's 5,000 alone (2022 schedule), × .75 = 693.
      {worksheet::Rules::Guidelines2025, 0, 1, 0, 924, 0, 693, "1 child", "0 924 × .75 693"},
      // Two children on the mother's 4,000: 1,280 × .75 = 960.
      {worksheet::Rules::Guidelines2025, 2, 1, 1280, 924, 960, 693, "2 children 1 child",
       "1280 × .75 960 924 × .75 693"},
      {worksheet::Rules::Guidelines2022, 2, 1, 1280, 924, 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    Worksheet2020Values v = worksheetA();
    v.rules = c.rules;
    v.result.motherMultifamily = {c.otherMother, c.scheduleMother};
    v.result.fatherMultifamily = {c.otherFather, c.scheduleFather};
    if (c.rules == worksheet::Rules::Guidelines2025)
      lineOf(v, "1d") = {c.resultMother, c.resultFather, {}};
    else
      eraseLine(v, "1d");
    const auto content = checkedPdf(written(v, "worksheet-1d.pdf"));
    ASSERT_TRUE(content.valid);
    const testsupport::Word* number = content.find(0, "1d");
    ASSERT_NE(number, nullptr);
    // The two rows of the line, in the parents' columns (x 324 to 500).
    std::vector<testsupport::Word> words = content.words[0];
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
    std::string rows[2];
    for (const testsupport::Word& word : words) {
      const double middle = (word.left + word.right) / 2;
      if (middle < 324 || middle > 500) continue;
      for (int i = 0; i < 2; ++i) {
        if (std::abs(word.bottom - (number->bottom + 10.5 * i)) < 2.5)
          rows[i] += (rows[i].empty() ? "" : " ") + word.text;
      }
    }
    EXPECT_EQ(rows[0], c.count) << c.otherMother << c.otherFather;
    EXPECT_EQ(rows[1], c.schedule) << c.otherMother << c.otherFather;
  }
}

// Worksheet B's lines 6 and 7 as on the form: 365 as the total of the
// overnights, each parent's share of the year marked A and B, and the form's
// instruction to stop below 25 %.
TEST(Worksheet2020Pdf, WorksheetBLines6And7AsOnTheForm) {
  Worksheet2020Values v = worksheetB();
  lineOf(v, "6") = {200, 100, {}};  // the engine gives no total: 365 is the form's
  const auto content = checkedPdf(written(v, "worksheet-b-6-7.pdf"));
  ASSERT_TRUE(content.valid);
  expectRows(content, 0, kThreeColumns,
             {{"6", "Overnights with each parent (they must total 365)", "", "200", "100", "365"},
              {"7", "Percentage with each parent (line 6 ÷ 365)", "", "A 72.6%", "B 27.4%", ""}});
  const testsupport::Word* seven = nullptr;
  const testsupport::Word* stop = content.find(0, "STOP");
  for (const testsupport::Word& word : content.words[0]) {
    if (word.text == "7" && word.left < 50) seven = &word;
  }
  ASSERT_NE(seven, nullptr);
  ASSERT_NE(stop, nullptr);
  EXPECT_GT(stop->top, seven->bottom) << "the stop instruction right under line 7";
  EXPECT_LT(stop->top, seven->bottom + 12);
  EXPECT_TRUE(contains(pageText(content, 0), "under 25% for either parent"));
  EXPECT_TRUE(contains(pageText(content, 0), "(use Worksheet A)"));
}

// When the limit lowers line 16, the Worksheet A it comes from is a page of
// its own, last: titled as the comparison for line 16, Worksheet B's lines 1
// to 4 and its own 4a to 9 in their columns, and line 16 before and after.
TEST(Worksheet2020Pdf, LimitedLine16PrintsItsWorksheetA) {
  const auto content = checkedPdf(written(cappedWorksheetB(), "worksheet-b-limit.pdf"));
  ASSERT_TRUE(content.valid);
  ASSERT_EQ(content.pages, 3);
  const std::string text = pageText(content, 2);
  EXPECT_TRUE(contains(text, "WORKSHEET A: COMPARISON FOR LINE 16 OF WORKSHEET B")) << text;
  EXPECT_TRUE(contains(text, "lived primarily with the Mother, the Father paying")) << text;
  EXPECT_TRUE(contains(text, "Worksheet B, line 16: 349 before this limit, 300 after it.")) << text;
  EXPECT_TRUE(contains(text, "Jane Q. Sample")) << "the caption";
  expectRows(content, 2, kThreeColumns,
             {
                 {"1", "Monthly actual income", "M M", "6000", "4000", "10000"},
                 {"3", "Percentage share of income", "", "60.0%", "40.0%", ""},
                 {"4", "Basic child support obligation", "", "", "", "1345"},
                 {"4a", "Work-related child care expenses", "M M", "300", "0", "+ 300"},
                 {"5", "Total child support obligation", "", "", "", "1745"},
                 {"6", "Each parent's child support obligation", "", "1047", "698", ""},
                 {"8", "Recommended child support amount", "", "747", "598", ""},
                 {"9", "RECOMMENDED CHILD SUPPORT ORDER", "", "", "300", ""},
             });
  // Not limited: no such page.
  Worksheet2020Values notCapped = cappedWorksheetB();
  notCapped.result.capped = false;
  EXPECT_FALSE(pdf::includesWorksheetALimit(notCapped));
  EXPECT_EQ(checkedPdf(written(notCapped, "worksheet-b-not-limited.pdf")).pages, 2);
}

// Every current worksheet tells the filer to file form MDJ-008 with it.
TEST(Worksheet2020Pdf, EveryWorksheetAsksForTheRestrictedInformationNotice) {
  const auto a = checkedPdf(written(worksheetA(), "worksheet-mdj-a.pdf"));
  const auto b = checkedPdf(written(cappedWorksheetB(), "worksheet-mdj-b.pdf"));
  ASSERT_TRUE(a.valid && b.valid);
  for (const auto& [content, page] : {std::pair{&a, 0}, std::pair{&b, 0}, std::pair{&b, 2}}) {
    const std::string text = pageText(*content, page);
    EXPECT_TRUE(contains(text, "Notice Regarding Restricted Information (form MDJ-008, Md. Rule 20-201.1)")) << text;
  }
}

// The comments block as on the form: its standing topics first (a set-off
// for dependency benefits, § 12-204(j); on Worksheet A also a negative line
// 9), then the case's own comments, then the program's notes, one a line.
TEST(Worksheet2020Pdf, CommentsStartWithTheFormsTopics) {
  const struct {
    char form;
    bool negativeLine9Topic;
  } cases[] = {{'A', true}, {'B', false}};
  for (const auto& c : cases) {
    Worksheet2020Values v = c.form == 'A' ? worksheetA() : worksheetB();
    v.comments = "Casecomment one.";
    v.notes = {"Programnote one.", "Programnote two."};
    const auto content = checkedPdf(written(v, std::string("worksheet-comments-") + c.form + ".pdf"));
    ASSERT_TRUE(content.valid);
    const std::string text = pageText(content, 0);
    EXPECT_TRUE(contains(text, "(Family Law § 12-204(j))")) << c.form;
    EXPECT_EQ(contains(text, "a negative line 9, which means the custodial parent"), c.negativeLine9Topic) << c.form;
    const testsupport::Word* topic = content.find(0, "disability,");
    const testsupport::Word* own = content.find(0, "Casecomment");
    const testsupport::Word* first = content.find(0, "Programnote");
    ASSERT_NE(topic, nullptr) << c.form;
    ASSERT_NE(own, nullptr) << c.form;
    ASSERT_NE(first, nullptr) << c.form;
    EXPECT_LT(topic->bottom, own->top) << c.form << ": the topics first";
    EXPECT_LT(own->bottom, first->top) << c.form << ": then the case's comments, then the notes";
    const testsupport::Word* second = nullptr;
    for (const testsupport::Word& word : content.words[0]) {
      if (word.text == "Programnote" && &word != first) second = &word;
    }
    ASSERT_NE(second, nullptr) << c.form;
    EXPECT_GT(second->top, first->bottom) << c.form << ": one note a line";
  }
}
