// Real key presses and clicks (XTest under Xvfb) in the worksheet window:
// every menu shortcut answers from any field, the save question's buttons
// answer to their letters, and a field's tools go when the keyboard leaves it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <string>

#include "DelegateWindowTest.h"
#include "RealInput.h"
#include "app/Alerts.h"
#include "app/CalculateWindowController.h"
#include "app/OvernightsChartWindow.h"

namespace app {
namespace {

using worksheet::Field;

class ShortcutKeysTest : public test::DelegateWindowTest {
 public:
  void SetUp() override {
    DelegateWindowTest::SetUp();
    window()->SetSize(20, 20, 1300, 720);
    window()->Raise();
    pump();
  }
  void TearDown() override {
    delegate().CloseCalculateAlimonyWindow();
    if (OvernightsChartWindow* chart = delegate().objOvernightsChart()) chart->Destroy();
    DelegateWindowTest::TearDown();
  }
  template <typename T = wxWindow>
  T* find(const char* name) {
    auto* w = dynamic_cast<T*>(wxWindow::FindWindowByName(name, window()));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void pump(int rounds = 30) { guitest::pump(rounds); }
  void click(wxWindow* w) { guitest::click(sim, w); }
  bool shown(const char* name) { return find(name)->IsShown(); }

  wxUIActionSimulator sim;
};

// The mended fault: Ctrl+Shift+A did nothing while a text field had the
// keyboard (GTK's entry keeps it for itself). Every menu shortcut that opens
// a window answers from a one-line field, the comments and the case number.
TEST_F(ShortcutKeysTest, MenuShortcutsAnswerFromAnyField) {
  const struct {
    const char* shortcut;
    int key;
    int modifiers;
    std::function<bool()> opened;
    std::function<void()> close;
  } shortcuts[] = {
      {"Ctrl+Shift+A", 'A', wxMOD_CONTROL | wxMOD_SHIFT,
       [] { return delegate().objCalculate() && delegate().objCalculate()->window(); },
       [] { delegate().CloseCalculateAlimonyWindow(); }},
      {"Ctrl+Shift+O", 'O', wxMOD_CONTROL | wxMOD_SHIFT, [] { return delegate().objOvernightsChart() != nullptr; },
       [] { delegate().objOvernightsChart()->Destroy(); }},
      {"F1", WXK_F1, wxMOD_NONE, [] { return delegate().objDisplayPdf() != nullptr; },
       [] { delegate().objDisplayPdf()->Destroy(); }},
  };
  for (const char* field : {"tf_mother_monthly_income", "worksheet_comments", "tf_case_number"}) {
    for (const auto& s : shortcuts) {
      SCOPED_TRACE(std::string(s.shortcut) + " in " + field);
      window()->Raise();
      click(find(field));
      sim.Char(s.key, s.modifiers);
      pump(60);
      EXPECT_TRUE(s.opened()) << "nothing opened";
      if (s.opened()) s.close();
      wxTheApp->ProcessIdle();
      pump();
    }
  }
  EXPECT_TRUE(alerts.empty());
}

// The save question's buttons answer to Alt and their first letter, as the
// desktop's do: Alt+D Don't Save, Alt+S Save.
TEST_F(ShortcutKeysTest, SaveQuestionAnswersToItsMnemonics) {
  const auto handler = setSaveQuestionHandler({});
  const struct {
    const char* keys;
    int key;
    form::FormView::SaveChoice answer;
  } cases[] = {{"Alt+D", 'd', form::FormView::SaveChoice::DontSave}, {"Alt+S", 's', form::FormView::SaveChoice::Save}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    bool pressed = false;
    // The question is GTK's own dialog with a loop of its own: timers still
    // run there. The keys once it is up; Escape (Cancel) later, should it
    // still be up.
    wxTimer press, giveUp;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      sim.Char(c.key, wxMOD_ALT);
      pressed = true;
    });
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { sim.Char(WXK_ESCAPE); });
    press.StartOnce(500);
    giveUp.StartOnce(4000);
    EXPECT_EQ(askToSaveChanges(window(), "Untitled"), c.answer);
    press.Stop();
    giveUp.Stop();
    EXPECT_TRUE(pressed);
  }
  setSaveQuestionHandler(handler);
}

// The mended faults: the "%" list stayed open after Escape and after the
// keyboard left the field, and the Fn/Cm bar stayed beside a field the
// keyboard had left for a control that is not a field.
TEST_F(ShortcutKeysTest, FieldToolsGoWhenTheKeyboardLeaves) {
  // The percentage list: opened by typing in the cash medical field.
  const struct {
    const char* how;
    std::function<void(ShortcutKeysTest&)> leave;
  } leaving[] = {
      {"Escape", [](ShortcutKeysTest& t) { t.sim.Char(WXK_ESCAPE); }},
      {"Tab to the next field", [](ShortcutKeysTest& t) { t.sim.Char(WXK_TAB); }},
      {"a click in another field", [](ShortcutKeysTest& t) { t.click(t.find("tf_father_cash_medical_support")); }},
  };
  for (const auto& l : leaving) {
    SCOPED_TRACE(l.how);
    // The form scrolls the field into view as it takes the keyboard.
    find("tf_cash_medical_support")->SetFocus();
    pump();
    sim.Text("1");
    pump();
    ASSERT_TRUE(shown("motherMedSupportList")) << "typing opens the list";
    l.leave(*this);
    pump();
    EXPECT_FALSE(shown("motherMedSupportList"));
    // The next round starts from another field, so typing begins a new edit.
    find("tf_case_number")->SetFocus();
    pump();
  }

  // The button bar: Tab from the last date of birth goes to the custody pop-up.
  find("tf_bdate6")->SetFocus();
  pump();
  ASSERT_TRUE(shown("viewButton"));
  sim.Char(WXK_TAB);
  pump();
  // (GTK's pop-up keeps the keyboard in a part wxWidgets does not name.)
  ASSERT_EQ(dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()), nullptr) << "the Tab order changed";
  EXPECT_FALSE(shown("viewButton")) << "the bar stayed beside a field the keyboard left";
  // Back in a field, the bar shows beside it again.
  find("tf_case_number")->SetFocus();
  pump();
  EXPECT_TRUE(shown("viewButton"));
}

}  // namespace
}  // namespace app
