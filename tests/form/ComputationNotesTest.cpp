// Every fact about a computation reaches the paper (the worksheet's comments),
// the message bar (a hint) and the command line (computationNotes, with its
// code): one case a fact, through the form as a user fills it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FakeFormView.h"
#include "WorksheetSupport.h"
#include "form/ComputationNotes.h"
#include "form/TeskCalFormController.h"
#include "pdf/PDF.h"
#include "pdf/TextCodec.h"

namespace form {
namespace {

using worksheet::Field;
using worksheet::test::shipped;

// One note code and the inputs that make computationNotes produce it. textStart is compared only
// as a prefix of the note, so the amounts later in the text can change without breaking the case.
struct NoteCase {
  const char* code;
  int custody;
  std::vector<std::pair<Field, const char*>> typed;
  const char* textStart;  // how the note begins
  // Texts as a case file may hold them, which typing cannot give (the form
  // keeps a shared case's overnights at 365 as they are typed).
  std::vector<std::pair<Field, const char*>> stored = {};
};

// In the first case the incomes 20000 and 15000 add up to 35,000. The expected text says this is
// above the schedule's 30,000.
const NoteCase kCases[] = {
    {"above-schedule",
     worksheet::kCustodySoleMother,
     {{Field::tf_mother_monthly_income, "20000"}, {Field::tf_father_monthly_income, "15000"}},
     "The combined adjusted income of $35,000 is above the schedule's $30,000: the basic obligation of"},
    {"overnights-not-365",
     worksheet::kCustodyShared,
     {{Field::tf_mother_monthly_income, "6000"}, {Field::tf_father_monthly_income, "4000"}},
     "The overnights (the mother 200, the father 100) do not add up to the 365 nights of a year",
     {{Field::tf_mother_no_overnights, "200"}, {Field::tf_father_no_overnights, "100"}}},
    {"line2-below-zero",
     worksheet::kCustodySoleMother,
     {{Field::tf_mother_monthly_income, "1000"},
      {Field::tf_mother_alimony_paid, "2000"},
      {Field::tf_father_monthly_income, "5000"}},
     "The mother's adjusted income (line 2) is below zero and counts as zero."},
    {"no-combined-income", worksheet::kCustodySoleMother, {}, "Neither parent has income left on line 2"},
    {"read-in-part",
     worksheet::kCustodySoleMother,
     {{Field::tf_mother_monthly_income, "3000"}, {Field::tf_father_monthly_income, "4.500,00"}},
     "The father's monthly income: \u201C4.500,00\u201D is read as 4.5."},
    {"redirected-to-a",
     worksheet::kCustodyShared,
     {{Field::tf_mother_monthly_income, "6000"},
      {Field::tf_father_monthly_income, "4000"},
      {Field::tf_mother_no_overnights, "285"}},
     "Fewer than 92 overnights with the father: computed on Worksheet A"},
    {"limited",
     worksheet::kCustodyShared,
     {{Field::tf_mother_monthly_income, "2000"},
      {Field::tf_father_monthly_income, "18000"},
      {Field::tf_mother_no_overnights, "273"}},
     "Limited to the Worksheet A amount: with the mother as custodial parent, the father would owe $2,245."},
    {"negative-line-9",
     worksheet::kCustodySoleMother,
     {{Field::tf_mother_monthly_income, "3000"},
      {Field::tf_father_monthly_income, "2000"},
      {Field::tf_father_health_insurance_payment, "2500"}},
     "Line 9 is below zero: the custodial parent (the mother) reimburses"},
    {"dependency-benefits",
     worksheet::kCustodySoleMother,
     {{Field::tf_mother_monthly_income, "3000"},
      {Field::tf_father_monthly_income, "5000"},
      {Field::dependency_benefits_fther, "500"}},
     "Dependency benefits of $500 a month paid for the children because of the father's disability"},
    {"self-support",
     worksheet::kCustodySoleMother,
     {{Field::tf_mother_monthly_income, "0"},
      {Field::tf_father_monthly_income, "1250"},
      {Field::tf_mother_wrk_rltd_expense, "32"}},
     "After paying $106 a month the father would keep $1,144 of monthly actual income"},
};

// All the cases run inside one test. Each case gets a new view and a new controller, built on the
// shipped schedule and the 2025 rules.
TEST(ComputationNotes, EachFactReachesThePaperTheMessageBarAndTheCommandLine) {
  for (const NoteCase& c : kCases) {
    // Failures are labelled with the case's code, because otherwise every case would report under
    // the same test.
    SCOPED_TRACE(c.code);
    test::FakeFormView view;
    TeskCalFormController form(view, shipped(), {}, worksheet::Rules::Guidelines2025);
    form.viewDidLoad();
    // The form starts as Shared, so shared cases skip the choice. The choice has to come before
    // any typing, because choosing a custody type overwrites the overnights.
    if (c.custody != worksheet::kCustodyShared) form.custodyTypeDidSelected(c.custody);
    // A child's name is typed first, because every recomputation without children raises a warning
    // alert.
    test::typeInto(form, Field::txtFldChild1, "Ann");
    for (const auto& [field, text] : c.typed) test::typeInto(form, field, text);
    // Stored texts bypass typing, so values typing would correct, such as overnights that do not
    // add up to 365, stay as given. refreshUI lets the form catch up with them before the hint
    // check below.
    for (const auto& [field, text] : c.stored) form.record()[field] = text;
    if (!c.stored.empty()) form.refreshUI();

    // The notes are computed from the record and the form's result, the same way the command line
    // computes them.
    const std::vector<ComputationNote> notes = computationNotes(form.record(), form.guidelines2020Result());
    // Other notes may appear too. The case only requires that one note has its code.
    const auto note = std::find_if(notes.begin(), notes.end(), [&](const auto& n) { return n.code == c.code; });
    ASSERT_NE(note, notes.end());
    // rfind with a start position of 0 looks only at the beginning, so this is a starts-with test.
    EXPECT_EQ(note->text.rfind(c.textStart, 0), 0u) << note->text;

    // The hint must carry the note's full text, not just the prefix the case gives.
    const bool hinted = std::any_of(form.notices().begin(), form.notices().end(),
                                    [&](const Notice& n) { return n.text == note->text; });
    EXPECT_TRUE(hinted) << "no hint for " << note->text;

    // The worksheet PDF must be produced. Its comments field holds wide text, which is turned into
    // UTF-8 so the note can be searched for in it.
    const std::unique_ptr<PDF> writer = form.worksheetPdf("");
    ASSERT_NE(writer, nullptr);
    const std::string comments = pdf::toUtf8(writer->getValue(L"comments"));
    EXPECT_NE(comments.find(note->text), std::string::npos) << comments;
  }
}

}  // namespace
}  // namespace form
