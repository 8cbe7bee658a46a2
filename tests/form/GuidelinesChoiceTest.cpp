// The choice of rules (the current guidelines, those for cases filed July
// 2022 to September 2025, the classic worksheet): new cases, case files in
// their three forms, the question a file without rules asks, switching, and
// what the form shows under each.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "casefile/CaseFile.h"
#include "FakeFormView.h"
#include "pdf/PDF.h"
#include "ReadFile.h"
#include "form/TeskCalFormController.h"
#include "WorksheetSupport.h"
#include "TempDir.h"

namespace form {
namespace {

using test::FakeFormView;
using testsupport::readFile;
using worksheet::Field;
using worksheet::Rules;

using worksheet::test::shipped;

std::filesystem::path fixture(const char* name) { return std::filesystem::path(TESK_CASEFILE_FIXTURES) / name; }

std::set<std::string> keysOf(const std::filesystem::path& path) {
  const auto read = casefile::readPropertyList(readFile(path));
  std::set<std::string> keys;
  if (read)
    for (const auto& [key, value] : *read.value->dict()) keys.insert(key);
  return keys;
}

bool hasNotice(const TeskCalFormController& form, const std::string& start) {
  return std::any_of(form.notices().begin(), form.notices().end(),
                     [&](const Notice& n) { return n.text.rfind(start, 0) == 0; });
}

class GuidelinesChoice : public ::testing::Test {
 protected:
  void type(TeskCalFormController& form, Field field, const std::string& text) { test::typeInto(form, field, text); }
  std::pair<std::string, std::string> order(const TeskCalFormController& form) const {
    return {form.record()[Field::tf_mother_recomend_child_support],
            form.record()[Field::tf_father_recomend_child_support]};
  }
  // The shared case measured against the statute: incomes 6,000 and 4,000, 265 and 100 overnights.
  void enterSharedCase(TeskCalFormController& form) {
    type(form, Field::txtFldChild1, "Ann");
    type(form, Field::tf_mother_monthly_income, "6000");
    type(form, Field::tf_father_monthly_income, "4000");
    type(form, Field::tf_mother_no_overnights, "265");
  }

  TempDir dir;
  FakeFormView view;
};

// ---- new cases take the rules their caller names (the program: its settings)

TEST_F(GuidelinesChoice, NewCasesTakeTheDefaultRulesEvenAfterAClassicFile) {
  for (Rules rules : {Rules::Guidelines2025, Rules::Classic}) {
    FakeFormView v;
    TeskCalFormController form(v, shipped(), {}, rules);
    form.viewDidLoad();
    EXPECT_EQ(form.rules(), rules);
    EXPECT_EQ(v.rules, rules) << "the pop-up shows the rules";
    EXPECT_EQ(form.isFieldEnabled(Field::other_children_fther), rules == Rules::Guidelines2025);
    EXPECT_FALSE(form.isDocumentEdited());

    form.openCaseFile((fixture("../golden/shared-case.cml")).string());
    EXPECT_EQ(form.rules(), Rules::Classic) << "a file without the key is classic";
    form.menuNewClick();
    EXPECT_EQ(form.rules(), rules) << "New starts from the default again";
    EXPECT_EQ(v.rules, rules);
    EXPECT_FALSE(form.isDocumentEdited());
  }
}

// ---- the key and the new fields through the three forms of a case file

class GuidelinesFileForms : public GuidelinesChoice, public ::testing::WithParamInterface<const char*> {};

TEST_P(GuidelinesFileForms, OpenUnderTheNewerRulesAndSaveThemBack) {
  // A form whose new cases are classic: the choice comes from the file.
  TeskCalFormController form(view, shipped(), {}, Rules::Classic);
  form.viewDidLoad();
  form.openCaseFile(fixture(GetParam()).string());
  ASSERT_EQ(form.currentFilePath(), fixture(GetParam()).string());
  EXPECT_EQ(form.rules(), Rules::Guidelines2025);
  EXPECT_EQ(view.rules, Rules::Guidelines2025);
  EXPECT_EQ(form.record()[Field::other_children_fther], "1");
  EXPECT_EQ(form.record()[Field::other_children_mther], "");
  EXPECT_EQ(form.record()[Field::worksheet_comments],
            "The father's other child lives with him.\nNo third-party benefits.");
  // Line 1d takes 693 (924 × .75) off the father's 5,000: line 2 4,307, line 3 58.9 %;
  // line 4 1,162 (7,350 row), line 9 1,162 × .589 = 684.
  EXPECT_EQ(form.record()[Field::tf_father_adjusted_actual_income], "4307");
  EXPECT_EQ(form.record()[Field::lblPercentgAdjustedActIncomFather], "58.9%");
  EXPECT_EQ(order(form), std::make_pair(std::string("0"), std::string("684")));
  EXPECT_TRUE(hasNotice(form, "Current guidelines (cases filed on or after Oct 1, 2025), as this file names them."));
  EXPECT_TRUE(view.earlierVersionQuestions.empty()) << "a file that names its rules asks nothing";

  const auto saved = dir.path() / "saved.cml";
  ASSERT_TRUE(form.saveToURL(saved.string()));
  const std::string text = readFile(saved);
  // The previous version's name of the current guidelines is written as today's.
  EXPECT_NE(text.find("    guidelines = \"2025-10-01\";\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    \"other_children_fther\" = 1;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    \"worksheet_comments\" = \"The father's other child lives with him.\\nNo third-party "
                      "benefits.\";\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("other_children_mther"), std::string::npos) << "an empty field writes no key";

  FakeFormView again;
  TeskCalFormController reopened(again, shipped(), {}, Rules::Classic);
  reopened.viewDidLoad();
  reopened.openCaseFile(saved.string());
  EXPECT_EQ(reopened.rules(), Rules::Guidelines2025);
  EXPECT_EQ(reopened.record().texts, form.record().texts);
}
INSTANTIATE_TEST_SUITE_P(CaseFile, GuidelinesFileForms,
                         ::testing::Values("guidelines-oldstyle.cml", "guidelines-xml.cml", "guidelines-binary.cml"));

// ---- a classic file stays exactly what it was

TEST_F(GuidelinesChoice, ClassicFileOpenedAndSavedKeepsItsKeysAndBytes) {
  // New cases would use the newer rules; the file names none, so it stays classic.
  TeskCalFormController form(view, shipped());
  form.viewDidLoad();
  const auto original = fixture("../golden/shared-case.cml");
  form.openCaseFile(original.string());
  EXPECT_EQ(form.rules(), Rules::Classic);
  EXPECT_EQ(view.rules, Rules::Classic);
  EXPECT_TRUE(hasNotice(form,
                        "Classic worksheet: this file names no rules, as files of earlier versions of this program do. "
                        "Cases filed today use the current guidelines: choose them beside the court."));
  EXPECT_EQ(view.earlierVersionQuestions, std::vector<std::string>{"shared-case.cml"});
  EXPECT_FALSE(form.isDocumentEdited());

  const auto first = dir.path() / "first.cml";
  const auto second = dir.path() / "second.cml";
  ASSERT_TRUE(form.saveToURL(first.string()));
  EXPECT_EQ(keysOf(first), keysOf(original));
  FakeFormView again;
  TeskCalFormController reopened(again, shipped());
  reopened.viewDidLoad();
  reopened.openCaseFile(first.string());
  ASSERT_TRUE(reopened.saveToURL(second.string()));
  EXPECT_EQ(readFile(second), readFile(first));
}

TEST_F(GuidelinesChoice, UnknownRulesOpenClassicAndSaySo) {
  std::string text = readFile(fixture("guidelines-oldstyle.cml"));
  const std::string from = "guidelines = \"2020-10-01\";";
  text.replace(text.find(from), from.size(), "guidelines = \"2031-01-01\";");
  const auto path = dir.path() / "later.cml";
  std::ofstream(path) << text;

  TeskCalFormController form(view, shipped());
  form.viewDidLoad();
  form.openCaseFile(path.string());
  EXPECT_EQ(form.rules(), Rules::Classic);
  ASSERT_EQ(view.alerts.size(), 1u);
  EXPECT_EQ(view.alerts[0].message,
            "The guidelines \u201C2031-01-01\u201D were not recognised; the classic worksheet is used.");
  EXPECT_TRUE(
      hasNotice(form, "Classic worksheet (this file names guidelines \u201C2031-01-01\u201D, which are not known)."));
  EXPECT_TRUE(view.earlierVersionQuestions.empty()) << "the file names rules, if unknown ones";
  // Classic: line 1d does not exist, the father's adjusted income is his whole income.
  EXPECT_EQ(form.record()[Field::tf_father_adjusted_actual_income], "5000");
}

// ---- switching rules

TEST_F(GuidelinesChoice, SwitchingRulesRecomputesMarksTheCaseAndForgetsTheOpenNotice) {
  TeskCalFormController form(view, shipped(), {}, Rules::Classic);
  form.viewDidLoad();
  enterSharedCase(form);
  // The classic worksheet lacks the 92–109 adjustment: 586 − 332 = 254.
  EXPECT_EQ(order(form), std::make_pair(std::string("0"), std::string("254")));
  EXPECT_FALSE(form.guidelines2020Result());

  form.rulesDidSelect(Rules::Guidelines2025);
  EXPECT_EQ(view.rules, Rules::Guidelines2025);
  EXPECT_EQ(order(form), std::make_pair(std::string("0"), std::string("289")));
  ASSERT_TRUE(form.guidelines2020Result());
  EXPECT_EQ(form.guidelines2020Result()->form, worksheet::guidelines2020::Form::B);
  EXPECT_TRUE(hasNotice(form, "Father: 100 overnights, adjusted 6 %."));
  EXPECT_TRUE(form.isFieldEnabled(Field::other_children_mther));

  // 80 overnights: Worksheet A with the mother custodial, 1,345 × .400 = 538.
  type(form, Field::tf_father_no_overnights, "80");
  EXPECT_EQ(order(form), std::make_pair(std::string("0"), std::string("538")));
  EXPECT_TRUE(hasNotice(form,
                        "Fewer than 92 overnights with the father: computed on Worksheet A with the mother as "
                        "custodial parent."));

  form.rulesDidSelect(Rules::Classic);
  EXPECT_EQ(order(form), std::make_pair(std::string("0"), std::string("365")));
  EXPECT_FALSE(form.isFieldEnabled(Field::other_children_mther));
  EXPECT_FALSE(form.guidelines2020Result());
}

TEST_F(GuidelinesChoice, TheClassicRulesIgnoreOtherChildrenAndComments) {
  TeskCalFormController form(view, shipped(), {}, Rules::Classic);
  form.viewDidLoad();
  enterSharedCase(form);
  const auto before = order(form);
  const std::string adjusted = form.record()[Field::tf_father_adjusted_actual_income];
  type(form, Field::other_children_fther, "2");
  type(form, Field::worksheet_comments, "Benefits paid to the child.");
  EXPECT_EQ(order(form), before);
  EXPECT_EQ(form.record()[Field::tf_father_adjusted_actual_income], adjusted);
  // The texts are the case's all the same: kept, saved and a change to them is unsaved work.
  EXPECT_TRUE(form.isDocumentEdited());
}

TEST_F(GuidelinesChoice, ACountOfOtherChildrenThatReadsOtherwiseIsPointedOut) {
  const struct {
    const char* typed;
    const char* hint;  // nothing: the count reads as typed
  } cases[] = {
      {"", nullptr},
      {"2", nullptr},
      {"7", "Other children in the father's home: \u201C7\u201D counts as 6"},
      {"2 kids", "Other children in the father's home: \u201C2 kids\u201D counts as 2"},
      {"-1", "Other children in the father's home: \u201C-1\u201D counts as 0"},
  };
  TeskCalFormController form(view, shipped(), {}, Rules::Guidelines2025);
  form.viewDidLoad();
  enterSharedCase(form);
  for (const auto& c : cases) {
    type(form, Field::other_children_fther, c.typed);
    const bool found = hasNotice(form, "Other children in the father's home");
    EXPECT_EQ(found, c.hint != nullptr) << c.typed;
    if (c.hint) {
      EXPECT_TRUE(hasNotice(form, c.hint)) << c.typed;
    }
  }
}

// Preview, Print and the command line write the worksheet of the case's
// rules: the lines of the result the form shows, the case's comments, and
// the notes the court needs (the stop, the limit, a negative line 9), never
// the adjustment or other remarks meant for the window.
TEST_F(GuidelinesChoice, PrintingUnderTheNewerRulesWritesTheirWorksheet) {
  const struct {
    const char* name;
    std::vector<std::pair<Field, const char*>> typed;  // after the shared case
    int custody;
    PDF::Mode mode;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> values;
    const wchar_t* note;  // in the comments after the case's own, or nothing
    bool limitPage;       // the Worksheet A that limits line 16 printed after B
  } cases[] = {
      {"Worksheet B, adjusted",
       {{Field::worksheet_comments, "No third-party benefits."}},
       worksheet::kCustodyShared,
       PDF::WorksheetB2020,
       {{L"ws_3_m", L"60.0%"},
        {L"ws_10_f", L"35"},
        {L"ws_16_f", L"289"},
        {L"factor_f", L"factor .06"},
        {L"factor_m", L""},
        {L"comments", L"No third-party benefits."}},
       nullptr,
       false},
      {"shared below 92 overnights: Worksheet A",
       {{Field::tf_mother_no_overnights, "285"}},
       worksheet::kCustodyShared,
       PDF::WorksheetA2020,
       {{L"ws_9_f", L"538"}, {L"ws_6_m", L"807"}},
       L"Fewer than 92 overnights with the father: computed on Worksheet A with the mother as custodial parent.",
       false},
      // 2,000 and 18,000, 273 and 92 overnights: line 16 would be 2,677, the father's Worksheet A
      // with the mother custodial gives 2,245, which limits it and is printed as its own page.
      {"Worksheet B, line 16 limited",
       {{Field::tf_mother_monthly_income, "2000"},
        {Field::tf_father_monthly_income, "18000"},
        {Field::tf_mother_no_overnights, "273"}},
       worksheet::kCustodyShared,
       PDF::WorksheetB2020,
       {{L"ws_16_f", L"2245"},
        {L"cmp_9_f", L"2245"},
        {L"comparison_note", L"Worksheet B, line 16: 2677 before this limit, 2245 after it."},
        {L"comparison_custody",
         L"Computed as if the children lived primarily with the Mother, the Father paying as on Worksheet B."}},
       L"Limited to the Worksheet A amount",
       true},
      // 924 for one child on the father's 5,000 alone (the schedule), × .75 = 693 on line 1d.
      {"Worksheet A, the father's other child",
       {{Field::tf_father_monthly_income, "5000"}, {Field::other_children_fther, "1"}},
       worksheet::kCustodySoleMother,
       PDF::WorksheetA2020,
       {{L"other_children_f", L"1 child"},
        {L"line1d_schedule_f", L"924 \u00D7 .75"},
        {L"ws_1d_f", L"693"},
        {L"line1d_schedule_m", L""}},
       nullptr,
       false},
      {"Worksheet A, line 9 below zero",
       {{Field::tf_father_health_insurance_payment, "3000"}, {Field::other_children_fther, "2"}},
       worksheet::kCustodySoleParent1,
       PDF::WorksheetA2020SameSex,
       {{L"custody_line", L"The children live primarily with Parent 1."}, {L"other_children_f", L"2 children"}},
       L"reimburses",
       false},
  };
  for (const auto& c : cases) {
    FakeFormView v;
    TeskCalFormController form(v, shipped(), {}, Rules::Guidelines2025);
    form.viewDidLoad();
    enterSharedCase(form);
    // Choosing the shared type again would put back its proposed overnights.
    if (c.custody != worksheet::kCustodyShared) form.custodyTypeDidSelected(c.custody);
    for (const auto& [field, text] : c.typed) type(form, field, text);
    const auto path = dir.path() / "w.pdf";
    const std::unique_ptr<PDF> writer = form.worksheetPdf(path.string());
    ASSERT_NE(writer, nullptr) << c.name;
    EXPECT_EQ(writer->mode(), c.mode) << c.name;
    EXPECT_EQ(writer->withWorksheetALimit(), c.limitPage) << c.name;
    for (const auto& [key, value] : c.values) EXPECT_EQ(writer->getValue(key), value) << c.name;
    const std::wstring comments = writer->getValue(L"comments");
    if (c.note)
      EXPECT_NE(comments.find(c.note), std::wstring::npos) << c.name;
    else
      EXPECT_EQ(comments.find(L"\n"), std::wstring::npos) << c.name << ": only the case's own comments";
    EXPECT_EQ(comments.find(L"adjusted"), std::wstring::npos) << c.name << ": the adjustment is on lines 10 and 11";
    ASSERT_TRUE(form.preparePDF(path.string())) << c.name;
    EXPECT_EQ(readFile(path).rfind("%PDF-", 0), 0u) << c.name;
  }

  // The classic rules print their own worksheet again.
  TeskCalFormController form(view, shipped(), {}, Rules::Guidelines2025);
  form.viewDidLoad();
  enterSharedCase(form);
  form.rulesDidSelect(Rules::Classic);
  EXPECT_EQ(form.worksheetPdf((dir.path() / "c.pdf").string())->mode(), PDF::Shared);
}

// ---- the three sets on one case: line 1d used, ignored, or not there

TEST_F(GuidelinesChoice, EachSetComputesTheSameFileByItsOwnLaw) {
  // Sole mother, incomes 3,000 and 5,000, one child; the father has one other child at home.
  struct SetCase {
    Rules rules;
    const char* fatherLine2;  // 1d takes 693 (924 × .75) off his 5,000 only under the current set
    const char* fatherOrder;  // 1,162 × .589 = 684 (7,350 row), or 1,221 × .625 = 763 (8,000 row)
    bool line1dInputs;        // whether the other-children fields take input
    bool multifamilyNote;     // the hint that the counts are not used
  };
  const SetCase kSets[] = {
      {Rules::Guidelines2025, "4307", "684", true, false},
      {Rules::Guidelines2022, "5000", "763", false, true},
      {Rules::Classic, "5000", "763", false, false},
  };
  for (const SetCase& c : kSets) {
    FakeFormView v;
    TeskCalFormController form(v, shipped());
    form.viewDidLoad();
    form.openCaseFile(fixture("guidelines-oldstyle.cml").string());
    form.rulesDidSelect(c.rules);
    const std::string name(worksheet::rulesName(c.rules));
    EXPECT_EQ(form.record()[Field::tf_father_adjusted_actual_income], c.fatherLine2) << name;
    EXPECT_EQ(order(form), std::make_pair(std::string("0"), std::string(c.fatherOrder))) << name;
    EXPECT_EQ(form.isFieldEnabled(Field::other_children_fther), c.line1dInputs) << name;
    EXPECT_EQ(form.record()[Field::other_children_fther], "1") << name << ": the count stays in the case";
    EXPECT_EQ(hasNotice(form, "Other children in a parent's home are not counted"), c.multifamilyNote) << name;
    if (c.rules == Rules::Guidelines2022) {
      const auto& result = *form.guidelines2020Result();
      ASSERT_NE(result.line("1d"), nullptr);
      EXPECT_FALSE(result.line("1d")->values.father.has_value()) << "line 1d is empty, not 0";
    }
  }
}

// ---- a file of an earlier version asks before it is computed

TEST_F(GuidelinesChoice, KeepClassicLeavesTheCaseAsItsFileHasIt) {
  const auto original = fixture("../golden/shared-case.cml");
  const std::string bytes = readFile(original);
  TeskCalFormController form(view, shipped());
  form.viewDidLoad();
  form.openCaseFile(original.string());
  EXPECT_EQ(view.earlierVersionQuestions, std::vector<std::string>{"shared-case.cml"});
  EXPECT_EQ(form.rules(), Rules::Classic);
  EXPECT_FALSE(form.isDocumentEdited());
  EXPECT_EQ(view.windowTitle.find('*'), std::string::npos) << view.windowTitle;
  EXPECT_EQ(readFile(original), bytes);

  // The same file again this session: the answer stands, nothing is asked.
  view.useCurrentGuidelines = true;
  form.openCaseFile(original.string());
  EXPECT_EQ(view.earlierVersionQuestions.size(), 1u);
  EXPECT_EQ(form.rules(), Rules::Classic);
}

TEST_F(GuidelinesChoice, UseCurrentGuidelinesRecomputesAndMarksTheCaseChanged) {
  // A copy, so that saving it changes nothing the other tests read.
  const auto copy = dir.path() / "old-client.cml";
  std::filesystem::copy_file(fixture("../golden/shared-case.cml"), copy);
  view.useCurrentGuidelines = true;
  TeskCalFormController form(view, shipped(), {}, Rules::Classic);
  form.viewDidLoad();
  form.openCaseFile(copy.string());
  EXPECT_EQ(view.earlierVersionQuestions, std::vector<std::string>{"old-client.cml"});
  EXPECT_EQ(form.rules(), Rules::Guidelines2025);
  EXPECT_EQ(view.rules, Rules::Guidelines2025);
  ASSERT_TRUE(form.guidelines2020Result().has_value()) << "computed under the current guidelines";
  EXPECT_TRUE(form.isDocumentEdited());
  EXPECT_NE(view.windowTitle.find("old-client.cml *"), std::string::npos) << view.windowTitle;
  EXPECT_TRUE(hasNotice(form,
                        "This file names no rules (as files of earlier versions do); it is now computed under "
                        "the current guidelines."));

  form.menuSaveClick();
  EXPECT_FALSE(form.isDocumentEdited());
  EXPECT_NE(readFile(copy).find("    guidelines = \"2025-10-01\";\n"), std::string::npos);
  // Saved with its rules, the file asks nothing the next time.
  FakeFormView again;
  TeskCalFormController reopened(again, shipped());
  reopened.viewDidLoad();
  reopened.openCaseFile(copy.string());
  EXPECT_TRUE(again.earlierVersionQuestions.empty());
  EXPECT_EQ(reopened.rules(), Rules::Guidelines2025);
}

// ---- the schedule opens where it says how the case's rules read it

TEST_F(GuidelinesChoice, ScheduleOpensAtTheReadingOfTheCasesRules) {
  struct Shown : FormDelegate {
    void showDocument(const std::string& name, const std::string& section) override { shown = {name, section}; }
    std::pair<std::string, std::string> shown;
  } delegate;
  TeskCalFormController form(view, shipped());
  form.setDelegate(&delegate);
  form.viewDidLoad();
  for (Rules rules : worksheet::kAllRules) {
    form.rulesDidSelect(rules);
    form.statuteClicked();
    EXPECT_EQ(delegate.shown,
              std::make_pair(std::string("statue"), std::string(rules == Rules::Classic ? "classic" : "guidelines")))
        << worksheet::rulesName(rules);
  }
}

}  // namespace
}  // namespace form
