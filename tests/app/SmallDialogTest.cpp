// The small dialogs share one base: Enter presses the affirmative button,
// Escape presses Cancel (or the only button), and each opens inside the work area.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

#include "app/CalculatorViewController.h"
#include "app/CalendarViewController.h"
#include "app/Form9WindowController.h"
#include "app/NoteEditorDialog.h"
#include "app/WindowGeometry.h"

namespace app {
namespace {

// One row for each small dialog: how to make it and the buttons Enter and Escape must press.
struct DialogCase {
  const char* name;
  // Returns a new parentless dialog; the test owns it through a unique_ptr.
  std::function<SmallDialog*()> make;
  wxWindowID enter;   // the button Enter presses, the default one
  wxWindowID escape;  // the button Escape presses
};

// In the relationship dialog Escape presses OK, and in the calendar both keys press Close.
const DialogCase kDialogs[] = {
    {"rate converter", [] { return new CalculatorViewController(nullptr); }, wxID_OK, wxID_CANCEL},
    {"relationship and state", [] { return new Form9WindowController(nullptr); }, wxID_OK, wxID_OK},
    {"calendar",
     [] {
       return new CalendarViewController(nullptr, form::CalendarDate{2025, 3, 15});
     },
     wxID_CLOSE, wxID_CLOSE},
};

// Presses Escape in the dialog's modal run and gives back how the run ended.
int escapeFromModalRun(wxDialog& dialog) {
  // Queued with CallAfter so the Escape reaches the dialog inside ShowModal's loop, once it is
  // modal.
  wxTheApp->CallAfter([&dialog] {
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(escape);
  });
  // ShowModal returns the id of the button the Escape pressed.
  return dialog.ShowModal();
}

TEST(SmallDialogs, EnterAndEscapePressTheirButtonsAndTheDialogFitsTheWorkArea) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<SmallDialog> dialog(c.make());
    EXPECT_EQ(dialog->GetAffirmativeId(), c.enter);
    EXPECT_EQ(dialog->GetEscapeId(), c.escape);
    // The default item must be a button and the same one Enter presses.
    auto* button = dynamic_cast<wxButton*>(dialog->GetDefaultItem());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetId(), c.enter);
    // The whole dialog rectangle lies within its display's work area.
    EXPECT_TRUE(workAreaFor(dialog.get()).Contains(dialog->GetRect()));
    EXPECT_EQ(escapeFromModalRun(*dialog), c.escape);
  }
}

TEST(SmallDialogs, EscapeCancelsTheNoteAndDoneKeepsIt) {
  // Queues the action so it runs inside NoteEditorDialog::run's modal loop: it finds the
  // "NoteEditor" window, changes its text, then presses Escape or Done.
  auto press = [](wxWindowID id) {
    wxTheApp->CallAfter([id] {
      for (wxWindow* w : wxTopLevelWindows) {
        if (w->GetName() != "NoteEditor") continue;
        auto* editor = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("noteText", w));
        ASSERT_NE(editor, nullptr);
        editor->SetValue("changed");
        if (id == wxID_CANCEL) {
          wxKeyEvent escape(wxEVT_CHAR_HOOK);
          escape.m_keyCode = WXK_ESCAPE;
          escape.SetEventObject(w);
          w->GetEventHandler()->ProcessEvent(escape);
        } else {
          wxWindow* done = w->FindWindow(wxID_OK);
          ASSERT_NE(done, nullptr);
          EXPECT_EQ(static_cast<wxDialog*>(w)->GetDefaultItem(), done);
          wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
          click.SetEventObject(done);
          done->ProcessWindowEvent(click);
        }
      }
    });
  };
  press(wxID_CANCEL);
  // Escape drops the changed text, so run gives nullopt.
  EXPECT_EQ(NoteEditorDialog::run(nullptr, "Footnote", "typed"), std::nullopt);
  press(wxID_OK);
  // Done gives back the edited text, not the starting text.
  EXPECT_EQ(NoteEditorDialog::run(nullptr, "Footnote", "typed"), "changed");
}

}  // namespace
}  // namespace app
