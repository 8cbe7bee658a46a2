#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "FakeFormView.h"
#include "ReadFile.h"
#include "TeskCalFormController.h"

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

class FormPdfTest : public ::testing::Test {
 protected:
  FormPdfTest() : form(view, pdfSchedule()) {
    form.viewDidLoad();
    path = std::filesystem::temp_directory_path() / ("tesk_form_pdf." + std::to_string(::getpid()) + ".pdf");
  }
  ~FormPdfTest() override { std::filesystem::remove(path); }

  void type(Field field, const std::string& text) {
    form.controlDidBecomeFirstResponder(field);
    form.controlTextDidBeginEditing(field);
    view.texts[field] = text;
    form.setFieldText(field, text);
    form.controlTextDidEndEditing(field);
  }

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
  EXPECT_NE(pdf.find("(5000) Tj"), std::string::npos);   // line 2, combined
  EXPECT_NE(pdf.find("(74) Tj"), std::string::npos);     // line 14: the father pays 74
  EXPECT_NE(pdf.find("(WORKSHEET B"), std::string::npos);
  EXPECT_EQ(view.texts[Field::adjustedCombinedIncome], "5000");
}

TEST_F(FormPdfTest, SoleCustodyPrintsWorksheetA) {
  type(Field::txtFldChild1, "Ann");
  form.custodyTypeDidSelected(worksheet::kCustodySoleMother);
  type(Field::tf_mother_monthly_income, "3000");
  type(Field::tf_father_monthly_income, "2000");
  ASSERT_TRUE(form.preparePDF(path.string()));
  const std::string pdf = readFile(path);
  EXPECT_NE(pdf.find("(WORKSHEET A"), std::string::npos);
  EXPECT_NE(pdf.find("(400) Tj"), std::string::npos);  // line 8: 40 % of 1000
}

TEST_F(FormPdfTest, UnwritablePathIsReportedAsFalse) {
  type(Field::txtFldChild1, "Ann");
  EXPECT_FALSE(form.preparePDF((path / "no-folder" / "client.pdf").string()));
}

}  // namespace
}  // namespace form
