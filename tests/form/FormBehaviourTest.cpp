/*
 * Drives the controller through a fake view that records what it is told to show, the way a user
 * would. Each test then checks both the record and the window. Every test gets a new form on a
 * one-row schedule, a fixed day and the Classic rules, already loaded. Typing goes through
 * typeInto, so focus, edit start, text and edit end arrive in the window's order, and the fake's
 * widgets hold what was typed. Recomputation happens when an edit ends. A few tests build their
 * own forms, so each case starts from the form's defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FakeFormView.h"
#include "form/ResultStrip.h"
#include "form/TeskCalFormController.h"
#include "worksheet/Worksheet.h"

namespace form {
namespace {

using test::FakeFormView;
using worksheet::Field;

// The year is counted from 1900 and the month from zero, so 2 is March. The form therefore shows
// 03-07-2026 and the year 2026, whatever the clock says.
std::tm fixedDay() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;  // March
  t.tm_mday = 7;
  return t;
}

// B = 1000 for a combined adjusted income of 5000 with one child.
const worksheet::Schedule& testSchedule() {
  static const worksheet::Schedule s = worksheet::Schedule::fromText("5000,1000,0,0,0,0,0\n");
  return s;
}

class FormTest : public ::testing::Test {
 protected:
  // view is declared before form, so it is constructed first and already exists when the form is
  // handed it. Reversing the two members would give the form an unconstructed view.
  FormTest() : form(view, testSchedule(), fixedDay, worksheet::Rules::Classic) { form.viewDidLoad(); }

  // Passing the view makes its texts also hold what was typed, as a real widget would.
  void type(Field field, const std::string& text) { test::typeInto(form, field, text, &view); }
  // 3000 and 2000 give a combined 5000, with the mother at 60.0%. Under the starting Shared
  // overnights, 237 and 128, the father owes 74 and the mother 0.
  void enterCase() {
    type(Field::txtFldChild1, "Ann");
    type(Field::tf_mother_monthly_income, "3000");
    type(Field::tf_father_monthly_income, "2000");
  }
  // Returns the recorded recommendations as a pair: the mother's first, then the father's.
  std::pair<std::string, std::string> recommendation() const {
    return {form.record()[Field::tf_mother_recomend_child_support],
            form.record()[Field::tf_father_recomend_child_support]};
  }

  FakeFormView view;
  TeskCalFormController form;
};

// The county list, the date from fixedDay, custody index 0 (Shared), court 1, and a hidden bar and
// hidden lists are all set by viewDidLoad alone.
TEST_F(FormTest, SetUpFillsCountiesDateAndDefaults) {
  ASSERT_EQ(view.counties.size(), 24u);
  EXPECT_EQ(view.counties.front(), "Allegany County, Maryland");
  EXPECT_EQ(view.counties[16], "Prince George's County, Maryland");
  EXPECT_EQ(view.counties[19], "St.Mary 's County, Maryland");
  EXPECT_EQ(view.counties.back(), "Worcester County, Maryland");
  EXPECT_EQ(form.record().county, "Allegany County, Maryland");
  EXPECT_EQ(view.texts[Field::tf_date], "03-07-2026");
  EXPECT_EQ(form.selectedIndexCustodyType(), 0);
  EXPECT_EQ(form.strSharedType(), "Shared");
  EXPECT_FALSE(view.barVisible);
  EXPECT_FALSE(view.motherListVisible);
  EXPECT_FALSE(view.fatherListVisible);
  EXPECT_TRUE(form.currentFilePath().empty());
  EXPECT_EQ(form.courtType(), 1);
  EXPECT_EQ(form.getCurrentYear(), "2026");
  // The window title is set only once the view appears.
  form.viewDidAppear();
  EXPECT_EQ(view.windowTitle, "Tesk-Zizo Professional 12.03");
}

TEST_F(FormTest, EditingRecomputesAndMirrorsIntoTheWindow) {
  enterCase();
  EXPECT_EQ(view.texts[Field::adjustedCombinedIncome], "5000");
  EXPECT_EQ(view.texts[Field::lblPercentgAdjustedActIncomMother], "60.0%");
  EXPECT_EQ(recommendation(), std::make_pair(std::string("0"), std::string("74")));
  // The father's count follows as 365 - 200 = 165. After the edit ends, no field is current.
  type(Field::tf_mother_no_overnights, "200");
  EXPECT_EQ(view.texts[Field::tf_father_no_overnights], "165");
  EXPECT_FALSE(form.currentField().has_value());
  // An alimony amount entered for the mother is mirrored as its negative for the father.
  type(Field::tf_mother_alimony_awarded, "500");
  EXPECT_EQ(view.texts[Field::tf_father_alimony_awarded], "-500");
}

// Each income's edit end recomputes. With no child named, each recomputation raises the same
// warning, so two incomes give two alerts.
TEST_F(FormTest, EveryRecomputationWithoutChildrenWarns) {
  type(Field::tf_mother_monthly_income, "3000");
  type(Field::tf_father_monthly_income, "2000");
  const test::Alert warning{"Warning", "Please enter your children detail.", "OK"};
  EXPECT_EQ(view.alerts, (std::vector<test::Alert>{warning, warning}));
}

// One custody choice: its index, the overnights it should show, whether each overnight field takes
// typing, and the recommendations that result.
struct CustodyCase {
  int index;
  const char* mother;
  const char* father;
  bool motherEnabled, fatherEnabled;
  const char* motherOrder;
  const char* fatherOrder;
};

// B = 1000, shares 60 / 40, no expenses. Under a sole type both counts are
// fixed (the custodial parent has every night), so neither field takes typing.
const CustodyCase kCustodyCases[] = {
    {1, "365", "0", false, false, "0", "400"}, {2, "0", "365", false, false, "600", "0"},
    {3, "237", "128", true, true, "0", "74"},  {4, "365", "0", false, false, "0", "400"},
    {5, "0", "365", false, false, "600", "0"}, {0, "237", "128", true, true, "0", "74"},
};

// The 300 typed before each choice shows that the choice overwrites it. Indices 1 and 4 leave the
// father owing 400, 40% of 1000. Indices 2 and 5 leave the mother owing 600. Indices 3 and 0 go
// back to 237 and 128 and a figure of 74. The loop ends on 0, back at the start.
TEST_F(FormTest, ChoosingACustodyTypeSetsAndLocksTheOvernights) {
  enterCase();
  for (const CustodyCase& c : kCustodyCases) {
    type(Field::tf_mother_no_overnights, "300");  // overwritten by every choice
    form.custodyTypeDidSelected(c.index);
    EXPECT_EQ(form.selectedIndexCustodyType(), c.index);
    EXPECT_EQ(form.strSharedType(), worksheet::custodyTitles()[static_cast<std::size_t>(c.index)]);
    EXPECT_EQ(view.custody, c.index);
    EXPECT_EQ(view.texts[Field::tf_mother_no_overnights], c.mother) << c.index;
    EXPECT_EQ(view.texts[Field::tf_father_no_overnights], c.father) << c.index;
    EXPECT_EQ(view.enabledFields[Field::tf_mother_no_overnights], c.motherEnabled) << c.index;
    EXPECT_EQ(view.enabledFields[Field::tf_father_no_overnights], c.fatherEnabled) << c.index;
    for (Field nights : {Field::tf_mother_no_overnights, Field::tf_father_no_overnights})
      EXPECT_EQ(view.lockNotes[nights], c.motherEnabled ? "" : std::string(kSoleOvernightsNote)) << c.index;
    EXPECT_EQ(recommendation(), std::make_pair(std::string(c.motherOrder), std::string(c.fatherOrder))) << c.index;
  }
}

// The mended fault: the custodial parent's overnights took any number under
// a sole type (300 and 0, no message). Whatever reaches the fields (a typed
// text, the chart's split written as typed) ends at 365 and 0.
TEST_F(FormTest, SoleTypesKeepTheOvernightsFixed) {
  enterCase();
  // A sole type, and the field typed into under it. Typing 300 into either field still leaves the
  // custodial parent at 365 and the other at 0.
  const struct {
    int custody;
    Field typed;
    const char* mother;
    const char* father;
  } cases[] = {
      {worksheet::kCustodySoleMother, Field::tf_mother_no_overnights, "365", "0"},
      {worksheet::kCustodySoleMother, Field::tf_father_no_overnights, "365", "0"},
      {worksheet::kCustodySoleParent2, Field::tf_father_no_overnights, "0", "365"},
      {worksheet::kCustodySoleFather, Field::tf_mother_no_overnights, "0", "365"},
  };
  for (const auto& c : cases) {
    form.custodyTypeDidSelected(c.custody);
    type(c.typed, "300");
    EXPECT_EQ(view.texts[Field::tf_mother_no_overnights], c.mother) << c.custody;
    EXPECT_EQ(view.texts[Field::tf_father_no_overnights], c.father) << c.custody;
    // Only who has custody matters. With the mother custodial the father owes 400, otherwise the
    // mother owes 600, whichever field was typed.
    EXPECT_EQ(recommendation(), worksheet::isMotherCustodial(c.custody)
                                    ? std::make_pair(std::string("0"), std::string("400"))
                                    : std::make_pair(std::string("600"), std::string("0")))
        << c.custody;
  }
}

// True when some notice is a Reminder whose text is exactly the custody-defaults notice.
bool remindsOfCustodyDefaults(const std::vector<Notice>& notices) {
  return std::any_of(notices.begin(), notices.end(), [](const Notice& n) {
    return n.kind == Notice::Kind::Reminder && n.text == kCustodyDefaultsNotice;
  });
}

// The mended fault: a fresh case computes as Shared with 237 and 128
// overnights and nothing said so. Until the user sets the custody type or an
// overnight count, the message bar and the strip say they are defaults; the
// start itself stays as earlier versions had it.
TEST_F(FormTest, CustodyDefaultsAreNamedUntilTheUserSetsThem) {
  // Each step runs on a new form with a child already named. Incomes and a county leave the
  // defaults standing. Choosing any custody type, even the Shared the form starts with, or setting
  // either overnight count, clears them.
  const struct {
    const char* step;
    std::function<void(TeskCalFormController&, FakeFormView&)> run;
    bool stillDefaults;
  } cases[] = {
      {"fresh case", [](auto&, auto&) {}, true},
      {"an income typed", [](auto& f, auto& v) { test::typeInto(f, Field::tf_mother_monthly_income, "3000", &v); },
       true},
      {"a county chosen", [](auto& f, auto&) { f.countyDidSelect(3); }, true},
      {"the custody type chosen, even Shared again", [](auto& f, auto&) { f.custodyTypeDidSelected(0); }, false},
      {"the mother's overnights typed",
       [](auto& f, auto& v) { test::typeInto(f, Field::tf_mother_no_overnights, "237", &v); }, false},
      {"the father's overnights set by the chart's split",
       [](auto& f, auto&) {
         // The chart's split writes both counts and then reports only the father's edit end, which
         // is enough to count as set.
         f.writeField(Field::tf_mother_no_overnights, "200");
         f.writeField(Field::tf_father_no_overnights, "165");
         f.controlTextDidEndEditing(Field::tf_father_no_overnights);
       },
       false},
  };
  for (const auto& c : cases) {
    FakeFormView fresh;
    TeskCalFormController f(fresh, testSchedule(), fixedDay, worksheet::Rules::Classic);
    f.viewDidLoad();
    test::typeInto(f, Field::txtFldChild1, "Ann", &fresh);
    c.run(f, fresh);
    // The flag, the message bar and the strip's title must all agree on whether the defaults are
    // in use.
    EXPECT_EQ(f.custodyDefaultsInUse(), c.stillDefaults) << c.step;
    EXPECT_EQ(remindsOfCustodyDefaults(fresh.shownNotices), c.stillDefaults) << c.step;
    const std::string title = resultStripTexts(f.record(), f.guidelines2020Result(), f.custodyDefaultsInUse()).title;
    EXPECT_EQ(title.find("default") != std::string::npos, c.stillDefaults) << title;
    // Clearing the defaults flag never empties the overnights; the starting counts stay in the
    // record.
    EXPECT_EQ(f.record()[Field::tf_mother_no_overnights].empty(), false) << "the start keeps its overnights";
  }
  // New starts over with the defaults.
  form.custodyTypeDidSelected(worksheet::kCustodySoleMother);
  ASSERT_FALSE(form.custodyDefaultsInUse());
  // Alerts are cleared first, so the check below sees only what New raised. The reminder goes to
  // the message bar.
  view.alerts.clear();
  form.menuNewClick();
  EXPECT_TRUE(form.custodyDefaultsInUse());
  EXPECT_TRUE(remindsOfCustodyDefaults(view.shownNotices));
  EXPECT_TRUE(view.alerts.empty()) << "a reminder is never an alert";
}

struct CashCase {
  const char* income;
  const char* title;
  const char* expected;
};

// Whole dollars of income times the percentage; no positive income leaves the amount alone.
const CashCase kCashCases[] = {
    {"4000.75", "1.5%", "60"}, {"4000", "2.5", "100"}, {"3333", "0.5%", "17"},  // 16.665 -> "%.0f"
    {"", "1.5%", "12"},        {"-100", "1.5%", "12"}, {"0.99", "5.0%", "12"},
};

TEST_F(FormTest, CashMedicalPercentageFillsFromIncome) {
  for (const CashCase& c : kCashCases) {
    for (Parent parent : {Parent::Mother, Parent::Father}) {
      const Field income = parent == Parent::Mother ? Field::tf_mother_monthly_income : Field::tf_father_monthly_income;
      const Field cash =
          parent == Parent::Mother ? Field::tf_cash_medical_support : Field::tf_father_cash_medical_support;
      // The amount is preset to 12, so an amount the choice leaves alone shows up as 12.
      type(cash, "12");
      type(income, c.income);
      if (parent == Parent::Mother)
        form.mothercashmedSelected(c.title);
      else
        form.fathercashmedSelected(c.title);
      // The record and the window must both hold the amount.
      EXPECT_EQ(form.record()[cash], c.expected) << c.income << " " << c.title;
      EXPECT_EQ(view.texts[cash], c.expected);
    }
  }
}

TEST_F(FormTest, CashMedicalChoiceRecomputesOnlyTheRecommendation) {
  enterCase();
  form.custodyTypeDidSelected(worksheet::kCustodySoleMother);
  // The edit never ends, so nothing recomputes yet. The percentage still reads the unfinished
  // 10000, so 1.0% gives 100.
  form.setFieldText(Field::tf_mother_monthly_income, "10000");  // typed, editing not ended
  form.mothercashmedSelected("1.0%");
  EXPECT_EQ(form.record()[Field::tf_cash_medical_support], "100");
  // The shares stay at the old 60 and 40, so only the father's recommendation picks up 40% of the
  // new 100.
  EXPECT_EQ(form.record()[Field::adjustedCombinedIncome], "5000");                    // not recomputed
  EXPECT_EQ(recommendation(), std::make_pair(std::string("0"), std::string("440")));  // 400 + 0.4 x 100
}

// Starting to edit the mother's cash field shows her list with 11 plain titles. Her button swaps
// them for percent titles. The father's button shows only his list, and editing any other field
// hides both.
TEST_F(FormTest, PercentageListsFollowTheFieldAndButtons) {
  form.controlTextDidBeginEditing(Field::tf_cash_medical_support);
  EXPECT_TRUE(view.motherListVisible);
  EXPECT_FALSE(view.fatherListVisible);
  ASSERT_EQ(view.motherList.size(), 11u);
  EXPECT_EQ(view.motherList.front(), "0.0");
  EXPECT_EQ(view.motherList.back(), "5.0");

  form.btnMotherMed();
  ASSERT_EQ(view.motherList.size(), 11u);
  EXPECT_EQ(view.motherList.front(), "0.0%");

  // Beginning to edit again adds the plain titles after the percent titles, once.
  form.controlTextDidBeginEditing(Field::tf_cash_medical_support);
  form.controlTextDidBeginEditing(Field::tf_cash_medical_support);
  EXPECT_EQ(view.motherList.size(), 22u);

  form.btnFatherMed();
  EXPECT_FALSE(view.motherListVisible);
  EXPECT_TRUE(view.fatherListVisible);
  EXPECT_EQ(view.fatherList.back(), "5.0%");

  form.controlTextDidBeginEditing(Field::tf_case_number);
  EXPECT_FALSE(view.motherListVisible);
  EXPECT_FALSE(view.fatherListVisible);
}

// Circuit is court type 1 and District is 2. Turning one on turns the other off.
TEST_F(FormTest, CourtButtonsAreExclusive) {
  form.btnCircuitOrDistanceClicked(CourtButton::District);
  EXPECT_FALSE(view.circuit);
  EXPECT_TRUE(view.district);
  EXPECT_EQ(form.courtType(), 2);
  form.btnCircuitOrDistanceClicked(CourtButton::Circuit);
  EXPECT_TRUE(view.circuit);
  EXPECT_FALSE(view.district);
  EXPECT_EQ(form.courtType(), 1);
}

TEST_F(FormTest, ButtonBarSitsBesideTheField) {
  view.frames[Field::tf_case_number] = Rect{100, 200, 150, 22};
  form.controlDidBecomeFirstResponder(Field::tf_case_number);
  EXPECT_TRUE(view.barVisible);
  // The bar's x is the field's x plus its width plus 5, and its y is the field's y minus 10, at 80
  // by 32. For the frame given, that is 100 + 150 + 5 = 255 and 200 - 10 = 190.
  EXPECT_EQ(view.barFrame, (Rect{255, 190, 80, 32}));
  form.designButtonViewForeTextfield(std::nullopt);
  // With no field, the same offsets apply to an empty frame, giving 5 and -10.
  EXPECT_EQ(view.barFrame, (Rect{5, -10, 80, 32}));
  form.focusInputField();
  // Focusing the input field hides the bar.
  EXPECT_FALSE(view.barVisible);
}

TEST_F(FormTest, CountyChoiceIsKeptByTitle) {
  // The record keeps the county's title, not its index.
  form.countyDidSelect(15);
  EXPECT_EQ(form.record().county, "Montgomery County, Maryland");
  form.countyDidSelect(99);  // not an entry: ignored
  EXPECT_EQ(form.record().county, "Montgomery County, Maryland");
}

}  // namespace
}  // namespace form
