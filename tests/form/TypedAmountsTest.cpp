// Amounts as users type them, and the hints the form gives about a case.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeFormView.h"
#include "form/MoneyText.h"
#include "form/TeskCalFormController.h"
#include "form/WorksheetHints.h"

namespace form {
namespace {

using test::FakeFormView;
using worksheet::Field;

struct PlainCase {
  const char* typed;
  const char* plain;  // nullptr: left as typed
};

// Well-formed dollar amounts become plain digits; anything else is not touched.
const PlainCase kPlainCases[] = {
    {"4,500", "4500"},      {"$4,500", "4500"},
    {"$4500", "4500"},      {"7,400.50", "7400.50"},
    {"$7,400.5", "7400.5"}, {" 1,234,567 ", "1234567"},
    {"-$300", "-300"},      {"$-1,250.75", "-1250.75"},
    {"+$1,000", "1000"},    {"4500", nullptr},  // already plain
    {"4500.25", nullptr},                       // already plain
    {"4,50", nullptr},                          // not a thousands group
    {"4500,000", nullptr},                      // first group too long
    {"4,5000", nullptr},                        // group too long
    {"4.500,00", nullptr},                      // European notation
    {"1,250.505", nullptr},                     // more than cents
    {"12abc", nullptr},     {"$", nullptr},
    {"$ 4,500", nullptr},   {"abc", nullptr},
    {"", nullptr},
};

TEST(MoneyText, WellFormedDollarAmountsBecomePlainDigits) {
  for (const PlainCase& c : kPlainCases) {
    const auto plain = plainMoneyText(c.typed);
    if (c.plain)
      EXPECT_EQ(plain, std::optional<std::string>(c.plain)) << c.typed;
    else
      EXPECT_FALSE(plain) << c.typed << " -> " << plain.value_or("");
  }
}

TEST(MoneyText, TextsReadOnlyInPartAndTheirNotes) {
  const struct {
    const char* text;
    bool inPart;
  } cases[] = {{"12abc", true}, {"4.500,00", true}, {"abc", true},   {"45.3%", true}, {"4,500", true}, {"", false},
               {"  ", false},   {"4500", false},    {" 45 ", false}, {"-0", false},   {"1e3", false},  {".5", false}};
  for (const auto& c : cases) EXPECT_EQ(readsOnlyInPart(c.text), c.inPart) << c.text;
  EXPECT_EQ(readingNote("4.500,00"), "\u201C4.500,00\u201D is read as 4.5.");
  EXPECT_EQ(readingNote("abc"),
            "\u201C"
            "abc"
            "\u201D is read as 0.");
}

const worksheet::Schedule& testSchedule() {
  static const worksheet::Schedule s = worksheet::Schedule::fromText("5000,1000,0,0,0,0,0\n10000,2000,0,0,0,0,0\n");
  return s;
}

class TypingTest : public ::testing::Test {
 protected:
  // A case whose custody type the user has chosen: no reminder of the defaults.
  TypingTest() : form(view, testSchedule()) {
    form.viewDidLoad();
    form.custodyTypeDidSelected(worksheet::kCustodyShared);
  }

  void type(Field field, const std::string& text) { test::typeInto(form, field, text); }

  class View : public FakeFormView {
   public:
    void markField(Field field, const std::string& note) override { marks[field] = note; }
    void showNotices(const std::vector<Notice>& shown) override { notices = shown; }
    std::map<Field, std::string> marks;
    std::vector<Notice> notices;
  };
  View view;
  TeskCalFormController form;
};

TEST_F(TypingTest, DollarAmountsAreRewrittenBeforeTheRecomputation) {
  type(Field::txtFldChild1, "Ann");
  type(Field::tf_mother_monthly_income, "$4,500");
  type(Field::tf_father_monthly_income, "5,500");
  EXPECT_EQ(view.texts[Field::tf_mother_monthly_income], "4500");
  EXPECT_EQ(view.texts[Field::tf_father_monthly_income], "5500");
  EXPECT_EQ(form.record()[Field::combinedIncome], "10000");
  EXPECT_TRUE(view.marks.empty() || view.marks[Field::tf_mother_monthly_income].empty());
}

TEST_F(TypingTest, OtherTextsStayAsTypedMarkedWithHowTheyRead) {
  type(Field::txtFldChild1, "Ann");
  type(Field::tf_mother_monthly_income, "4.500,00");
  EXPECT_EQ(form.record()[Field::tf_mother_monthly_income], "4.500,00");
  EXPECT_EQ(view.marks[Field::tf_mother_monthly_income], "\u201C4.500,00\u201D is read as 4.5.");
  // Among the notices (an income of 4.5 also leaves the mother below the self-support reserve).
  const auto hint = std::find_if(view.notices.begin(), view.notices.end(),
                                 [](const Notice& n) { return n.field == Field::tf_mother_monthly_income; });
  ASSERT_NE(hint, view.notices.end());
  EXPECT_EQ(hint->text, "The mother's monthly income: \u201C4.500,00\u201D is read as 4.5.");

  // Fixing the text clears the mark and the note.
  type(Field::tf_mother_monthly_income, "4500");
  EXPECT_EQ(view.marks[Field::tf_mother_monthly_income], "");
  for (const Notice& n : view.notices) EXPECT_NE(n.field, Field::tf_mother_monthly_income) << n.text;
}

// Overnights and counts of other children are read as whole numbers; a text
// that is not one was once cut short without a word ("273.5" read 273).
TEST_F(TypingTest, CountsThatAreNotWholeNumbersAreMarkedWithHowTheyRead) {
  form.rulesDidSelect(worksheet::Rules::Guidelines2025);
  type(Field::txtFldChild1, "Ann");
  const struct {
    const char* text;
    const char* note;  // nullptr: read in full, no mark
  } cases[] = {
      {"273.5", "\u201C273.5\u201D is read as 273."},
      {"1e2", "\u201C1e2\u201D is read as 1."},
      {"1,2", "\u201C1,2\u201D is read as 1."},
      {"12abc", "\u201C12abc\u201D is read as 12."},
      {"abc",
       "\u201C"
       "abc"
       "\u201D is read as 0."},
      {"2", nullptr},
      {" 3 ", nullptr},
      {"", nullptr},
  };
  for (Field field : {Field::tf_mother_no_overnights, Field::tf_father_no_overnights, Field::other_children_mther,
                      Field::other_children_fther}) {
    for (const auto& c : cases) {
      const std::string where = std::string(worksheet::fieldName(field)) + " = \"" + c.text + "\"";
      type(field, c.text);
      const auto partial = fieldsReadInPart(form.record());
      const bool listed = std::find(partial.begin(), partial.end(), field) != partial.end();
      EXPECT_EQ(listed, c.note != nullptr) << where;
      EXPECT_EQ(view.marks[field], c.note ? c.note : "") << where;
      bool noticed = false;
      for (const Notice& n : view.notices)
        noticed = noticed || (n.field == field && c.note && n.text.ends_with(c.note));
      EXPECT_EQ(noticed, c.note != nullptr) << where;
    }
    type(field, field == Field::tf_mother_no_overnights || field == Field::tf_father_no_overnights ? "182" : "0");
  }
}

TEST_F(TypingTest, ChildrenWarningIsANoticeUntilAChildIsNamed) {
  type(Field::tf_mother_monthly_income, "3000");
  EXPECT_TRUE(view.alerts.empty());
  ASSERT_FALSE(view.notices.empty());
  EXPECT_EQ(view.notices[0].kind, Notice::Kind::Warning);
  EXPECT_EQ(view.notices[0].text, "Please enter your children detail.");
  type(Field::txtFldChild1, "Ann");
  for (const Notice& n : view.notices) EXPECT_EQ(n.kind, Notice::Kind::Hint) << n.text;
}

// Each hint from a record set up for it; none of them changes a number.
TEST(WorksheetHints, EachConditionGivesItsHint) {
  struct Case {
    const char* what;
    int custody;
    const char* mother;  // overnights
    const char* father;
    const char* income;  // the mother's monthly income
    const char* combined;
    const char* expected;  // a piece of the one hint expected, nullptr for none
  };
  const Case cases[] = {
      {"a plain shared case", 0, "237", "128", "3000", "5000", nullptr},
      {"below 92 nights", 0, "300", "65", "3000", "5000", "The father has 65 overnights: Maryland's shared-custody"},
      {"92 nights", 0, "273", "92", "3000", "5000", "shared physical custody adjustment for 92 to 109"},
      {"109 nights", 0, "256", "109", "3000", "5000",
       "The father has 109 overnights: for cases filed since 1 October 2020"},
      {"110 nights", 0, "255", "110", "3000", "5000", nullptr},
      {"same-sex shared", 3, "80", "285", "3000", "5000", "Parent 1 has 80 overnights"},
      {"sole: no overnight minimum", 1, "365", "0", "3000", "5000", nullptr},
      {"overnights off 365", 1, "300", "0", "3000", "5000", "The overnights add up to 300, not 365."},
      {"above the schedule", 0, "237", "128", "3000", "35000", "combined adjusted income of $35,000 is above"},
      {"negative income", 0, "237", "128", "-500", "5000", "The mother's monthly income is negative (-$500)."},
  };
  for (const Case& c : cases) {
    worksheet::CaseRecord r;
    r.selectedIndexCustodyType = c.custody;
    r[Field::tf_mother_no_overnights] = c.mother;
    r[Field::tf_father_no_overnights] = c.father;
    r[Field::tf_mother_monthly_income] = c.income;
    r[Field::adjustedCombinedIncome] = c.combined;
    const std::vector<Notice> hints = worksheetHints(r);
    if (!c.expected) {
      EXPECT_TRUE(hints.empty()) << c.what << ": " << (hints.empty() ? "" : hints[0].text);
      continue;
    }
    ASSERT_EQ(hints.size(), 1u) << c.what;
    EXPECT_NE(hints[0].text.find(c.expected), std::string::npos) << c.what << ": " << hints[0].text;
    EXPECT_EQ(hints[0].kind, Notice::Kind::Hint);
  }
}

// Overnights outside the year are slips: each gets its hint, under any
// custody type, and the counts stay as typed (hints never change a number).
TEST_F(TypingTest, ImpossibleOvernightsGetAHint) {
  const struct {
    int custody;
    Field typedInto;
    const char* typed;
    const char* otherShows;               // the other parent's overnights afterwards
    std::vector<std::string> overnights;  // the hints about overnights, in order
  } cases[] = {
      {0,
       Field::tf_mother_no_overnights,
       "400",
       "-35",
       {"The mother has 400 overnights: a year has only 365 nights.",
        "The father has -35 overnights: a count of overnights cannot be below 0."}},
      {0,
       Field::tf_father_no_overnights,
       "-5",
       "370",
       {"The mother has 370 overnights: a year has only 365 nights.",
        "The father has -5 overnights: a count of overnights cannot be below 0."}},
      {0,
       Field::tf_mother_no_overnights,
       "365",
       "0",
       {"The father has 0 overnights: Maryland's shared-custody guideline applies only when each parent has at "
        "least 92 overnights a year (25 %)."}},
      {3,
       Field::tf_mother_no_overnights,
       "400",
       "-35",
       {"Parent 1 has 400 overnights: a year has only 365 nights.",
        "Parent 2 has -35 overnights: a count of overnights cannot be below 0."}},
      // Under a sole type the counts are fixed at 365 and 0 whatever is typed: nothing to point out.
      {1, Field::tf_mother_no_overnights, "400", "0", {}},
      {2, Field::tf_father_no_overnights, "-5", "0", {}},
      {1, Field::tf_mother_no_overnights, "365", "0", {}},
  };
  // The classic worksheet's hints; under the newer rules the worksheet's own notes speak of the thresholds.
  form.rulesDidSelect(worksheet::Rules::Classic);
  type(Field::txtFldChild1, "Ann");
  type(Field::tf_mother_monthly_income, "3000");
  type(Field::tf_father_monthly_income, "2000");
  for (const auto& c : cases) {
    form.custodyTypeDidSelected(c.custody);
    type(c.typedInto, c.typed);
    const Field other =
        c.typedInto == Field::tf_mother_no_overnights ? Field::tf_father_no_overnights : Field::tf_mother_no_overnights;
    EXPECT_EQ(form.record()[c.typedInto],
              worksheet::isSharedCustody(c.custody) ? std::string(c.typed) : std::string("365"));
    EXPECT_EQ(form.record()[other], c.otherShows) << c.typed;
    std::vector<std::string> hints;
    for (const Notice& n : view.notices)
      if (n.text.find("overnights") != std::string::npos) hints.push_back(n.text);
    EXPECT_EQ(hints, c.overnights) << c.custody << " " << c.typed;
  }
}

}  // namespace
}  // namespace form
