#pragma once
// The form's text field: tells the form when it gains focus, when the user
// starts changing it and when an edit ends (focus leaves or Enter).

#include <wx/textctrl.h>

#include <functional>

#include "worksheet/CaseRecord.h"

namespace app {

class FocusableTextField : public wxTextCtrl {
 public:
  struct Listener {
    std::function<void(worksheet::Field)> becameFirstResponder;
    std::function<void(worksheet::Field)> beganEditing;
    std::function<void(worksheet::Field, const std::string&)> textChanged;
    std::function<void(worksheet::Field)> endedEditing;
    // The keyboard left the field (after the edit, if any, ended).
    std::function<void(worksheet::Field)> lostFocus;
  };

  FocusableTextField(wxWindow* parent, worksheet::Field field, const Listener& listener, long style = 0,
                     const wxSize& size = wxDefaultSize);

  worksheet::Field field() const { return field_; }
  // Sets the text without it counting as the user's edit.
  void showText(const std::string& text);
  // Ends an edit in progress as if the user had pressed Enter (a menu command
  // or closing the window must see the value just typed).
  void endEditing();
  bool isEditing() const { return editing_; }
  // A computed field can be clicked to copy its text, but Tab passes it by.
  bool AcceptsFocusFromKeyboard() const override { return IsEditable() && wxTextCtrl::AcceptsFocusFromKeyboard(); }

 private:
  void onSetFocus(wxFocusEvent& event);
  void onKillFocus(wxFocusEvent& event);
  void onText(wxCommandEvent& event);
  void onEnter(wxCommandEvent& event);

  worksheet::Field field_;
  const Listener& listener_;
  bool editing_ = false;
};

}  // namespace app
