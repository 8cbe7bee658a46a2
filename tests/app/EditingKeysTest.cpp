// Real key presses and clicks (XTest under Xvfb): however an edit ends, the
// form recomputes for the field that was edited, before anything else runs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <variant>

#include "RealInput.h"
#include "app/Alerts.h"
#include "DelegateWindowTest.h"
#include "app/AppDelegate.h"
#include "pdf/PDF.h"
#include "app/PdfFromPageWindowController.h"
#include "form/TeskCalFormController.h"
#include "app/TeskCalFromWindow.h"

namespace app {
namespace {

using worksheet::Field;

std::string pdfText(const std::filesystem::path& pdf) {
  std::string text;
  if (FILE* out = ::popen(("pdftotext -layout '" + pdf.string() + "' -").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    ::pclose(out);
  }
  return text;
}

class EditingKeysTest : public test::DelegateWindowTest {
 public:
  void SetUp() override {
    DelegateWindowTest::SetUp();
    window()->SetSize(20, 20, 1300, 720);
    window()->Raise();
    pump();
    form().setFieldText(Field::txtFldChild1, "Ann");
    form().setFieldText(Field::tf_mother_monthly_income, "3000");
    form().setFieldText(Field::tf_father_monthly_income, "2000");
    form().refreshUI();
  }
  wxTextCtrl* field(const char* name) {
    auto* w = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, window()));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string text(const char* name) { return field(name)->GetValue().utf8_string(); }

  static void pump(int rounds = 20) { guitest::pump(rounds); }
  void click(wxWindow* w) { guitest::click(sim, w); }
  // Clicks into the field, selects its text and types over it, without ending the edit.
  void typeInto(const char* name, const char* typed) {
    click(field(name));
    sim.Char('a', wxMOD_CONTROL);
    pump(5);
    sim.Text(typed);
    pump();
  }

  wxUIActionSimulator sim;
};

TEST_F(EditingKeysTest, EveryWayOfEndingAnEditMirrorsTheOvernightsIntoFieldAndPaper) {
  struct Ending {
    const char* how;
    std::function<void(EditingKeysTest&)> end;
  };
  const Ending endings[] = {
      {"Enter", [](EditingKeysTest& t) { t.sim.Char(WXK_RETURN); }},
      {"Tab", [](EditingKeysTest& t) { t.sim.Char(WXK_TAB); }},
      {"Shift+Tab", [](EditingKeysTest& t) { t.sim.Char(WXK_TAB, wxMOD_SHIFT); }},
      {"a click on another field", [](EditingKeysTest& t) { t.click(t.field("tf_case_number")); }},
      {"Ctrl+R", [](EditingKeysTest& t) { t.sim.Char('r', wxMOD_CONTROL); }},
  };
  int nights = 200;
  for (const Ending& ending : endings) {
    ++nights;
    const std::string typed = std::to_string(nights), mirrored = std::to_string(365 - nights);
    typeInto("tf_mother_no_overnights", typed.c_str());
    ASSERT_EQ(text("tf_mother_no_overnights"), typed) << ending.how;
    ending.end(*this);
    pump();
    EXPECT_EQ(text("tf_father_no_overnights"), mirrored) << ending.how;
    // The paper: Preview (Ctrl+R) wrote it already; otherwise write it now.
    if (!delegate().objPdfFormPageWindow()) {
      ASSERT_TRUE(form().preparePDF(delegate().clientPdfFilePath()));
    }
    const std::string paper = pdfText(delegate().clientPdfFilePath());
    EXPECT_NE(paper.find(typed), std::string::npos) << ending.how;
    EXPECT_NE(paper.find(mirrored), std::string::npos) << ending.how << "\n" << paper;
    if (delegate().objPdfFormPageWindow()) {
      delegate().objPdfFormPageWindow()->Destroy();
      pump();
    }
  }
  EXPECT_TRUE(alerts.empty());
}

TEST_F(EditingKeysTest, AlimonyAwardedMirrorsOnTab) {
  typeInto("tf_mother_alimony_awarded", "-300");
  sim.Char(WXK_TAB);
  pump();
  EXPECT_EQ(text("tf_father_alimony_awarded"), "300");
  ASSERT_TRUE(form().preparePDF(delegate().clientPdfFilePath()));
  auto pdf = form().worksheetPdf((dir / "values.pdf").string());
  EXPECT_EQ(pdf->getValue(L"alimony_awarded_f"), L"300");
}

TEST_F(EditingKeysTest, CtrlSWhileTypingSavesTheValueJustTyped) {
  // Saved and opened again, the case has its file: Ctrl+S writes there without the panel.
  const std::string path = (dir / "case.cml").string();
  ASSERT_TRUE(form().saveToURL(path));
  ASSERT_TRUE(std::holds_alternative<casefile::CaseFileContents>(form().openPath(path)));
  typeInto("tf_father_monthly_income", "$4,500");
  sim.Char('s', wxMOD_CONTROL);
  pump();
  EXPECT_EQ(text("tf_father_monthly_income"), "4500");
  const std::string saved = testsupport::readFile(dir / "case.cml");
  EXPECT_NE(saved.find("\"monthly_income_father\" = 4500;"), std::string::npos) << saved;
  EXPECT_FALSE(form().isDocumentEdited());
}

TEST_F(EditingKeysTest, TabWalksTheFormInReadingOrder) {
  click(field("tf_mother_monthly_income"));
  std::vector<std::string> walk;
  for (int i = 0; i < 8; ++i) {
    wxWindow* focus = wxWindow::FindFocus();
    walk.push_back(focus ? focus->GetName().utf8_string() : "(none)");
    sim.Char(WXK_TAB);
    pump(5);
  }
  const std::vector<std::string> expected = {"tf_mother_monthly_income",       "tf_father_monthly_income",
                                             "tf_mother_childsupport_payment", "tf_father_childsupport_payment",
                                             "tf_mother_alimony_paid",         "tf_father_alimony_paid",
                                             "tf_mother_alimony_awarded",      "tf_father_alimony_awarded"};
  EXPECT_EQ(walk, expected);
}

TEST_F(EditingKeysTest, TheNewerRulesControlsAreInTheTabWalk) {
  form().rulesDidSelect(worksheet::Rules::Guidelines2025);
  pump();
  auto walkFrom = [&](wxWindow* start, int steps) {
    start->SetFocus();
    pump(5);
    std::vector<std::string> walk;
    for (int i = 0; i < steps; ++i) {
      wxWindow* focus = wxWindow::FindFocus();
      walk.push_back(focus ? focus->GetName().utf8_string() : "(none)");
      sim.Char(WXK_TAB);
      pump(5);
    }
    return walk;
  };
  // The rules pop-up comes right after the court, and the keyboard changes
  // it (GTK keeps a pop-up's focus on a part of its own, out of FindFocus's sight).
  walkFrom(wxWindow::FindWindowByName("btnDistanceRadio", window()), 1);
  sim.Char(WXK_DOWN);
  pump();
  EXPECT_EQ(form().rules(), worksheet::Rules::Guidelines2022) << "Down chose the second entry";
  form().rulesDidSelect(worksheet::Rules::Guidelines2025);
  // Then the county, then the schedule button.
  const auto afterCourt = walkFrom(wxWindow::FindWindowByName("btnDistanceRadio", window()), 4);
  EXPECT_EQ(afterCourt.back(), "btnStatute");
  // The other children follow the alimony rows.
  EXPECT_EQ(walkFrom(field("tf_father_alimony_awarded"), 3),
            (std::vector<std::string>{"tf_father_alimony_awarded", "other_children_mther", "other_children_fther"}));

  // Enter starts a new line in the comments, Tab leaves them for the preparer.
  field("worksheet_comments")->SetFocus();  // scrolled into view
  pump();
  sim.Text("First");
  sim.Char(WXK_RETURN);
  sim.Text("Second");
  sim.Char(WXK_TAB);
  pump();
  wxWindow* focus = wxWindow::FindFocus();
  EXPECT_EQ(focus ? focus->GetName().utf8_string() : "(none)", "tf_preparer");
  EXPECT_EQ(form().record()[Field::worksheet_comments], "First\nSecond");
}

// The mended fault: the window opened with the keyboard on the Circuit Court
// button, with no mark to show it, and Tab stopped in every computed field.
TEST_F(EditingKeysTest, TypingStartsInTheCaseNumberAndTabPassesComputedFields) {
  wxWindow* focus = wxWindow::FindFocus();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->GetName().utf8_string(), "tf_case_number");
  sim.Text("CAL-7");
  pump();
  EXPECT_EQ(text("tf_case_number"), "CAL-7");

  click(field("tf_father_alimony_awarded"));
  std::vector<std::string> walk;
  for (int i = 0; i < 19; ++i) {
    focus = wxWindow::FindFocus();
    walk.push_back(focus ? focus->GetName().utf8_string() : "(none)");
    sim.Char(WXK_TAB);
    pump(5);
  }
  // Adjusted incomes, recommended orders and combined incomes are skipped;
  // the percentage buttons under cash medical support are stops of their own;
  // the other children's counts wait, greyed, for the newer rules.
  const std::vector<std::string> expected = {"tf_father_alimony_awarded",
                                             "tf_mother_no_overnights",
                                             "tf_father_no_overnights",
                                             "tf_mother_wrk_rltd_expense",
                                             "tf_father_wrk_rltd_expense",
                                             "tf_mother_health_insurance_payment",
                                             "tf_father_health_insurance_payment",
                                             "tf_mother_extraordinary_medical_expense",
                                             "tf_father_extraordinary_medical_expense",
                                             "tf_cash_medical_support",
                                             "tf_father_cash_medical_support",
                                             "btnMotherMed",
                                             "btnFatherMed",
                                             "tf_mother_additional_expense",
                                             "tf_father_additional_expense",
                                             "worksheet_comments",
                                             "tf_preparer",
                                             "tf_date",
                                             "btnCalendar"};
  EXPECT_EQ(walk, expected);
}

TEST_F(EditingKeysTest, WarningsNeverTakeTheKeysBeingTyped) {
  form().setFieldText(Field::txtFldChild1, "");
  typeInto("tf_mother_monthly_income", "3100");
  sim.Char(WXK_TAB);
  pump();
  typeInto("tf_plaintiff_name", "Jennifer M. Alvarez");
  sim.Char(WXK_TAB);
  pump();
  EXPECT_EQ(text("tf_plaintiff_name"), "Jennifer M. Alvarez");
  EXPECT_TRUE(alerts.empty());
  EXPECT_NE(wxWindow::FindWindowByName("noticeBar", window()), nullptr);
}

TEST_F(EditingKeysTest, ClosingTheWindowAsksAboutTheValueJustTyped) {
  const struct {
    form::FormView::SaveChoice answer;
    bool closes;
  } cases[] = {{form::FormView::SaveChoice::Cancel, false}, {form::FormView::SaveChoice::DontSave, true}};
  for (const auto& c : cases) {
    if (!window()) delegate().fromWindowController();
    pump();
    typeInto("tf_case_number", "CAL-2026-17");
    std::vector<std::string> asked;
    const SaveQuestionHandler previous = setSaveQuestionHandler([&](const std::string& name) {
      asked.push_back(name);
      return c.answer;
    });
    // Still typing: the close itself must end the edit and see the change.
    window()->Close();
    pump();
    setSaveQuestionHandler(previous);
    EXPECT_EQ(asked, std::vector<std::string>{"Untitled"});
    EXPECT_EQ(window() == nullptr, c.closes);
  }
}

}  // namespace
}  // namespace app
