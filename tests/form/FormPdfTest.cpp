#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <unistd.h>
#include <vector>

#include "FakeFormView.h"
#include "ReadFile.h"
#include "form/TeskCalFormController.h"
#include "Succeeded.h"

namespace form {
namespace {

using test::FakeFormView;
using worksheet::Field;

// B = 1000 for a combined adjusted income of 5000 with one child.
const worksheet::Schedule& pdfSchedule() {
  static const worksheet::Schedule s = worksheet::Schedule::fromText("5000,1000,0,0,0,0,0\n");
  return s;
}

using testsupport::readFile;

// The worksheet's amounts by line and column, read from the page content the
// writer leaves uncompressed: each text run is "x y Td (text) Tj" in its own
// text object. A row is the run in the line-number column (left of x = 60) on
// page `page`; an amount belongs to that row when it sits on the same
// baseline, and to the column whose heading ("Mother", "Father",
// "Combined") starts last at or left of it.
class WorksheetTable {
 public:
  explicit WorksheetTable(const std::string& pdf) {
    static const std::regex run(R"(([0-9.]+) ([0-9.]+) Td\n\((.*)\) Tj)");
    // Each page's table has one "Mother" heading, in page order.
    int page = 0;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), run); it != std::sregex_iterator(); ++it) {
      Run r{std::stod((*it)[1]), std::stod((*it)[2]), unescaped((*it)[3]), 0};
      if (r.text == "Mother") ++page;
      r.page = page;
      runs_.push_back(r);
    }
  }

  // Column name to text of the amounts on the row numbered `line`.
  std::map<std::string, std::string> row(const std::string& line, int page = 1) const {
    std::map<std::string, std::string> cells;
    const Run* label = nullptr;
    for (const Run& r : runs_)
      if (r.page == page && r.x < 60 && r.text == line) label = &r;
    if (!label) return {{"missing row", line}};
    std::vector<const Run*> headings;
    for (const Run& r : runs_)
      if (r.page == page && (r.text == "Mother" || r.text == "Father" || r.text == "Combined")) headings.push_back(&r);
    for (const Run& r : runs_) {
      if (r.page != page || &r == label || std::abs(r.y - label->y) > 0.5 || r.x < 300) continue;
      const Run* column = nullptr;
      for (const Run* h : headings)
        if (h->x <= r.x && (!column || h->x > column->x)) column = h;
      cells[column ? column->text : "?"] += r.text;
    }
    return cells;
  }

 private:
  // A PDF literal string's escapes ("\\045" for "%") undone.
  static std::string unescaped(const std::string& literal) {
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i) {
      if (literal[i] != '\\' || i + 1 == literal.size()) {
        text += literal[i];
      } else if (i + 3 < literal.size() && std::isdigit(static_cast<unsigned char>(literal[i + 1]))) {
        text += static_cast<char>(std::stoi(literal.substr(i + 1, 3), nullptr, 8));
        i += 3;
      } else {
        text += literal[++i];
      }
    }
    return text;
  }

  struct Run {
    double x, y;
    std::string text;
    int page;
  };
  std::vector<Run> runs_;
};

using Cells = std::map<std::string, std::string>;

class FormPdfTest : public ::testing::Test {
 protected:
  FormPdfTest() : form(view, pdfSchedule(), {}, worksheet::Rules::Classic) {
    form.viewDidLoad();
    path = std::filesystem::temp_directory_path() / ("tesk_form_pdf." + std::to_string(::getpid()) + ".pdf");
  }
  ~FormPdfTest() override { std::filesystem::remove(path); }

  void type(Field field, const std::string& text) { test::typeInto(form, field, text, &view); }

  FakeFormView view;
  TeskCalFormController form;
  std::filesystem::path path;
};

// Preview recomputes first: an income typed but not yet recomputed still
// reaches the worksheet. The page content is uncompressed, so the amounts
// can be found as text operators.
TEST_F(FormPdfTest, PreviewRecomputesAndWritesTheWorksheet) {
  type(Field::txtFldChild1, "Ann");
  type(Field::tf_mother_monthly_income, "3000");
  form.setFieldText(Field::tf_father_monthly_income, "2000");  // still being edited
  ASSERT_TRUE(form.preparePDF(path.string()));
  const std::string pdf = readFile(path);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("(WORKSHEET B"), std::string::npos);
  const WorksheetTable table(pdf);
  EXPECT_EQ(table.row("2"), (Cells{{"Mother", "3000"}, {"Father", "2000"}, {"Combined", "5000"}}));
  EXPECT_EQ(table.row("14", 2), (Cells{{"Mother", "0"}, {"Father", "74"}}));  // the father pays 74
  EXPECT_EQ(view.texts[Field::adjustedCombinedIncome], "5000");
}

// Lines 6 to 8 of Worksheet A. The father's health insurance (50) makes each
// line's amount its own: line 5 is 1050, his share 420 (lines 6 and 7, in
// his column, the mother's 630 only on line 6), less the 50 he pays directly
// on line 7a, 370 on line 8. Each amount is checked on its row and column, so
// one printed on a neighbouring line fails.
TEST_F(FormPdfTest, SoleCustodyPrintsWorksheetA) {
  type(Field::txtFldChild1, "Ann");
  form.custodyTypeDidSelected(worksheet::kCustodySoleMother);
  type(Field::tf_mother_monthly_income, "3000");
  type(Field::tf_father_monthly_income, "2000");
  type(Field::tf_father_health_insurance_payment, "50");
  ASSERT_TRUE(form.preparePDF(path.string()));
  const std::string pdf = readFile(path);
  EXPECT_NE(pdf.find("(WORKSHEET A"), std::string::npos);
  const WorksheetTable table(pdf);
  EXPECT_EQ(table.row("3"), (Cells{{"Mother", "60.0%"}, {"Father", "40.0%"}}));
  EXPECT_EQ(table.row("4"), (Cells{{"Combined", "1000"}}));
  EXPECT_EQ(table.row("4b"), (Cells{{"Father", "50"}, {"Combined", "50"}}));
  EXPECT_EQ(table.row("5"), (Cells{{"Combined", "1050"}}));
  EXPECT_EQ(table.row("6"), (Cells{{"Mother", "630"}, {"Father", "420"}}));
  EXPECT_EQ(table.row("7"), (Cells{{"Mother", "0"}, {"Father", "420"}}));
  EXPECT_EQ(table.row("7a"), (Cells{{"Mother", "0"}, {"Father", "-50"}}));
  EXPECT_EQ(table.row("8"), (Cells{{"Father", "370"}}));
}

// Preview and Print refuse a worksheet with a name its fonts cannot draw, for
// either rule set, and the reason names the value and the character for the
// window's alert; the name corrected, the worksheet is written again.
TEST_F(FormPdfTest, ANameTheFontsCannotDrawIsRefusedWithItsReason) {
  type(Field::txtFldChild1, "Ann");
  for (const worksheet::Rules rules : {worksheet::Rules::Classic, worksheet::Rules::Guidelines2025}) {
    SCOPED_TRACE(rules == worksheet::Rules::Classic ? "classic" : "2020");
    form.rulesDidSelect(rules);
    type(Field::tf_plaintiff_name, "Li \u6F22");
    std::filesystem::remove(path);
    EXPECT_FALSE(form.preparePDF(path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(form.pdfError().description().find("holds the character \u201C\u6F22\u201D (U+6F22)"), std::string::npos)
        << form.pdfError().description();
    type(Field::tf_plaintiff_name, "Li Han");
    ASSERT_TRUE(form.preparePDF(path.string()));
    EXPECT_TRUE(testsupport::succeeded(form.pdfError()));
  }
}

// The writer's reason comes with the failure, for either rule set's
// worksheet, and a later good save forgets it.
TEST_F(FormPdfTest, UnwritablePathIsReportedAsFalseWithItsReason) {
  type(Field::txtFldChild1, "Ann");
  for (const worksheet::Rules rules : {worksheet::Rules::Classic, worksheet::Rules::Guidelines2025}) {
    SCOPED_TRACE(rules == worksheet::Rules::Classic ? "classic" : "2020");
    form.rulesDidSelect(rules);
    EXPECT_FALSE(form.preparePDF((path / "no-folder" / "client.pdf").string()));
    EXPECT_EQ(form.pdfError().description(),
              "The file \u201Cclient.pdf\u201D couldn\u2019t be saved because the folder \u201Cno-folder\u201D "
              "doesn\u2019t exist.");
    ASSERT_TRUE(form.preparePDF(path.string()));
    EXPECT_TRUE(testsupport::succeeded(form.pdfError()));
  }
}

}  // namespace
}  // namespace form
