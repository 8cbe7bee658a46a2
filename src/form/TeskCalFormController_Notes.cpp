// The footnote and comment of the field being edited, in the note editor.
#include "form/TeskCalFormController.h"

namespace form {

void TeskCalFormController::openNote(casefile::NoteKind kind) {
  // The tag is taken now: Done stores under the field that was current when
  // the editor opened. With no current field (after a recomputation) it is 0.
  const int tag = currentField ? casefile::fieldTag(*currentField) : 0;
  const std::string title(casefile::noteTitle(kind));
  const std::optional<std::string> edited = view_.runNoteEditor(title, notes.text(kind, tag));
  // Cancel stores nothing; Done stores the whole text, even when empty.
  if (edited) notes.storeFromEditor(title, tag, *edited);
  updateWindowTitle();
}

void TeskCalFormController::btnCommentClicked() { openNote(casefile::NoteKind::Comment); }

void TeskCalFormController::btnFootNoteBesidesInputieldClicked() { openNote(casefile::NoteKind::Footnote); }

}  // namespace form
