// The words of the strip under the form: what each recommended amount means.
#include <gtest/gtest.h>

#include "FakeFormView.h"
#include "form/MoneyText.h"
#include "form/ResultStrip.h"
#include "form/TeskCalFormController.h"

namespace form {
namespace {

using worksheet::Field;

TEST(MoneyText, WholeDollarsWithSeparators) {
  EXPECT_EQ(wholeDollars(35000.0f), "$35,000");
  EXPECT_EQ(wholeDollars(-1250.4f), "-$1,250");
}

// The recommendation fields hold what the worksheet computes: under sole
// custody the payer's amount, or a negative amount in the custodial parent's
// field when the payer's direct payments exceed his or her share (the
// custodial parent owes the excess back). Shared amounts are never negative.
TEST(ResultStrip, SaysWhoPaysWhomWithSeparators) {
  const struct {
    int custody;
    const char* mother;  // the two recommendation fields
    const char* father;
    const char* motherText;
    const char* fatherText;
  } cases[] = {
      {0, "0", "74", "Mother pays $0", "Father pays $74"},
      {0, "1289", "0", "Mother pays $1,289", "Father pays $0"},
      {3, "0", "12345", "Parent 1 pays $0", "Parent 2 pays $12,345"},
      {1, "0", "1289", "Mother pays $0", "Father pays $1,289"},
      {1, "-662", "0", "Mother (custodial) reimburses the father $662", "Father pays $0"},
      {1, "-1250", "0", "Mother (custodial) reimburses the father $1,250", "Father pays $0"},
      {2, "4500", "0", "Mother pays $4,500", "Father pays $0"},
      {2, "0", "-2000", "Mother pays $0", "Father (custodial) reimburses the mother $2,000"},
      {2, "0", "-0", "Mother pays $0", "Father pays $0"},  // "%.0f" of a small negative order
      {4, "-662", "0", "Parent 1 (custodial) reimburses Parent 2 $662", "Parent 2 pays $0"},
      {5, "0", "-1000000", "Parent 1 pays $0", "Parent 2 (custodial) reimburses Parent 1 $1,000,000"},
      {5, "1000", "0", "Parent 1 pays $1,000", "Parent 2 pays $0"},
      {0, "", "", "Mother pays \u2014", "Father pays \u2014"},  // not computed yet
  };
  for (const auto& c : cases) {
    worksheet::CaseRecord r;
    r.selectedIndexCustodyType = c.custody;
    r[Field::tf_mother_recomend_child_support] = c.mother;
    r[Field::tf_father_recomend_child_support] = c.father;
    const ResultStripTexts texts = resultStripTexts(r);
    EXPECT_EQ(texts.mother, c.motherText) << c.custody << " " << c.mother;
    EXPECT_EQ(texts.father, c.fatherText) << c.custody << " " << c.father;
  }
}

TEST(ResultStrip, TitleNamesTheCustodyPlainly) {
  const char* const titles[] = {"Shared custody",
                                "Sole custody with the mother",
                                "Sole custody with the father",
                                "Shared custody (same-sex parents)",
                                "Sole custody with Parent 1",
                                "Sole custody with Parent 2"};
  for (int index = 0; index < 6; ++index) {
    worksheet::CaseRecord r;
    r.selectedIndexCustodyType = index;
    EXPECT_EQ(resultStripTexts(r).title,
              std::string("Recommended monthly child support \u2014 ") + titles[static_cast<std::size_t>(index)]);
  }
}

// From the computation itself: the father pays health insurance beyond his
// share, so the mother's field shows a negative amount and the fields and the
// case keep it so; only the strip's words change.
TEST(ResultStrip, ANegativeSoleOrderFromTheFormReadsAsAReimbursement) {
  static const worksheet::Schedule schedule = worksheet::Schedule::fromText("5000,1000,0,0,0,0,0\n");
  test::FakeFormView view;
  TeskCalFormController form(view, schedule, {}, worksheet::Rules::Classic);
  form.viewDidLoad();
  auto type = [&form](Field field, const std::string& text) {
    form.controlTextDidBeginEditing(field);
    form.setFieldText(field, text);
    form.controlTextDidEndEditing(field);
  };
  type(Field::txtFldChild1, "Ann");
  type(Field::tf_mother_monthly_income, "3000");
  type(Field::tf_father_monthly_income, "2000");
  form.custodyTypeDidSelected(worksheet::kCustodySoleMother);
  type(Field::tf_father_health_insurance_payment, "2500");  // 400 - 0.6 x 2500 = -1100
  EXPECT_EQ(view.texts[Field::tf_mother_recomend_child_support], "-1100");
  EXPECT_EQ(view.texts[Field::tf_father_recomend_child_support], "0");
  const ResultStripTexts texts = resultStripTexts(form.record());
  EXPECT_EQ(texts.mother, "Mother (custodial) reimburses the father $1,100");
  EXPECT_EQ(texts.father, "Father pays $0");
}

// Under the guidelines of 1 October 2020 the strip tells the worksheet's
// order, who pays whom: a negative line 9 stays in the non-custodial parent's
// field as on the form, but it is the custodial parent who pays it back.
TEST(ResultStrip, UnderTheNewerRulesTellsTheWorksheetsOrder) {
  static const worksheet::Schedule schedule = worksheet::Schedule::fromText("5000,1000,0,0,0,0,0\n");
  const struct {
    const char* child;
    const char* fatherInsurance;
    const char* fatherField;
    const char* motherText;
    const char* fatherText;
  } cases[] = {
      {"Ann", "", "400", "Mother pays $0", "Father pays $400"},  // 1,000 × 40.0 %
      // 1,000 + 2,500 = 3,500 × 40.0 % = 1,400, less the 2,500 he paid.
      {"Ann", "2500", "-1100", "Mother (custodial) reimburses the father $1,100", "Father pays $0"},
      {"", "", "0", "Mother pays \u2014", "Father pays \u2014"},  // no child, no order
  };
  for (const auto& c : cases) {
    test::FakeFormView view;
    TeskCalFormController form(view, schedule, {}, worksheet::Rules::Guidelines2025);
    form.viewDidLoad();
    form.custodyTypeDidSelected(worksheet::kCustodySoleMother);
    for (const auto& [field, text] :
         {std::pair{Field::txtFldChild1, c.child}, std::pair{Field::tf_mother_monthly_income, "3000"},
          std::pair{Field::tf_father_monthly_income, "2000"},
          std::pair{Field::tf_father_health_insurance_payment, c.fatherInsurance}}) {
      form.controlTextDidBeginEditing(field);
      form.setFieldText(field, text);
      form.controlTextDidEndEditing(field);
    }
    EXPECT_EQ(form.record()[Field::tf_father_recomend_child_support], c.fatherField) << c.fatherInsurance;
    const ResultStripTexts texts = resultStripTexts(form.record(), form.guidelines2020Result());
    EXPECT_EQ(texts.mother, c.motherText) << c.fatherInsurance;
    EXPECT_EQ(texts.father, c.fatherText) << c.fatherInsurance;
    EXPECT_EQ(texts.title, "Recommended monthly child support \u2014 Sole custody with the mother");
  }
}

}  // namespace
}  // namespace form
