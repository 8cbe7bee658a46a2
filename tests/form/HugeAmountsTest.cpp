// Amounts no worksheet can carry to a meaningful order ("1e39", twenty nines):
// they are marked like a text read in part, and neither the form, the printed
// worksheet nor the 2020 worksheet shows "inf", "nan" or a wrapped integer.
// The sanitizer build runs this table too, so it also guards against undefined
// behaviour on the way (a negated INT64_MIN, an out-of-range conversion).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FakeFormView.h"
#include "worksheet/Guidelines2020.h"
#include "form/MoneyText.h"
#include "worksheet/ReadingRules.h"
#include "form/TeskCalFormController.h"
#include "WorksheetSupport.h"
#include "pdf/WorksheetValueMap.h"

namespace form {
namespace {

using test::FakeFormView;
using worksheet::Field;

using worksheet::test::shipped;

// Texts that read beyond the largest amount, each marked.
const char* const kHugeAmounts[] = {
    "99999999999999999999", "-99999999999999999999", "1e39",    "-1e39", "3e38", "-3e38", "1e999", "1e12",
    "9223372036854775808",  "18446744073709551616",  "1e20abc",
};

// What no printed amount may be: infinite, not a number, or a 64-bit integer wrapped round.
bool looksBroken(const std::string& text) {
  return text.find("inf") != std::string::npos || text.find("nan") != std::string::npos ||
         text.find("922337203685477") != std::string::npos;
}

class MarkingView : public FakeFormView {
 public:
  void markField(Field field, const std::string& note) override { marks[field] = note; }
  void showNotices(const std::vector<Notice>& shown) override { notices = shown; }
  std::map<Field, std::string> marks;
  std::vector<Notice> notices;
};

class HugeAmounts : public ::testing::TestWithParam<int> {};

TEST_P(HugeAmounts, AreMarkedAndNeverReachThePaperBroken) {
  const int custody = GetParam();
  for (const char* huge : kHugeAmounts) {
    for (Field field : moneyFields()) {
      MarkingView view;
      TeskCalFormController form(view, shipped());
      form.viewDidLoad();
      form.custodyTypeDidSelected(custody);
      auto type = [&](Field f, const std::string& text) { test::typeInto(form, f, text); };
      type(Field::txtFldChild1, "Ann");
      type(Field::tf_mother_monthly_income, "6000");
      type(Field::tf_father_monthly_income, "4000");
      type(field, huge);
      const std::string where = std::string(huge) + " in " + std::string(worksheet::fieldName(field)) + ", custody " +
                                std::to_string(custody);

      // Marked like a text read in part: the field, the message bar, the CLI's list.
      EXPECT_NE(view.marks[field].find("beyond the largest amount"), std::string::npos) << where;
      const auto partial = fieldsReadInPart(form.record());
      EXPECT_NE(std::find(partial.begin(), partial.end(), field), partial.end()) << where;
      bool noticed = false;
      for (const Notice& n : view.notices) noticed = noticed || n.field == field;
      EXPECT_TRUE(noticed) << where;

      for (Field f : worksheet::allFields()) {
        if (f == field) continue;
        EXPECT_FALSE(looksBroken(form.record()[f]))
            << where << ": " << worksheet::fieldName(f) << " shows " << form.record()[f];
      }
      worksheet::test::RecordingAlerts alerts;
      // The typed text itself is printed as typed; every computed value must be sound.
      pdf::addWorksheetValues(form.record(), shipped(), alerts, [&](std::string_view key, std::string_view value) {
        if (value == huge) return;
        EXPECT_FALSE(looksBroken(std::string(value))) << where << ": " << key << " prints " << value;
      });

      // The 2020 worksheet holds the same amounts to the same largest amount.
      EXPECT_EQ(std::llabs(worksheet::guidelines2020::wholeDollars(huge)), worksheet::guidelines2020::kMaxAmount)
          << huge;
      const auto result = worksheet::guidelines2020::compute(form.record(), shipped());
      EXPECT_FALSE(looksBroken(result.motherRecommendation)) << where;
      EXPECT_FALSE(looksBroken(result.fatherRecommendation)) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCustodyType, HugeAmounts, ::testing::Range(0, 6));

TEST(HugeAmounts, HugeOvernightsPrintNoBrokenLine) {
  for (const char* huge : kHugeAmounts) {
    MarkingView view;
    TeskCalFormController form(view, shipped());
    form.viewDidLoad();
    form.custodyTypeDidSelected(worksheet::kCustodyShared);
    form.record()[Field::txtFldChild1] = "Ann";
    form.record()[Field::tf_mother_monthly_income] = "6000";
    form.record()[Field::tf_father_monthly_income] = "4000";
    form.record()[Field::tf_mother_wrk_rltd_expense] = "900";
    form.record()[Field::tf_mother_no_overnights] = huge;
    form.record()[Field::tf_father_no_overnights] = huge;
    worksheet::test::RecordingAlerts alerts;
    worksheet::refreshUI(form.record(), std::nullopt, shipped(), alerts);
    pdf::addWorksheetValues(form.record(), shipped(), alerts, [&](std::string_view key, std::string_view value) {
      if (value == huge) return;
      EXPECT_FALSE(looksBroken(std::string(value))) << huge << ": " << key << " prints " << value;
    });
  }
}

// Which texts are marked, and how the note reads: exactly the amounts the
// 2020 worksheet holds to its largest amount (its whole dollars, half away
// from zero, would pass 999,999,999,999).
TEST(HugeAmounts, MarkedExactlyWhereThe2020WorksheetHoldsTheAmount) {
  const struct {
    const char* text;
    long long held2020;
    const char* note;  // nullptr: not marked
  } cases[] = {
      {"1000000000", 1'000'000'000, nullptr},
      {"999999999999", 999'999'999'999, nullptr},
      {"999999999999.4", 999'999'999'999, nullptr},
      {"999999999999.5", 999'999'999'999,
       "\u201C999999999999.5\u201D is beyond the largest amount the worksheet computes and is read as 999999999999."},
      {"-1e39", -999'999'999'999,
       "\u201C-1e39\u201D is beyond the largest amount the worksheet computes and is read as -999999999999."},
      {" 99999999999999999999 ", 999'999'999'999,
       "\u201C99999999999999999999\u201D is beyond the largest amount the worksheet computes and is read as "
       "999999999999."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(worksheet::guidelines2020::wholeDollars(c.text), c.held2020) << c.text;
    EXPECT_EQ(readsOnlyInPart(c.text), c.note != nullptr) << c.text;
    if (c.note) {
      EXPECT_EQ(readingNote(c.text), c.note);
    }
  }
}

}  // namespace
}  // namespace form
