// Real key presses and clicks (XTest under Xvfb) in the overnights chart: its
// shortcut opens it from the form, the arrow keys move its cursor, Enter and a
// click set the split in the form, which the chart then follows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>

#include "ChartCaseTest.h"
#include "RealInput.h"
#include "app/OvernightsChartWindow.h"

namespace app {
namespace {

using worksheet::Field;

class OvernightsChartKeysTest : public test::ChartCaseTest {
 protected:
  void SetUp() override {
    ChartCaseTest::SetUp();
    window()->SetSize(20, 20, 1300, 720);
    window()->Raise();
    guitest::pump();
    enterChartCase();
  }
  void press(int key, int modifiers = wxMOD_NONE) {
    sim.Char(key, modifiers);
    guitest::pump();
  }
  static std::string nights(Field field) { return form().record()[field]; }

  wxUIActionSimulator sim;
};

TEST_F(OvernightsChartKeysTest, ShortcutOpensArrowsMoveAndEnterSetsTheSplit) {
  // The keyboard in the form, then its shortcut.
  guitest::click(sim, wxWindow::FindWindowByName("tf_case_number", window()));
  press('o', wxMOD_CONTROL | wxMOD_SHIFT);
  OvernightsChartWindow* chart = delegate().objOvernightsChart();
  ASSERT_NE(chart, nullptr) << "Ctrl+Shift+O opens the chart";
  chart->SetSize(40, 40, 1000, 660);
  guitest::pump();
  EXPECT_EQ(chart->cursor(), 100) << "the cursor starts at the case's split";

  // The chart takes the keyboard as it opens: the arrow keys move its cursor at once.
  const struct {
    int key;
    int modifiers;
    int cursor;
  } moves[] = {
      {WXK_LEFT, wxMOD_NONE, 99}, {WXK_LEFT, wxMOD_NONE, 98}, {WXK_LEFT, wxMOD_SHIFT, 88}, {WXK_RIGHT, wxMOD_NONE, 89},
      {WXK_END, wxMOD_NONE, 365}, {WXK_HOME, wxMOD_NONE, 0},  {WXK_LEFT, wxMOD_NONE, 0},   {WXK_RIGHT, wxMOD_SHIFT, 10},
  };
  for (const auto& move : moves) {
    press(move.key, move.modifiers);
    EXPECT_EQ(chart->cursor(), move.cursor);
  }
  EXPECT_EQ(nights(Field::tf_father_no_overnights), "100") << "moving alone changes nothing in the form";
  EXPECT_EQ(chart->figures()->GetLabel().utf8_string(),
            "Father 10 nights, Mother 355: Father pays $538 a month (Worksheet A)");

  for (int i = 0; i < 8; ++i) press(WXK_RIGHT, wxMOD_SHIFT);
  EXPECT_EQ(chart->cursor(), 90);
  press(WXK_RETURN);
  EXPECT_EQ(nights(Field::tf_father_no_overnights), "90");
  EXPECT_EQ(nights(Field::tf_mother_no_overnights), "275");
  EXPECT_EQ(form().record()[Field::tf_father_recomend_child_support], "538");
  EXPECT_EQ(chart->picture().current, 90) << "the chart follows the form it just set";
  EXPECT_TRUE(form().isDocumentEdited());
  // The fields on the screen show it too.
  auto* father = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("tf_father_no_overnights", window()));
  ASSERT_NE(father, nullptr);
  EXPECT_EQ(father->GetValue(), "90");

  // A click in the plot sets the split under the pointer.
  const ChartGeometry& geometry = chart->plotGeometry();
  const int x = static_cast<int>(geometry.xOf(182));
  const wxPoint screen = chart->chartWindow()->ClientToScreen(wxPoint(x, geometry.plot.y + geometry.plot.height / 2));
  sim.MouseMove(screen);
  guitest::pump(5);
  sim.MouseClick();
  guitest::pump();
  EXPECT_EQ(nights(Field::tf_father_no_overnights), std::to_string(chart->cursor()));
  EXPECT_NEAR(chart->cursor(), 182, 1);

  // Escape closes the chart and leaves the form as it is.
  press(WXK_ESCAPE);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(delegate().objOvernightsChart(), nullptr);
  EXPECT_NE(window(), nullptr);
}

}  // namespace
}  // namespace app
