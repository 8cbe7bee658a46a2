#include "app/FocusableTextField.h"

namespace app {

FocusableTextField::FocusableTextField(wxWindow* parent, worksheet::Field field, const Listener& listener, long style,
                                       const wxSize& size)
    // Enter ends the edit, except in a multi-line field, where it starts a new line.
    : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, size,
                 style | ((style & wxTE_MULTILINE) ? 0 : wxTE_PROCESS_ENTER)),
      field_(field),
      listener_(listener) {
  SetName(wxString::FromUTF8(std::string(worksheet::fieldName(field))));
  Bind(wxEVT_SET_FOCUS, &FocusableTextField::onSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &FocusableTextField::onKillFocus, this);
  Bind(wxEVT_TEXT, &FocusableTextField::onText, this);
  if (!IsMultiLine()) Bind(wxEVT_TEXT_ENTER, &FocusableTextField::onEnter, this);
}

void FocusableTextField::showText(const std::string& text) {
  const wxString value = wxString::FromUTF8(text);
  if (GetValue() != value) ChangeValue(value);
}

void FocusableTextField::onSetFocus(wxFocusEvent& event) {
  event.Skip();
  if (listener_.becameFirstResponder) listener_.becameFirstResponder(field_);
}

void FocusableTextField::onText(wxCommandEvent& event) {
  event.Skip();
  if (!editing_) {
    editing_ = true;
    if (listener_.beganEditing) listener_.beganEditing(field_);
  }
  if (listener_.textChanged) listener_.textChanged(field_, GetValue().utf8_string());
}

void FocusableTextField::onKillFocus(wxFocusEvent& event) {
  event.Skip();
  // The edit ends now, before the next field becomes current: Tab, Shift+Tab
  // and a click all end it for this field.
  endEditing();
  if (listener_.lostFocus) listener_.lostFocus(field_);
}

void FocusableTextField::onEnter(wxCommandEvent&) { endEditing(); }

void FocusableTextField::endEditing() {
  // Only an edit ends an editing session; tabbing through a field changes nothing.
  if (!editing_) return;
  editing_ = false;
  if (listener_.endedEditing) listener_.endedEditing(field_);
}

}  // namespace app
