/*
 * Drives the program's preview and document viewer windows through the shared delegate fixture,
 * which supplies enter(), delegate(), form(), the recorded alerts and a per-test folder `dir`.
 * Each test fills worksheet fields, opens a window through the delegate, and checks the page
 * count, the files written under `dir` and the alert texts. File-writing failures are driven by a
 * table of paths that cannot be created, shared by the preview and the save-a-copy tests. The
 * later tests check the File > New notification and how the default guidelines setting picks the
 * rules of new cases.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Alerts.h"
#include "DelegateWindowTest.h"
#include "app/WindowGeometry.h"
#include "app/AppDelegate.h"
#include "app/NotificationCenter.h"
#include "pdf/PDF.h"
#include "app/PdfFromPageWindowController.h"
#include "app/PdfPages.h"
#include "form/TeskCalFormController.h"
#include "app/TeskCalFromWindow.h"

namespace app {
namespace {

using worksheet::Field;

using PreviewTest = test::DelegateWindowTest;

TEST_F(PreviewTest, PreviewWritesAndShowsTheCurrentCase) {
  enter(Field::txtFldChild1, "Ann");
  enter(Field::tf_mother_monthly_income, "6000");
  enter(Field::tf_father_monthly_income, "4000");
  delegate().openPreviewScreen();
  ASSERT_NE(delegate().objPdfFormPageWindow(), nullptr);
  EXPECT_EQ(delegate().objPdfFormPageWindow()->pages().pageCount(), 2);  // the shared worksheet
  // The bytes of the first preview's file, kept so the second preview can be shown to have
  // rewritten it.
  const std::string shared = testsupport::readFile(dir / "client.pdf");

  // A second preview of another case replaces the window and the file.
  form().custodyTypeDidSelected(worksheet::kCustodySoleMother);
  delegate().openPreviewScreen();
  ASSERT_NE(delegate().objPdfFormPageWindow(), nullptr);
  EXPECT_EQ(delegate().objPdfFormPageWindow()->pages().pageCount(), 1);
  // A differing file proves the second preview wrote client.pdf again rather than showing the
  // earlier file.
  EXPECT_NE(testsupport::readFile(dir / "client.pdf"), shared);
  EXPECT_TRUE(alerts.empty());
}

// Targets that cannot be written, as root too, and the file writer's reason
// each alert must carry under its text.
struct Unwritable {
  const char* name;
  std::filesystem::path under;  // relative to the test's folder
  // Holds one "{}" where reasonFor puts the file name.
  const char* reason;
};
// Both rows must fail to write: one names a folder that does not exist, the other a regular file
// created by the test in place of a folder.
const Unwritable kUnwritable[] = {
    {"a missing folder", "missing-folder",
     "The file \u201C{}\u201D couldn\u2019t be saved because the folder \u201Cmissing-folder\u201D doesn\u2019t "
     "exist."},
    {"a folder that is a file", "notes.txt",
     "The file \u201C{}\u201D couldn\u2019t be saved because the folder \u201Cnotes.txt\u201D doesn\u2019t exist."},
};

// Fills the row's "{}" with the file name, e.g. "client.pdf". The reason must hold "{}": otherwise
// find gives npos and replace throws std::out_of_range.
std::string reasonFor(const Unwritable& row, const std::string& fileName) {
  std::string reason = row.reason;
  return reason.replace(reason.find("{}"), 2, fileName);
}

TEST_F(PreviewTest, AWorksheetThatCannotBeWrittenIsReportedNotShown) {
  enter(Field::txtFldChild1, "Ann");
  // Makes "notes.txt" a regular file, so the second row's path goes through a file.
  std::ofstream(dir / "notes.txt") << "a file, not a folder";
  for (const Unwritable& row : kUnwritable) {
    SCOPED_TRACE(row.name);
    // Cleared each round, so the expectation sees only this row's alert.
    alerts.clear();
    const std::string target = (dir / row.under / "client.pdf").string();
    delegate().setClientPdfFilePath(target);
    delegate().openPreviewScreen();
    // A failed write opens no preview window.
    EXPECT_EQ(delegate().objPdfFormPageWindow(), nullptr);
    // The alert's title, then the message naming the full target, then a newline and a space
    // before the writer's reason.
    EXPECT_EQ(alerts, (std::vector<std::string>{"Error: The worksheet PDF could not be written to " + target + ".\n " +
                                                reasonFor(row, "client.pdf")}));
  }
}

TEST_F(PreviewTest, SavingACopyReportsTheResult) {
  enter(Field::txtFldChild1, "Ann");
  // Needed for the "notes.txt" row of the failing saves below.
  std::ofstream(dir / "notes.txt") << "a file, not a folder";
  delegate().openPreviewScreen();
  auto* window = delegate().objPdfFormPageWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->savePdfTo((dir / "TESKCalc.pdf").string()));
  // The copy has the same bytes as the worksheet the preview wrote.
  EXPECT_EQ(testsupport::readFile(dir / "TESKCalc.pdf"), testsupport::readFile(dir / "client.pdf"));
  EXPECT_EQ(alerts, (std::vector<std::string>{"File saved: Form was saved successfully!"}));
  for (const Unwritable& row : kUnwritable) {
    SCOPED_TRACE(row.name);
    alerts.clear();
    // Each failing save returns false and gives an alert with its own reason.
    EXPECT_FALSE(window->savePdfTo((dir / row.under / "TESKCalc.pdf").string()));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Error: Error saving PDF file!\n " + reasonFor(row, "TESKCalc.pdf")}));
  }
}

TEST_F(PreviewTest, DocumentsOpenByNameInTheViewer) {
  form().statuteClicked();
  ASSERT_NE(delegate().objDisplayPdf(), nullptr);
  // The statute button opens its document under the name "statue".
  EXPECT_EQ(delegate().strFromName, "statue");
  EXPECT_GE(delegate().objDisplayPdf()->pages().pageCount(), 12);  // 576 schedule rows
  // The statute viewer has no save button.
  EXPECT_EQ(wxWindow::FindWindowByName("savePdfFile", delegate().objDisplayPdf()), nullptr);
  for (const char* name : {"faq", "help"}) {
    delegate().strFromName = name;
    // Setting the name, then calling this, opens that document in the viewer.
    delegate().fromDisplayPdfWindowController();
    ASSERT_NE(delegate().objDisplayPdf(), nullptr) << name;
    EXPECT_GE(delegate().objDisplayPdf()->pages().pageCount(), 1) << name;
    // A Letter page is taller than a laptop's screen; the viewer is not.
    EXPECT_TRUE(workAreaFor(delegate().objDisplayPdf()).Contains(delegate().objDisplayPdf()->GetScreenRect())) << name;
  }
  EXPECT_TRUE(alerts.empty());
  // A name with no document behind it opens nothing new and gives an alert.
  delegate().strFromName = "form3";
  delegate().fromDisplayPdfWindowController();
  EXPECT_EQ(alerts, (std::vector<std::string>{"Error: The document \u201Cform3\u201D is not available."}));
}

// A viewer whose file cannot be shown says why in place of the pages, and
// Print's alert gives the same reason.
TEST_F(PreviewTest, AFileThatCannotBeShownSaysWhy) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tesk-preview-why";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "notes.pdf") << "these are notes, not a PDF";
  // A zero-byte file, read with the same reason as a text file.
  std::ofstream(folder / "empty.pdf");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.pdf", "no such file"},
      {"notes.pdf", "The file is not a PDF the program can read."},
      {"empty.pdf", "The file is not a PDF the program can read."},
  };
  for (const auto& c : cases) {
    PdfPages pages;
    EXPECT_FALSE(pages.load((folder / c.name).string())) << c.name;
    // The reason is found inside loadError, which may carry more text.
    EXPECT_NE(pages.loadError().find(c.reason), std::string::npos) << c.name << ": " << pages.loadError();
    auto* viewer = new PdfFromPageWindowController((folder / c.name).string(), "Document", false);
    const wxWindow* why = wxWindow::FindWindowByName("loadError", viewer);
    ASSERT_NE(why, nullptr) << c.name;
    // The label in place of the pages is a fixed sentence followed by the loader's own reason.
    EXPECT_EQ(why->GetLabel().utf8_string(), "This document could not be shown. " + pages.loadError()) << c.name;
    viewer->Destroy();
  }
  // Removed before the worksheet part, which writes only under `dir`.
  std::filesystem::remove_all(folder);

  // A worksheet that shows has no such line.
  enter(Field::txtFldChild1, "Ann");
  delegate().openPreviewScreen();
  ASSERT_NE(delegate().objPdfFormPageWindow(), nullptr);
  // A successful load creates no "loadError" window.
  EXPECT_EQ(wxWindow::FindWindowByName("loadError", delegate().objPdfFormPageWindow()), nullptr);
}

TEST_F(PreviewTest, MenuNewClearsTheFormThroughItsNotification) {
  enter(Field::tf_case_number, "C-1");
  std::vector<std::string> asked;
  // Records each name the save question is asked about and answers Don't Save, so New goes on
  // without a dialog.
  const SaveQuestionHandler previous = setSaveQuestionHandler([&asked](const std::string& name) {
    asked.push_back(name);
    return form::FormView::SaveChoice::DontSave;
  });
  // The checks straight after post rely on the notification being handled before post returns.
  NotificationCenter::defaultCenter().post(kNotificationNewClk);
  setSaveQuestionHandler(previous);
  // Asked exactly once, under the name "Untitled".
  EXPECT_EQ(asked, std::vector<std::string>{"Untitled"});
  EXPECT_EQ(form().record()[Field::tf_case_number], "");
  // The text control is cleared as well as the record.
  auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("tf_case_number", delegate().objFormWindow()));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetValue(), "");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

using worksheet::Field;
using worksheet::Rules;

using GuidelinesWindowTest = test::DelegateWindowTest;

// The window the program opens takes the rules of new cases from the settings.
TEST_F(GuidelinesWindowTest, NewCasesFollowTheDefaultGuidelinesSetting) {
  using tesk::Settings;
  // Each stored value of the setting and the rules a new window must start with.
  const struct {
    const char* stored;  // nothing: the key is absent
    Rules rules;
  } cases[] = {
      {nullptr, Rules::Guidelines2025},      {"classic", Rules::Classic},
      {"2022-07-01", Rules::Guidelines2022}, {"2025-10-01", Rules::Guidelines2025},
      {"2020-10-01", Rules::Guidelines2025},  // the previous version's name
      {"someday", Rules::Guidelines2025},     // not known: the default
  };
  for (const auto& c : cases) {
    const std::string shown = c.stored ? c.stored : "(absent)";
    // The setting is written or removed before the window is made, which is when it is read.
    if (c.stored)
      Settings::user().write(Settings::defaultGuidelines, c.stored);
    else
      Settings::user().remove(Settings::defaultGuidelines);
    delegate().fromWindowController();
    EXPECT_EQ(form().rules(), c.rules) << shown;
    auto* popup = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName("popup_guidelines", window()));
    ASSERT_NE(popup, nullptr);
    // The pop-up lists 2025 first, 2022 second and Classic third.
    EXPECT_EQ(popup->GetSelection(), c.rules == Rules::Guidelines2025   ? 0
                                     : c.rules == Rules::Guidelines2022 ? 1
                                                                        : 2)
        << shown;
    // File > New starts from the same rules, whatever the case before it used.
    form().rulesDidSelect(c.rules == Rules::Classic ? Rules::Guidelines2025 : Rules::Classic);
    // Answers Don't Save so New runs without a dialog; the previous handler is put back right
    // after.
    const SaveQuestionHandler previous =
        setSaveQuestionHandler([](const std::string&) { return form::FormView::SaveChoice::DontSave; });
    NotificationCenter::defaultCenter().post(kNotificationNewClk);
    setSaveQuestionHandler(previous);
    // New ignores the rules picked just before and goes back to the setting's rules.
    EXPECT_EQ(form().rules(), c.rules) << shown;
  }
}

// Preview under the newer rules shows their worksheet, never the classic one in its place.
TEST_F(GuidelinesWindowTest, PreviewUnderTheNewerRulesShowsTheirWorksheet) {
  enter(Field::txtFldChild1, "Ann");
  enter(Field::tf_mother_monthly_income, "6000");
  enter(Field::tf_father_monthly_income, "4000");
  // The mother's overnights together with the 2025 rules select Worksheet B.
  enter(Field::tf_mother_no_overnights, "265");
  form().rulesDidSelect(Rules::Guidelines2025);
  delegate().openPreviewScreen();
  ASSERT_NE(delegate().objPdfFormPageWindow(), nullptr);
  EXPECT_EQ(delegate().objPdfFormPageWindow()->pages().pageCount(), 1) << "Worksheet B, no expenses: no Worksheet C";
  EXPECT_TRUE(alerts.empty());
  // Writes the worksheet to its own file and gives back its writer, so its mode and field values
  // can be read.
  const auto writer = form().worksheetPdf((dir / "values.pdf").string());
  EXPECT_EQ(writer->mode(), PDF::WorksheetB2020);
  EXPECT_EQ(writer->getValue(L"ws_16_f"), L"289");

  // An expense adds Worksheet C on a page of its own.
  enter(Field::tf_mother_wrk_rltd_expense, "300");
  // Previewing again after the expense rewrites the worksheet with one more page.
  delegate().openPreviewScreen();
  ASSERT_NE(delegate().objPdfFormPageWindow(), nullptr);
  EXPECT_EQ(delegate().objPdfFormPageWindow()->pages().pageCount(), 2);
  EXPECT_TRUE(alerts.empty());
}

}  // namespace
}  // namespace app
