#pragma once
// The case record: the worksheet form's texts, held under the form's field
// names, plus the choices of the form's pop-ups and court buttons.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/GuidelineLaw.h"

namespace worksheet {

// Every text field and label of the form, named exactly as on the form.
#define TESK_WORKSHEET_FIELDS(X)             \
  X(tf_case_number)                          \
  X(tf_plaintiff_name)                       \
  X(tf_defendant_name)                       \
  X(tf_plaintiff_address)                    \
  X(tf_plaintiff_city_state_zip)             \
  X(tf_plaintiff_telephone)                  \
  X(tf_plaintiff_email)                      \
  X(tf_defendant_address)                    \
  X(tf_defendant_city_state_zip)             \
  X(tf_defendant_telephone)                  \
  X(tf_defendant_email)                      \
  X(txtFldChild1)                            \
  X(txtFldChild2)                            \
  X(txtFldChild3)                            \
  X(txtFldChild4)                            \
  X(txtFldChild5)                            \
  X(txtFldChild6)                            \
  X(tf_bdate1)                               \
  X(tf_bdate2)                               \
  X(tf_bdate3)                               \
  X(tf_bdate4)                               \
  X(tf_bdate5)                               \
  X(tf_bdate6)                               \
  X(tf_date)                                 \
  X(tf_preparer)                             \
  X(tf_mother_monthly_income)                \
  X(tf_father_monthly_income)                \
  X(tf_mother_childsupport_payment)          \
  X(tf_father_childsupport_payment)          \
  X(tf_mother_alimony_paid)                  \
  X(tf_father_alimony_paid)                  \
  X(tf_mother_alimony_awarded)               \
  X(tf_father_alimony_awarded)               \
  X(other_children_mther)                    \
  X(other_children_fther)                    \
  X(dependency_benefits_mther)               \
  X(dependency_benefits_fther)               \
  X(tf_mother_wrk_rltd_expense)              \
  X(tf_father_wrk_rltd_expense)              \
  X(tf_mother_health_insurance_payment)      \
  X(tf_father_health_insurance_payment)      \
  X(tf_mother_extraordinary_medical_expense) \
  X(tf_father_extraordinary_medical_expense) \
  X(tf_cash_medical_support)                 \
  X(tf_father_cash_medical_support)          \
  X(tf_mother_additional_expense)            \
  X(tf_father_additional_expense)            \
  X(tf_mother_no_overnights)                 \
  X(tf_father_no_overnights)                 \
  X(tf_mother_adjusted_actual_income)        \
  X(tf_father_adjusted_actual_income)        \
  X(combinedIncome)                          \
  X(adjustedCombinedIncome)                  \
  X(lblPercentgAdjustedActIncomMother)       \
  X(lblPercentgAdjustedActIncomFather)       \
  X(tf_mother_recomend_child_support)        \
  X(tf_father_recomend_child_support)        \
  X(worksheet_comments)

enum class Field : std::size_t {
#define TESK_ENUM_ENTRY(name) name,
  TESK_WORKSHEET_FIELDS(TESK_ENUM_ENTRY)
#undef TESK_ENUM_ENTRY
};

inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::worksheet_comments) + 1;

std::string_view fieldName(Field field);
// All fields in declaration order, for loops over the whole record.
const std::array<Field, kFieldCount>& allFields();

inline constexpr std::array<Field, 6> kChildNameFields = {Field::txtFldChild1, Field::txtFldChild2,
                                                          Field::txtFldChild3, Field::txtFldChild4,
                                                          Field::txtFldChild5, Field::txtFldChild6};
inline constexpr std::array<Field, 6> kBirthDateFields = {Field::tf_bdate1, Field::tf_bdate2, Field::tf_bdate3,
                                                          Field::tf_bdate4, Field::tf_bdate5, Field::tf_bdate6};

// The custody pop-up's entries by index; the mother's fields hold Parent 1 and
// the father's fields Parent 2 in the same-sex types.
enum CustodyIndex : int {
  kCustodyShared = 0,
  kCustodySoleMother = 1,
  kCustodySoleFather = 2,
  kCustodySharedSameSex = 3,
  kCustodySoleParent1 = 4,
  kCustodySoleParent2 = 5,
};
// The types whose parents are Parent 1 and Parent 2 rather than mother and father.
inline bool isSameSexCustody(int custodyIndex) {
  return custodyIndex == kCustodySharedSameSex || custodyIndex == kCustodySoleParent1 ||
         custodyIndex == kCustodySoleParent2;
}
// A parent by the fields that hold that parent's values: the mother's are
// Parent 1's in the same-sex types, the father's Parent 2's.
enum class Parent { Mother, Father };
inline Parent otherParent(Parent parent) { return parent == Parent::Mother ? Parent::Father : Parent::Mother; }
const std::vector<std::string>& custodyTitles();
const std::vector<std::string>& countyTitles();
// The title to show or print for a stored county title. Two stored titles
// carry old typos that case files keep for compatibility ("St.Mary 's County,
// Maryland", "Queen Anne's County Maryland"); they read correctly here. Any
// other text comes back unchanged.
std::string countyDisplayTitle(std::string_view storedTitle);

// The rules a case is computed under, each named for the cases it serves:
// - Guidelines2025: the current guidelines, for cases filed on or after
//   1 October 2025 (the 92-overnight shared custody test of October 2020, the
//   schedule to $30,000 of July 2022, the multifamily adjustment of line 1d);
// - Guidelines2022: cases filed 1 July 2022 to 30 September 2025, the same
//   without line 1d;
// - Classic: the worksheet earlier versions of this program printed (the
//   structure before October 2020 with today's schedule), kept to reproduce
//   such a worksheet.
// Cases filed 1 October 2020 to 30 June 2022 used the schedule before July
// 2022, which the program does not ship, so no set serves them. The other
// children in each parent's home (other_children_mther, other_children_fther:
// whole numbers, line 1d) and the worksheet's comments (worksheet_comments)
// belong to the guidelines; the classic worksheet ignores them.
enum class Rules { Classic, Guidelines2022, Guidelines2025 };
// Every set, as the pop-up offers them: the current guidelines first.
inline constexpr std::array<Rules, 3> kAllRules = {Rules::Guidelines2025, Rules::Guidelines2022, Rules::Classic};
// Worksheets A, B and C rather than the classic worksheet.
inline constexpr bool isGuidelines(Rules rules) { return rules != Rules::Classic; }
// Whether line 1d (the multifamily adjustment) is part of the computation.
inline constexpr bool hasMultifamilyAdjustment(Rules rules) { return rules == Rules::Guidelines2025; }
// How case files, settings and the command line name the rules: "2025-10-01",
// "2022-07-01" and "classic".
std::string_view rulesName(Rules rules);
// The rules a name stands for; nothing for any other text. "2020-10-01", the
// name the previous version wrote for the current guidelines, reads as them.
std::optional<Rules> rulesFromName(std::string_view name);
// The set's name for people, with the cases it serves: "Current guidelines
// (cases filed on or after Oct 1, 2025)", "Cases filed Jul 1, 2022 – Sep 30,
// 2025", "Classic worksheet (earlier versions of this program)".
std::string_view rulesTitle(Rules rules);
// The same, short enough for a strip or a chart's legend: "Current guidelines",
// "Guidelines of Jul 2022", "Classic worksheet".
std::string_view rulesShortTitle(Rules rules);

bool isSharedCustody(int custodyIndex);    // 0 and 3
bool isMotherCustodial(int custodyIndex);  // 1 and 4
bool isFatherCustodial(int custodyIndex);  // 2 and 5

// The overnights a custody type proposes, as the fields show them: a shared
// case 237 and 128, a sole one the whole year with the custodial parent.
struct Overnights {
  const char* mother;
  const char* father;
};
Overnights defaultOvernights(int custodyIndex);

struct CaseRecord {
  std::array<std::string, kFieldCount> texts{};

  // popup_custody_type: index and title of the selected entry.
  int selectedIndexCustodyType = kCustodyShared;
  std::string strSharedType = "Shared";
  // countryPopUp: the selected county's title.
  std::string county;
  // btnCircuitRadio on (Circuit Court), else btnDistanceRadio (District Court).
  bool circuitCourt = true;
  // The pop-up beside the court: which rules compute the case.
  Rules rules = Rules::Classic;

  // Working copies of the percentage labels, refreshed by every recommendation.
  std::string strLblAdualMotherPercentage;
  std::string strLblAdualFatherPercentage;

  std::string& operator[](Field f) { return texts[static_cast<std::size_t>(f)]; }
  const std::string& operator[](Field f) const { return texts[static_cast<std::size_t>(f)]; }
};

}  // namespace worksheet
