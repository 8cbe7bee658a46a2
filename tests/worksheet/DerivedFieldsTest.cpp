#include <gtest/gtest.h>

#include "WorksheetSupport.h"
#include "worksheet/Worksheet.h"

namespace worksheet {
namespace {

using test::makeRecord;

struct PercentCase {
  const char* name;
  const char* motherIncome;
  const char* fatherIncome;
  const char* motherLabel;
  const char* fatherLabel;
  const char* combined;
};

// Adjusted incomes -> labels ("%.1f%%", capped at 100 %, a bare "0" without positive income).
const PercentCase kPercentCases[] = {
    {"both zero", "0", "0", "0", "0", "0"},
    {"both empty", "", "", "0", "0", "0"},
    {"negative partner caps the share", "3000", "-500", "100.0%", "0", "2500"},
    {"plain split", "3000", "2000", "60.0%", "40.0%", "5000"},
    {"thirds", "1000", "2000", "33.3%", "66.7%", "3000"},
    {"both negative", "-10", "-20", "0", "0", "-30"},
};

TEST(DerivedFields, PercentageLabelsAndAdjustedCombinedIncome) {
  for (const PercentCase& c : kPercentCases) {
    CaseRecord r = makeRecord(
        {{Field::tf_mother_monthly_income, c.motherIncome}, {Field::tf_father_monthly_income, c.fatherIncome}});
    recomputeDerivedFields(r, std::nullopt);
    EXPECT_EQ(r[Field::lblPercentgAdjustedActIncomMother], c.motherLabel) << c.name;
    EXPECT_EQ(r[Field::lblPercentgAdjustedActIncomFather], c.fatherLabel) << c.name;
    EXPECT_EQ(r[Field::adjustedCombinedIncome], c.combined) << c.name;
  }
}

TEST(DerivedFields, AdjustedIncomeSubtractsPaymentsAndAddsAlimonyAwarded) {
  CaseRecord r = makeRecord({{Field::tf_mother_monthly_income, "4000"},
                             {Field::tf_mother_alimony_paid, "250.5"},
                             {Field::tf_father_monthly_income, "1,250"},
                             {Field::tf_father_childsupport_payment, "100"},
                             {Field::tf_father_alimony_awarded, "-50"}});
  recomputeDerivedFields(r, std::nullopt);
  EXPECT_EQ(r[Field::tf_mother_adjusted_actual_income], "3750");  // 3749.5 to the even neighbour
  EXPECT_EQ(r[Field::tf_father_adjusted_actual_income], "-149");  // "1,250" reads 1
  EXPECT_EQ(r[Field::combinedIncome], "4001");
  EXPECT_EQ(r[Field::adjustedCombinedIncome], "3601");
}

struct MirrorCase {
  const char* name;
  int custody;
  Field edited;
  const char* typed;
  Field mirror;
  const char* before;
  const char* after;
};

// The field whose editing ended decides what is mirrored into its partner.
const MirrorCase kMirrorCases[] = {
    {"mother awards 500", kCustodyShared, Field::tf_mother_alimony_awarded, "500", Field::tf_father_alimony_awarded, "",
     "-500"},
    {"father awards 120.5", kCustodySoleMother, Field::tf_father_alimony_awarded, "120.5",
     Field::tf_mother_alimony_awarded, "", "-120"},
    {"cleared award writes 0", kCustodyShared, Field::tf_mother_alimony_awarded, "", Field::tf_father_alimony_awarded,
     "-500", "0"},
    {"shared overnights", kCustodyShared, Field::tf_mother_no_overnights, "200", Field::tf_father_no_overnights, "128",
     "165"},
    {"same-sex shared overnights", kCustodySharedSameSex, Field::tf_father_no_overnights, "100",
     Field::tf_mother_no_overnights, "237", "265"},
    {"no clamping", kCustodyShared, Field::tf_mother_no_overnights, "400", Field::tf_father_no_overnights, "128",
     "-35"},
    {"overnights read as integers", kCustodyShared, Field::tf_mother_no_overnights, "200.9",
     Field::tf_father_no_overnights, "128", "165"},
    {"no overnight mirror under sole mother", kCustodySoleMother, Field::tf_mother_no_overnights, "200",
     Field::tf_father_no_overnights, "0", "0"},
    {"no overnight mirror under sole parent 2", kCustodySoleParent2, Field::tf_father_no_overnights, "200",
     Field::tf_mother_no_overnights, "0", "0"},
};

TEST(DerivedFields, MirrorsOnlyFromTheEditedField) {
  for (const MirrorCase& c : kMirrorCases) {
    CaseRecord r = makeRecord({{c.edited, c.typed}, {c.mirror, c.before}}, c.custody);
    recomputeDerivedFields(r, c.edited);
    EXPECT_EQ(r[c.mirror], c.after) << c.name;
    EXPECT_EQ(r[c.edited], c.typed) << c.name;
  }
}

TEST(DerivedFields, OtherEditsLeaveMirrorsAlone) {
  CaseRecord r = makeRecord({{Field::tf_mother_alimony_awarded, "500"},
                             {Field::tf_father_alimony_awarded, "7"},
                             {Field::tf_mother_no_overnights, "200"},
                             {Field::tf_father_no_overnights, "128"}});
  recomputeDerivedFields(r, Field::tf_mother_monthly_income);
  EXPECT_EQ(r[Field::tf_father_alimony_awarded], "7");
  EXPECT_EQ(r[Field::tf_father_no_overnights], "128");
}

}  // namespace
}  // namespace worksheet
