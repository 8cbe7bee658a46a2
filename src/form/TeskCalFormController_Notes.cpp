// The footnote and comment of the field being edited, in the note editor.
#include "form/TeskCalFormController.h"

#include "form/FieldHelp.h"
#include "worksheet/Worksheet.h"

namespace form {

namespace {

// The field a note belongs to, as the editor's title names it: "the
// mother's monthly income", "Child's name 2", "Case number".
std::string noteFieldName(const worksheet::CaseRecord& record, worksheet::Field field) {
  const std::string described = describeField(record, field);
  if (described != worksheet::fieldName(field)) return described;
  const FieldHelp* help = fieldHelp(worksheet::fieldName(field));
  if (!help) return described;
  const std::string name(help->label);
  // The six children share a line of help; the number tells them apart.
  if (help->controls[1].empty()) return name;
  for (std::size_t i = 0; i < help->controls.size(); ++i)
    if (help->controls[i] == worksheet::fieldName(field)) return name + " " + std::to_string(i + 1);
  return name;
}

}  // namespace

void TeskCalFormController::openNote(casefile::NoteKind kind) {
  // The tag is taken now: Done stores under the field that was current when
  // the editor opened. With no current field (after a recomputation) it is 0.
  const int tag = currentField_ ? casefile::fieldTag(*currentField_) : 0;
  const std::string title(casefile::noteTitle(kind));
  // The editor names the field, so a note is never written to the wrong one.
  const std::string shownTitle = currentField_ ? title + " \u2014 " + noteFieldName(record_, *currentField_) : title;
  const std::optional<std::string> edited = view_.runNoteEditor(shownTitle, notes_.text(kind, tag));
  // Cancel stores nothing; Done stores the whole text, even when empty.
  if (edited) notes_.storeFromEditor(title, tag, *edited);
  updateWindowTitle();
}

void TeskCalFormController::btnCommentClicked() { openNote(casefile::NoteKind::Comment); }

void TeskCalFormController::btnFootNoteBesidesInputieldClicked() { openNote(casefile::NoteKind::Footnote); }

}  // namespace form
