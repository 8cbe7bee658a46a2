// Field notes: a footnote and a comment per input field, keyed by the decimal
// text of the field's tag. The tags below are stored in users' case files, so
// a tag, once given, is never changed or reused.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "worksheet/CaseRecord.h"

namespace casefile {

struct FieldTag {
  worksheet::Field field;
  int tag;
};

// Every text field that can carry notes, with its tag for good. The mother's
// money column is 1001..1012 and the father's 1013..1024 in the worksheet's
// order, so 1010 is the mother's cash medical support and 1022 the father's.
// Fields added later take the next free tags (the other children 1025 and
// 1026, the worksheet's comments 6).
inline constexpr std::array<FieldTag, 44> kFieldTags = {{
    {worksheet::Field::tf_case_number, 1},
    {worksheet::Field::tf_plaintiff_name, 2},
    {worksheet::Field::tf_defendant_name, 3},
    {worksheet::Field::tf_date, 4},
    {worksheet::Field::tf_preparer, 5},
    {worksheet::Field::txtFldChild1, 101},
    {worksheet::Field::txtFldChild2, 102},
    {worksheet::Field::txtFldChild3, 103},
    {worksheet::Field::txtFldChild4, 104},
    {worksheet::Field::txtFldChild5, 105},
    {worksheet::Field::txtFldChild6, 106},
    {worksheet::Field::tf_bdate1, 111},
    {worksheet::Field::tf_bdate2, 112},
    {worksheet::Field::tf_bdate3, 113},
    {worksheet::Field::tf_bdate4, 114},
    {worksheet::Field::tf_bdate5, 115},
    {worksheet::Field::tf_bdate6, 116},
    {worksheet::Field::tf_mother_monthly_income, 1001},
    {worksheet::Field::tf_mother_childsupport_payment, 1002},
    {worksheet::Field::tf_mother_alimony_paid, 1003},
    {worksheet::Field::tf_mother_alimony_awarded, 1004},
    {worksheet::Field::tf_mother_adjusted_actual_income, 1005},
    {worksheet::Field::tf_mother_no_overnights, 1006},
    {worksheet::Field::tf_mother_wrk_rltd_expense, 1007},
    {worksheet::Field::tf_mother_health_insurance_payment, 1008},
    {worksheet::Field::tf_mother_extraordinary_medical_expense, 1009},
    {worksheet::Field::tf_cash_medical_support, 1010},
    {worksheet::Field::tf_mother_additional_expense, 1011},
    {worksheet::Field::tf_mother_recomend_child_support, 1012},
    {worksheet::Field::tf_father_monthly_income, 1013},
    {worksheet::Field::tf_father_childsupport_payment, 1014},
    {worksheet::Field::tf_father_alimony_paid, 1015},
    {worksheet::Field::tf_father_alimony_awarded, 1016},
    {worksheet::Field::tf_father_adjusted_actual_income, 1017},
    {worksheet::Field::tf_father_no_overnights, 1018},
    {worksheet::Field::tf_father_wrk_rltd_expense, 1019},
    {worksheet::Field::tf_father_health_insurance_payment, 1020},
    {worksheet::Field::tf_father_extraordinary_medical_expense, 1021},
    {worksheet::Field::tf_father_cash_medical_support, 1022},
    {worksheet::Field::tf_father_additional_expense, 1023},
    {worksheet::Field::tf_father_recomend_child_support, 1024},
    {worksheet::Field::other_children_mther, 1025},
    {worksheet::Field::other_children_fther, 1026},
    {worksheet::Field::worksheet_comments, 6},
}};

inline constexpr int kMotherCashMedicalTag = 1010;
inline constexpr int kFatherCashMedicalTag = 1022;

// The field's tag, or 0 for a field that carries no notes (the labels).
int fieldTag(worksheet::Field field);
// The note maps' key: the tag in decimal, no leading zeros.
std::string noteKey(int tag);

using NoteMap = std::map<std::string, std::string>;

enum class NoteKind { Footnote, Comment };
// The editor's window title, which also tells Done which map to write.
std::string_view noteTitle(NoteKind kind);

// The two note maps of a case.
struct FieldNotes {
  NoteMap dictFootNotes;
  NoteMap dictCommentsNotes;

  NoteMap& map(NoteKind kind) { return kind == NoteKind::Footnote ? dictFootNotes : dictCommentsNotes; }
  const NoteMap& map(NoteKind kind) const { return kind == NoteKind::Footnote ? dictFootNotes : dictCommentsNotes; }
  // The note of a field; a missing entry reads as empty text.
  std::string text(NoteKind kind, int tag) const;
  // Done: the editor's whole text goes under the tag captured when the
  // editor opened. An empty text stays as an empty entry.
  void storeFromEditor(std::string_view editorTitle, int tag, std::string text);
  void clear();
};

}  // namespace casefile
