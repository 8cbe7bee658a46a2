#pragma once
// The base of the program's small dialogs (note editor, rate converter,
// relationship and state, calendar): one spacing, one button row, Enter and
// Escape doing what the buttons say, and a place inside the work area.

#include <wx/dialog.h>

class wxSizer;

namespace app {

class SmallDialog : public wxDialog {
 public:
  // Room around a dialog's content, and between its controls and buttons.
  static constexpr int kMargin = 12;
  static constexpr int kGap = 8;

  enum class ButtonsAt { Top, Bottom };

  SmallDialog(wxWindow* parent, const wxString& title, const char* name, long style = wxDEFAULT_DIALOG_STYLE);

  // Cancel (when `cancel`) and the affirmative button, which is the default:
  // Enter presses it, and Escape presses Cancel, or the affirmative button
  // when there is no Cancel. `surface` is the window the buttons go on.
  wxSizer* makeButtons(wxWindow* surface, wxWindowID affirmative, const wxString& label, const char* name = "",
                       bool cancel = true);

  // Sets the content with the button row on `surface` (this dialog or a panel
  // filling it), kMargin all round. At the top the row spans the dialog, Cancel
  // at the left; at the bottom it sits at the right.
  void layOut(wxWindow* surface, wxSizer* content, wxSizer* buttons, ButtonsAt where = ButtonsAt::Bottom);

  // Inside the work area: a resizable dialog at its remembered size under
  // `key` (else `preferred`); a fixed one at its fitted size over its parent.
  void place(const char* key = nullptr, wxSize preferred = wxDefaultSize);

  // Enter and Escape press the buttons with these ids.
  void mapKeys(wxWindowID enter, wxWindowID escape);
};

}  // namespace app
