// File > Exit (and Ctrl+Q, its shortcut): unsaved work is asked about first;
// Cancel keeps every window, the other answers close them all.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <filesystem>

#include "app/Alerts.h"
#include "app/ControlIds.h"
#include "DelegateWindowTest.h"
#include "app/OvernightsChartWindow.h"
#include "ReadFile.h"

namespace app {
namespace {

using Choice = form::FormView::SaveChoice;
using worksheet::Field;

class QuitTest : public test::DelegateWindowTest {};

TEST_F(QuitTest, AsksAboutUnsavedWorkThenClosesEveryWindow) {
  const struct {
    Choice answer;
    bool quits;
    bool saved;
  } cases[] = {
      {Choice::DontSave, true, false},
      {Choice::Save, true, true},
      {Choice::Cancel, false, false},  // last: it leaves the edited case open
  };
  const auto path = dir / "case.cml";
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    if (!window()) delegate().fromWindowController();
    std::filesystem::copy_file(std::filesystem::path(TESK_TEST_CASE_DIR) / "sole-mother.cml", path,
                               std::filesystem::copy_options::overwrite_existing);
    form().openCaseFile(path.string());
    enter(Field::tf_case_number, "CAL-99");
    delegate().openPreviewScreen();
    ASSERT_NE(delegate().objPdfFormPageWindow(), nullptr);
    delegate().showOvernightsChart();
    ASSERT_NE(delegate().objOvernightsChart(), nullptr);

    int asked = 0;
    const SaveQuestionHandler previous = setSaveQuestionHandler([&](const std::string&) {
      ++asked;
      return c.answer;
    });
    // What the menu item and its shortcut send to the worksheet window.
    wxCommandEvent exit(wxEVT_MENU, ids::FileExit);
    window()->GetEventHandler()->ProcessEvent(exit);
    setSaveQuestionHandler(previous);
    wxTheApp->ProcessIdle();  // windows are deleted once idle

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window() == nullptr, c.quits);
    EXPECT_EQ(delegate().objPdfFormPageWindow() == nullptr, c.quits);
    EXPECT_EQ(delegate().objOvernightsChart() == nullptr, c.quits);
    EXPECT_EQ(testsupport::readFile(path).find("CAL-99") != std::string::npos, c.saved);
  }
}

}  // namespace
}  // namespace app
