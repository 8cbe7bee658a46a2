// Unsaved work: the title shows it, and nothing replaces it without asking.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "FakeFormView.h"
#include "form/TeskCalFormController.h"
#include "TempDir.h"

namespace form {
namespace {

using worksheet::Field;

// A view that records each save-changes question and each panel it runs, answering them from
// public fields the test sets beforehand; by default it answers Cancel and both panels return no
// path.
class AskingView : public test::FakeFormView {
 public:
  // Records the document name asked about, so a test can check both that the controller asked and
  // which name it gave.
  SaveChoice askToSaveChanges(const std::string& documentName) override {
    asked.push_back(documentName);
    return answer;
  }
  // An unset savePath makes the panel act as if it was cancelled.
  std::optional<std::string> runSavePanel(const std::string&) override {
    ++savePanels;
    return savePath;
  }
  // openPanels stays 0 when the controller gives up before showing the Open panel.
  std::optional<std::string> runOpenPanel() override {
    ++openPanels;
    return openPath;
  }
  SaveChoice answer = SaveChoice::Cancel;
  std::vector<std::string> asked;
  std::optional<std::string> savePath, openPath;
  int savePanels = 0, openPanels = 0;
};

// A single schedule row; these tests never check an amount.
const worksheet::Schedule& testSchedule() {
  static const worksheet::Schedule s = worksheet::Schedule::fromText("5000,1000,0,0,0,0,0\n");
  return s;
}

class UnsavedWorkTest : public ::testing::Test {
 protected:
  // Each test starts from a loaded, shown form with nothing typed, so the document is not edited.
  UnsavedWorkTest() : form(view, testSchedule()) {
    form.viewDidLoad();
    form.viewDidAppear();
  }
  // Goes through the begin, change and end calls that a user's edit produces, not just a text
  // change.
  void type(Field field, const std::string& text) {
    form.controlTextDidBeginEditing(field);
    form.setFieldText(field, text);
    form.controlTextDidEndEditing(field);
  }
  ::TempDir dir;
  AskingView view;
  TeskCalFormController form;
};

TEST_F(UnsavedWorkTest, TitleShowsTheFileAndAModifiedMark) {
  EXPECT_EQ(view.windowTitle, "Tesk-Zizo Professional 12.03");
  EXPECT_FALSE(form.isDocumentEdited());
  type(Field::tf_plaintiff_name, "Jennifer M. Alvarez");
  EXPECT_EQ(view.windowTitle, "Tesk-Zizo Professional 12.03 \u2014 Untitled *");
  view.savePath = (dir.path() / "alvarez.cml").string();
  form.menuSaveClick();
  EXPECT_EQ(view.windowTitle, "Tesk-Zizo Professional 12.03 \u2014 alvarez.cml");
  // Typing back the saved text leaves nothing unsaved.
  type(Field::tf_plaintiff_name, "J. Alvarez");
  // Edited means different from what was saved: a different name marks the case, and typing back
  // the saved name clears the mark again.
  EXPECT_TRUE(form.isDocumentEdited());
  type(Field::tf_plaintiff_name, "Jennifer M. Alvarez");
  EXPECT_FALSE(form.isDocumentEdited());
  // Choosing a court is an edit as well, and it brings back the asterisk after the file name.
  form.btnCircuitOrDistanceClicked(CourtButton::District);
  EXPECT_EQ(view.windowTitle, "Tesk-Zizo Professional 12.03 \u2014 alvarez.cml *");
}

TEST_F(UnsavedWorkTest, NewAsksFirstAndFollowsTheAnswer) {
  const struct {
    FormView::SaveChoice answer;
    std::optional<std::string> savePath;  // the Save As panel's answer
    bool replaced;                        // the case was cleared
    bool saved;
  } cases[] = {
      {FormView::SaveChoice::Cancel, std::nullopt, false, false},
      {FormView::SaveChoice::DontSave, std::nullopt, true, false},
      {FormView::SaveChoice::Save, std::nullopt, false, false},  // Save As cancelled: keep the work
      {FormView::SaveChoice::Save, "saved.cml", true, true},
  };
  // Each case gets its own view and controller, so one answer's outcome can't carry into the next;
  // only the folder is shared.
  for (const auto& c : cases) {
    AskingView v;
    TeskCalFormController f(v, testSchedule());
    f.viewDidLoad();
    f.controlTextDidBeginEditing(Field::tf_case_number);
    f.setFieldText(Field::tf_case_number, "CAL-17");
    f.controlTextDidEndEditing(Field::tf_case_number);
    v.answer = c.answer;
    // An unset path leaves the Save As panel acting cancelled, which under Save must keep the
    // work, as in the third case.
    const auto path = c.savePath ? std::optional<std::string>((dir.path() / *c.savePath).string()) : std::nullopt;
    v.savePath = path;
    f.menuNewClick();
    ASSERT_EQ(v.asked, std::vector<std::string>{"Untitled"});
    // An empty case number is how clearing the case shows.
    EXPECT_EQ(f.record()[Field::tf_case_number].empty(), c.replaced) << static_cast<int>(c.answer);
    EXPECT_EQ(path && std::filesystem::exists(*path), c.saved);
    // The document stays edited exactly when the old work was kept.
    EXPECT_EQ(f.isDocumentEdited(), !c.replaced);
  }
}

TEST_F(UnsavedWorkTest, OpenAsksBeforeThePanelAndAnUneditedCaseIsNotAsked) {
  type(Field::tf_case_number, "CAL-17");
  view.answer = FormView::SaveChoice::Cancel;
  form.menuOpenClick();
  // Cancel stops Open before its panel appears, and the typed case number stays.
  EXPECT_EQ(view.openPanels, 0);
  EXPECT_EQ(form.record()[Field::tf_case_number], "CAL-17");

  view.answer = FormView::SaveChoice::DontSave;
  // DontSave lets this New clear the case, so the next New and the Open find nothing unsaved and
  // ask nothing; only the Open runs its panel.
  form.menuNewClick();
  view.asked.clear();
  form.menuNewClick();
  form.menuOpenClick();
  EXPECT_TRUE(view.asked.empty());
  EXPECT_EQ(view.openPanels, 1);
}

TEST_F(UnsavedWorkTest, OpeningByPathAsksFirstLikeOpen) {
  const auto path = dir.path() / "saved.cml";
  view.savePath = path.string();
  type(Field::tf_case_number, "CAL-1");
  // The saved file holds CAL-1, and the case is then changed to CAL-2 without saving, so the
  // question names saved.cml.
  form.menuSaveAsClk();
  type(Field::tf_case_number, "CAL-2");

  view.answer = FormView::SaveChoice::Cancel;
  form.openCaseFile(path.string());
  EXPECT_EQ(view.asked, std::vector<std::string>{"saved.cml"});
  EXPECT_EQ(form.record()[Field::tf_case_number], "CAL-2");

  view.answer = FormView::SaveChoice::DontSave;
  form.openCaseFile(path.string());
  // With DontSave the unsaved CAL-2 is dropped and the file is read by path, leaving an unedited
  // case and no Open panel.
  EXPECT_EQ(form.record()[Field::tf_case_number], "CAL-1");
  EXPECT_FALSE(form.isDocumentEdited());
  EXPECT_EQ(view.openPanels, 0);
}

}  // namespace
}  // namespace form
