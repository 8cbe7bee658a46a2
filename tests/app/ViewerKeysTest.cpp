// Real key presses (XTest under Xvfb): Escape and Ctrl+W close the Preview and
// the document viewers (User Manual, Questions and Answers, the schedule).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <functional>
#include <string>

#include "DelegateWindowTest.h"
#include "app/PdfFromPageWindowController.h"
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace app {
namespace {

using worksheet::Field;

class ViewerKeysTest : public test::DelegateWindowTest {
 public:
  // Pumps events 30 times with a 10 ms sleep each (about 300 ms), so that simulated key presses,
  // window raising and deferred window deletion all finish before the test checks anything.
  static void pump(int rounds = 30) {
    for (int i = 0; i < rounds; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
  }
};

TEST_F(ViewerKeysTest, EscapeAndCtrlWCloseThePreviewAndTheDocuments) {
  enter(Field::txtFldChild1, "Ann");
  enter(Field::tf_mother_monthly_income, "3000");
  enter(Field::tf_father_monthly_income, "2000");
  // Builds one opener per document; strFromName must be set before fromDisplayPdfWindowController
  // runs, because that name selects which document the viewer shows.
  const auto document = [](const char* name) {
    return [name] {
      delegate().strFromName = name;
      delegate().fromDisplayPdfWindowController();
      return static_cast<wxWindow*>(delegate().objDisplayPdf());
    };
  };
  const struct {
    const char* window;
    std::function<wxWindow*()> open;
  } windows[] = {
      {"Preview",
       [] {
         delegate().openPreviewScreen();
         return static_cast<wxWindow*>(delegate().objPdfFormPageWindow());
       }},
      {"User Manual", document("help")},
      {"Questions and Answers", document("faq")},
      {"Schedule", document("statue")},
  };
  // Each key is given with its modifiers, so Ctrl+W is sent as 'W' with wxMOD_CONTROL.
  const struct {
    const char* name;
    int key;
    int modifiers;
  } keys[] = {{"Escape", WXK_ESCAPE, wxMOD_NONE}, {"Ctrl+W", 'W', wxMOD_CONTROL}};
  wxUIActionSimulator sim;
  for (const auto& w : windows) {
    for (const auto& k : keys) {
      // The window is opened again for every key because the previous key should have closed it,
      // giving 4 windows × 2 keys = 8 openings.
      wxWindow* window = w.open();
      ASSERT_NE(window, nullptr) << w.window;
      // Raising the window first makes the simulated key go to it and not to the worksheet.
      window->Raise();
      pump();
      sim.Char(k.key, k.modifiers);
      pump();
      // The Preview is held through objPdfFormPageWindow, while the three documents are held
      // through objDisplayPdf, so the check after the key depends on which window was opened.
      const bool open = w.window == std::string("Preview") ? delegate().objPdfFormPageWindow() != nullptr
                                                           : delegate().objDisplayPdf() != nullptr;
      EXPECT_FALSE(open) << w.window << " after " << k.name;
    }
  }
  // Closing by key must not raise any alert.
  EXPECT_TRUE(alerts.empty());
}

// The manual can be searched by key, as a browser's page can, and lists its
// sections beside the pages; F1 still opens it at a field's section.
TEST_F(ViewerKeysTest, ManualFindsTextByKeyAndListsItsSections) {
  delegate().showManual();
  PdfFromPageWindowController* viewer = delegate().objDisplayPdf();
  ASSERT_NE(viewer, nullptr);
  viewer->Raise();
  pump();
  // The search is scoped to the viewer, so controls with the same names in other windows are not
  // found.
  auto* status = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("findStatus", viewer));
  auto* contents = dynamic_cast<wxListBox*>(wxWindow::FindWindowByName("contents", viewer));
  ASSERT_NE(status, nullptr);
  ASSERT_NE(contents, nullptr);
  EXPECT_GT(contents->GetCount(), 20u);

  wxUIActionSimulator sim;
  // Ctrl+F opens the find bar, and the text typed next goes into it.
  sim.Char('F', wxMOD_CONTROL);
  pump();
  sim.Text("overnights");
  pump();
  const struct {
    const char* keys;
    int key;
    int modifiers;
    // The expected change in the match index, so a run of 1, 2, 3, 2 passes.
    int move;  // from the place before
  } steps[] = {{"Enter", WXK_RETURN, wxMOD_NONE, 0},
               {"F3", WXK_F3, wxMOD_NONE, 1},
               {"Ctrl+G", 'G', wxMOD_CONTROL, 1},
               {"Shift+F3", WXK_F3, wxMOD_SHIFT, -1}};
  int count = 0, before = 0;
  for (const auto& s : steps) {
    sim.Char(s.key, s.modifiers);
    pump();
    const std::string shown = status->GetLabel().utf8_string();
    int place = 0;
    // The status must read as "N of M"; if sscanf does not fill both numbers, the loop stops here.
    ASSERT_EQ(std::sscanf(shown.c_str(), "%d of %d", &place, &count), 2) << s.keys << ": " << shown;
    if (s.move == 0)
      EXPECT_LE(place, 2) << "the search starts at the top";
    else
      EXPECT_EQ(place, before + s.move) << s.keys;
    before = place;
    EXPECT_GT(count, 10) << "the manual speaks of overnights often";
  }
  // Escape puts the search away, and a second Escape closes the viewer.
  sim.Char(WXK_ESCAPE);
  pump();
  // The first Escape only hides the find bar, so the viewer is still held.
  EXPECT_NE(delegate().objDisplayPdf(), nullptr);
  EXPECT_FALSE(wxWindow::FindWindowByName("findBar", viewer)->IsShown());

  // A section chosen in the list is shown at the top.
  const int last = static_cast<int>(contents->GetCount()) - 1;
  contents->SetSelection(last);
  // SetSelection sends no event, so the list-box event is built by hand to reach the viewer's
  // handler.
  wxCommandEvent chosen(wxEVT_LISTBOX, contents->GetId());
  chosen.SetEventObject(contents);
  chosen.SetInt(last);
  contents->ProcessWindowEvent(chosen);
  pump();
  EXPECT_GT(viewer->pageAtTop(), 1);

  sim.Char(WXK_ESCAPE);
  pump();
  // With the find bar already hidden, this Escape closes the viewer, and the delegate drops its
  // reference to it.
  EXPECT_EQ(delegate().objDisplayPdf(), nullptr);
}

}  // namespace
}  // namespace app
