#include "NoteEditorDialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "WindowGeometry.h"

namespace app {

std::optional<std::string> NoteEditorDialog::run(wxWindow* parent, const std::string& title, const std::string& text) {
  wxDialog dialog(parent, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxSize(440, 420),
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  dialog.SetName("NoteEditor");
  dialog.SetMinSize(wxSize(400, 400));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // Cancel and Done at the top, where the eye is when the note is opened.
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(&dialog, wxID_CANCEL, "Cancel"));
  buttons->AddStretchSpacer();
  auto* done = new wxButton(&dialog, wxID_OK, "Done");
  done->SetDefault();
  buttons->Add(done);
  sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  auto* editor = new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE);
  editor->SetName("noteText");
  sizer->Add(editor, 1, wxEXPAND | wxALL, 10);
  dialog.SetSizer(sizer);
  placeInWorkArea(&dialog, "note-editor", wxSize(440, 420));
  editor->SetFocus();
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return editor->GetValue().utf8_string();
}

}  // namespace app
