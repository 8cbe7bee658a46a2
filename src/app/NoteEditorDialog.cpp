#include "app/NoteEditorDialog.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/SmallDialog.h"

namespace app {

std::optional<std::string> NoteEditorDialog::run(wxWindow* parent, const std::string& title, const std::string& text) {
  SmallDialog dialog(parent, wxString::FromUTF8(title), "NoteEditor", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  dialog.SetMinSize(wxSize(400, 400));
  // Cancel and Done at the top, where the eye is when the note is opened.
  wxSizer* buttons = dialog.makeButtons(&dialog, wxID_OK, "Done");
  auto* editor =
      new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
  editor->SetName("noteText");
  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(editor, 1, wxEXPAND);
  dialog.layOut(&dialog, content, buttons, SmallDialog::ButtonsAt::Top);
  dialog.place("note-editor", wxSize(440, 420));
  editor->SetFocus();
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return editor->GetValue().utf8_string();
}

}  // namespace app
