/*
 * Looks up a field's note tag and keeps the two note maps of a case, each keyed by the decimal
 * text of a tag.
 */
#include "casefile/FieldNotes.h"

namespace casefile {

// A linear scan of kFieldTags. No entry there has tag 0, so 0 marks a field without notes.
int fieldTag(worksheet::Field field) {
  for (const FieldTag& entry : kFieldTags)
    if (entry.field == field) return entry.tag;
  return 0;
}

std::string noteKey(int tag) { return std::to_string(tag); }

std::string_view noteTitle(NoteKind kind) { return kind == NoteKind::Footnote ? "Footnote" : "Comment"; }

std::string FieldNotes::text(NoteKind kind, int tag) const {
  const NoteMap& notes = map(kind);
  const auto found = notes.find(noteKey(tag));
  return found == notes.end() ? std::string() : found->second;
}

void FieldNotes::storeFromEditor(std::string_view editorTitle, int tag, std::string text) {
  // Only the exact title "Footnote" selects footnotes; any other title writes a comment.
  NoteMap& notes = editorTitle == "Footnote" ? dictFootNotes : dictCommentsNotes;
  notes.insert_or_assign(noteKey(tag), std::move(text));
}

void FieldNotes::clear() {
  dictFootNotes.clear();
  dictCommentsNotes.clear();
}

}  // namespace casefile
