/*
 * Drives a form controller through its file-menu and note commands against a fake window whose
 * open panel, save panel and note editor answer from queues that each test fills before the
 * command runs. The fixture builds a temporary folder, the fake window and then the controller
 * over it, using a shared test schedule and a fixed day, and loads the view once. Helpers type
 * into fields, queue a save or open answer and press the menu command, or focus a field and finish
 * a note. Tests then compare the controller's record, notes, current file path and edited flag
 * with what the fake window shows and the alerts it collected, usually after saving to the folder
 * and reopening. A text snapshot of model and view lets one test compare a form after New with a
 * freshly built one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <sstream>
#include <functional>
#include <variant>

#include "FakeFormView.h"
#include "Interrupted.h"
#include "casefile/PropertyList.h"
#include "ReadFile.h"
#include "form/TeskCalFormController.h"
#include "Succeeded.h"
#include "TempDir.h"

namespace form {
namespace {

using test::Alert;
using worksheet::Field;

using testsupport::readFile;

// tm_mon counts from zero, so 2 is the third month, which the New test expects the date field to
// show as 03 with day 07; every other tm field stays zero from the value-initialisation.
std::tm fixedDay() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  return t;
}

// B = 1000 for a combined adjusted income of 5000 with one child.
const worksheet::Schedule& testSchedule() {
  // Built once, on the first call, and shared by reference by every controller in the suite, so
  // the reference each controller keeps stays valid until the program ends.
  static const worksheet::Schedule s = worksheet::Schedule::fromText("5000,1000,0,0,0,0,0\n");
  return s;
}

// The fake window, with panels and a note editor that answer from queues.
class PanelView : public test::FakeFormView {
 public:
  // Counts each open request so a test can tell whether Open went through the panel at all; the
  // answer comes from openAnswers.
  std::optional<std::string> runOpenPanel() override {
    ++openPanels;
    return next(openAnswers);
  }
  // Records each proposed file name, which lets tests count how many times a save had to ask for a
  // location.
  std::optional<std::string> runSavePanel(const std::string& proposedName) override {
    savePanelNames.push_back(proposedName);
    return next(saveAnswers);
  }
  // Keeps the title and the preloaded text for inspection, then runs whileEditorOpen before
  // answering, so a test can act while the editor is still up, as a user switching fields would.
  std::optional<std::string> runNoteEditor(const std::string& title, const std::string& text) override {
    editorTitle = title;
    editorText = text;
    if (whileEditorOpen) whileEditorOpen();
    return next(editorAnswers);
  }

  // One queue per panel: a test pushes answers before the command that opens the panel, and each
  // panel call takes exactly one answer.
  std::deque<std::optional<std::string>> openAnswers, saveAnswers, editorAnswers;
  int openPanels = 0;
  std::vector<std::string> savePanelNames;
  std::string editorTitle, editorText;
  // Empty by default; once set, it runs during every editor call until a test resets it.
  std::function<void()> whileEditorOpen;

 private:
  // An empty queue answers nullopt, which the tests treat as a cancelled panel or editor: the
  // first Save in SaveWithoutAFileRunsSaveAsThenWritesToThatFile finds no answer and so leaves the
  // case without a file.
  static std::optional<std::string> next(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Alerts are compared whole: title, message and button.
const Alert kNoChildren{"Warning", "Please enter your children detail.", "OK"};
const Alert kNotACaseFile{"Warning", "Please select valid file.", "OK"};

// Members are built in declaration order, so the temporary folder and the fake window exist before
// the controller, which takes the window by reference; moving form above view would hand it an
// unbuilt window.
class CaseFileCommands : public ::testing::Test {
 protected:
  // Classic rules and the fixed day make computed values and the date field the same in every run;
  // viewDidLoad runs here so each test starts from a loaded form.
  CaseFileCommands() : form(view, testSchedule(), fixedDay, worksheet::Rules::Classic) { form.viewDidLoad(); }

  // Goes through test::typeInto with the fake window, so typing reaches the controller the way
  // editing in the window does, not as a bare setFieldText.
  void type(Field field, const std::string& text) { test::typeInto(form, field, text, &view); }
  // A shared case whose overnights differ from the shared defaults.
  void enterSharedCase() {
    // The mother's 200 nights leave the father 365 − 200 = 165, which later tests read back;
    // county 13 and the District button make county and court differ from a new form's.
    type(Field::tf_case_number, "CAL-1");
    type(Field::tf_plaintiff_name, "Zo\xC3\xAB \"Z\" O'Neil");
    type(Field::txtFldChild1, "Ann");
    type(Field::tf_mother_monthly_income, "3000");
    type(Field::tf_father_monthly_income, "2000");
    type(Field::tf_mother_no_overnights, "200");
    form.countyDidSelect(13);
    form.btnCircuitOrDistanceClicked(CourtButton::District);
  }
  // The answer must be queued before menuSaveAsClk, because the save panel runs during that call
  // and reads the queue then.
  std::filesystem::path saveAs(const std::string& name) {
    const auto path = dir.path() / name;
    view.saveAnswers.push_back(path.string());
    form.menuSaveAsClk();
    return path;
  }
  // Queues the path and runs Open through the panel, unlike openCaseFile, which takes the path
  // directly.
  void open(const std::filesystem::path& path) {
    view.openAnswers.push_back(path.string());
    form.menuOpenClick();
  }
  // A note as the user writes one: in `field`, its editor, then Done with `text`.
  void writeNote(Field field, casefile::NoteKind kind, const std::string& text) {
    // Focus comes first because the note is filed under the field that is current when the editor
    // opens; the editor answer is queued before the button that shows the editor.
    form.controlDidBecomeFirstResponder(field);
    view.editorAnswers.push_back(text);
    if (kind == casefile::NoteKind::Footnote)
      form.btnFootNoteBesidesInputieldClicked();
    else
      form.btnCommentClicked();
  }
  // Reads the controller's record, not the window's texts, so checks through it test the model.
  std::string text(Field field) const { return form.record()[field]; }

  TempDir dir;
  PanelView view;
  TeskCalFormController form;
};

// Three Saves: with no queued answer the panel is cancelled and the form stays without a file;
// with an answer the case takes that path; once it has a path, Save writes there without showing a
// third panel.
TEST_F(CaseFileCommands, SaveWithoutAFileRunsSaveAsThenWritesToThatFile) {
  enterSharedCase();
  form.menuSaveClick();  // cancelled panel
  EXPECT_EQ(view.savePanelNames, std::vector<std::string>{"child_support.cml"});
  EXPECT_TRUE(form.currentFilePath().empty());

  const auto path = dir.path() / "case.cml";
  view.saveAnswers.push_back(path.string());
  form.menuSaveClick();
  EXPECT_EQ(form.currentFilePath(), path.string());
  ASSERT_TRUE(std::filesystem::exists(path));

  type(Field::tf_defendant_name, "Later");
  form.menuSaveClick();
  EXPECT_EQ(view.savePanelNames.size(), 2u) << "no panel once the case has a file";
  // The later edit must be in the file, which shows that the last Save wrote to the same path.
  EXPECT_NE(readFile(path).find("\"defendant_name\" = Later;"), std::string::npos);
}

// New empties the case's texts but keeps its settings, and the file still holds every key, 54 in
// all.
TEST_F(CaseFileCommands, SavingRightAfterNewWritesTheEmptyRecord) {
  enterSharedCase();
  form.menuNewClick();
  view.alerts.clear();
  const auto path = saveAs("new.cml");
  // Saving a case with no child warns, and this is the only alert expected, since the alerts were
  // cleared after New.
  EXPECT_EQ(view.alerts, std::vector<Alert>{kNoChildren});
  const auto read = casefile::readPropertyList(readFile(path));
  ASSERT_TRUE(read);
  const auto& dict = *read.value->dict();
  EXPECT_EQ(dict.size(), 54u);
  for (const char* key : {"case_number", "civil_no", "plentiff_name", "defendant_name", "child_name1", "birth_date6"})
    EXPECT_EQ(*dict.at(key).string(), "") << key;
  EXPECT_EQ(*dict.at("no_of_overnight_mther").string(), "237") << "New proposes the shared overnights";
  EXPECT_EQ(*dict.at("country").string(), "Allegany County, Maryland");
  EXPECT_EQ(*dict.at("custody_type").string(), "Shared");
  EXPECT_EQ(*dict.at("combinedBasicOblicgation").string(), "0");
  // The percentage follows from the proposed nights: 237 / 365 = 0.6493…, written as 64.93.
  EXPECT_EQ(*dict.at("percntg_overnight_mther").string(), "64.93");
  EXPECT_EQ(*dict.at("court_jurisdiction").string(), "distance") << "New keeps the court of the case before";
  // Both note dictionaries are written even when they are empty.
  EXPECT_TRUE(dict.at("commentNote").dict()->empty());
  EXPECT_TRUE(dict.at("footerNote").dict()->empty());
}

// The mended fault: Open used to reset the overnights to the custody type's
// defaults (237 and 128), changing the recommended order without a word.
TEST_F(CaseFileCommands, SavedCaseReopensExactlyAsSaved) {
  enterSharedCase();
  writeNote(Field::tf_mother_monthly_income, casefile::NoteKind::Comment, "Salary\nand bonus");
  writeNote(Field::txtFldChild3, casefile::NoteKind::Footnote, "");
  const worksheet::CaseRecord saved = form.record();
  // Guards the premise: the father's nights were mirrored from the mother's 200 as 165.
  ASSERT_EQ(saved[Field::tf_father_no_overnights], "165");
  const auto path = saveAs("shared.cml");
  // 200 / 365 = 0.54794…, written with two decimals as 54.79.
  EXPECT_NE(readFile(path).find("\"percntg_overnight_mther\" = \"54.79\";"), std::string::npos);

  // New runs and the alerts are cleared first, so anything Open shows comes from the file alone.
  form.menuNewClick();
  view.alerts.clear();
  open(path);
  EXPECT_TRUE(view.alerts.empty()) << "a case with a child opens without a warning";
  EXPECT_EQ(form.currentFilePath(), path.string());
  // Every key the case-file format lists must come back unchanged.
  for (const auto& entry : casefile::kCaseFileFieldKeys) EXPECT_EQ(text(entry.field), saved[entry.field]) << entry.key;
  // view.texts checks that the window shows the file's nights, not only the record.
  EXPECT_EQ(view.texts[Field::tf_mother_no_overnights], "200");
  EXPECT_EQ(view.texts[Field::tf_father_no_overnights], "165");
  EXPECT_EQ(form.record().county, "Howard County, Maryland");
  EXPECT_EQ(view.county, 13);
  EXPECT_EQ(form.selectedIndexCustodyType(), 0);
  EXPECT_EQ(form.notes().dictCommentsNotes.at("1001"), "Salary\nand bonus");
  // An empty footnote is kept as an entry rather than dropped.
  EXPECT_EQ(form.notes().dictFootNotes.at("103"), "");
  EXPECT_FALSE(form.record().circuitCourt) << "the court is the file's: District";
}

TEST_F(CaseFileCommands, SoleCaseReopensWithItsTypeAndLocks) {
  enterSharedCase();
  form.custodyTypeDidSelected(2);  // Sole Father: 0 and 365, both fields locked
  const worksheet::CaseRecord saved = form.record();
  const auto path = saveAs("sole.cml");
  form.menuNewClick();
  // New makes the nights editable again, so the locks checked after Open come from the reopened
  // file.
  EXPECT_TRUE(form.isFieldEnabled(Field::tf_mother_no_overnights));
  open(path);
  EXPECT_EQ(form.selectedIndexCustodyType(), 2);
  EXPECT_EQ(form.strSharedType(), "Sole Father");
  EXPECT_EQ(view.custody, 2);
  EXPECT_FALSE(form.isFieldEnabled(Field::tf_mother_no_overnights));
  EXPECT_FALSE(form.isFieldEnabled(Field::tf_father_no_overnights));
  EXPECT_EQ(text(Field::tf_father_no_overnights), "365");
  EXPECT_EQ(text(Field::tf_mother_recomend_child_support), saved[Field::tf_mother_recomend_child_support]);

  // A file an earlier version saved with a sole type and other counts opens with the fixed ones.
  const auto old = dir.path() / "old-sole.cml";
  // A handwritten file in the text property-list form, with the marker key and counts that do not
  // match a sole custody type.
  std::ofstream(old) << "{ teskcalFromValue = x; custody_type = \"Sole Father\"; child_name1 = Ann; "
                        "no_of_overnight_mther = 65; no_of_overnight_fther = 300; }";
  open(old);
  EXPECT_EQ(text(Field::tf_mother_no_overnights), "0");
  EXPECT_EQ(text(Field::tf_father_no_overnights), "365");
  // Replacing the stored counts on Open does not mark the case as edited.
  EXPECT_FALSE(form.isDocumentEdited());
}

TEST_F(CaseFileCommands, CaseWithoutChildrenWarnsOnceOnOpen) {
  // Only an income is typed, so the saved case has no child; the save warns as well, which is why
  // the alerts are cleared before Open.
  type(Field::tf_mother_monthly_income, "3000");
  const auto path = saveAs("nochild.cml");
  view.alerts.clear();
  open(path);
  EXPECT_EQ(view.alerts, std::vector<Alert>{kNoChildren});
}

TEST_F(CaseFileCommands, OpenIgnoresTheFieldBeingEdited) {
  // A stored alimony award must not be mirrored from the field that happened
  // to be current when Open was chosen.
  enterSharedCase();
  // Typed fully, unlike the father's value below, which is set without ending an edit; both values
  // go into the file as they stand.
  type(Field::tf_mother_alimony_awarded, "500");
  form.setFieldText(Field::tf_father_alimony_awarded, "300");  // not mirrored: editing did not end
  const auto path = saveAs("alimony.cml");
  form.menuNewClick();
  // Leaves an edit of the mother's award in progress when Open runs.
  form.controlDidBecomeFirstResponder(Field::tf_mother_alimony_awarded);
  form.controlTextDidBeginEditing(Field::tf_mother_alimony_awarded);
  open(path);
  EXPECT_EQ(text(Field::tf_mother_alimony_awarded), "500");
  // The father's stored 300 must survive, so Open did not finish the pending edit by mirroring
  // into the father's field.
  EXPECT_EQ(text(Field::tf_father_alimony_awarded), "300");
}

TEST_F(CaseFileCommands, FileWithoutTheMarkerIsRefusedAndForgetsThePath) {
  enterSharedCase();
  const auto good = saveAs("good.cml");
  const auto bad = dir.path() / "other.cml";
  // Lacks the teskcalFromValue key that every accepted file in this suite carries, although it is
  // a readable property list with known keys.
  std::ofstream(bad) << "{ \"case_number\" = X; country = \"Kent County, Maryland\"; }";
  const worksheet::CaseRecord before = form.record();
  const auto notesBefore = form.notes().dictCommentsNotes;
  view.alerts.clear();
  open(bad);
  EXPECT_EQ(view.alerts, std::vector<Alert>{kNotACaseFile});
  EXPECT_TRUE(form.currentFilePath().empty());
  // A refused file changes neither the texts nor the county.
  EXPECT_EQ(form.record().texts, before.texts);
  EXPECT_EQ(form.record().county, before.county);
  // With the path forgotten, Save asks for a location again.
  form.menuSaveClick();
  // One name comes from saveAs and one from this Save; the second panel has no answer and is
  // cancelled.
  EXPECT_EQ(view.savePanelNames.size(), 2u);
  EXPECT_NE(good, bad);
}

// A file named on the command line or opened from the desktop goes through
// Open's own reader: the same case, and the same alert for a bad file.
TEST_F(CaseFileCommands, OpeningByPathIsOpenWithoutThePanel) {
  enterSharedCase();
  writeNote(Field::tf_mother_monthly_income, casefile::NoteKind::Comment, "Salary");
  const worksheet::CaseRecord saved = form.record();
  const auto path = saveAs("shared.cml");
  form.menuNewClick();
  view.alerts.clear();
  // Opens by path directly; the open-panel counter must stay at zero.
  form.openCaseFile(path.string());
  EXPECT_EQ(view.openPanels, 0);
  EXPECT_TRUE(view.alerts.empty());
  EXPECT_EQ(form.currentFilePath(), path.string());
  EXPECT_EQ(form.record().texts, saved.texts);
  EXPECT_EQ(form.record().county, "Howard County, Maryland");
  EXPECT_EQ(form.notes().dictCommentsNotes.at("1001"), "Salary");
  EXPECT_FALSE(form.isDocumentEdited());

  const struct {
    const char* name;
    const char* contents;  // nullptr: no such file
  } bad[] = {{"missing.cml", nullptr}, {"pdf.cml", "%PDF-1.7\n"}, {"no-marker.cml", "{ case_number = X; }"}};
  for (const auto& file : bad) {
    const auto badPath = dir.path() / file.name;
    // missing.cml is never written, so opening it fails at reading.
    if (file.contents) std::ofstream(badPath, std::ios::binary) << file.contents;
    view.alerts.clear();
    // The first attempt goes through the panel and its alert is kept; the good file is then
    // reopened so the by-path attempt starts from the same state.
    open(badPath);
    const std::vector<Alert> throughPanel = view.alerts;
    form.openCaseFile(path.string());
    view.alerts.clear();
    form.openCaseFile(badPath.string());
    // Each bad file must give exactly one alert, and the by-path alert must match the panel's.
    ASSERT_EQ(throughPanel.size(), 1u) << file.name;
    EXPECT_EQ(view.alerts, throughPanel) << file.name;
    // Neither route adopts the bad path, and the case keeps the good file's texts.
    EXPECT_NE(form.currentFilePath(), badPath.string()) << file.name;
    EXPECT_EQ(form.record().texts, saved.texts) << file.name;
  }
}

// Open decides once: it returns the case it read or the refusal whose alert
// it showed, and only an accepted file becomes the case's file and names the
// window. An accepted file's court is the form's court, as the command-line
// tool reads it (a file without one is Circuit Court); the mended fault: the
// form kept the court of the case before, so the window and the tool printed
// different courts from one file.
TEST_F(CaseFileCommands, OpenReturnsTheCaseItReadOrItsRefusal) {
  enterSharedCase();  // District Court
  const auto good = saveAs("good.cml");
  const struct {
    const char* name;
    const char* contents;  // nullptr: no such file, or the saved case for good.cml
    casefile::CaseFileStatus status;
    std::string messageStart;  // of the refusal, which is the alert's message
    std::optional<std::string> court;
    bool becomesTheFile;
    int courtAfter;  // 1 Circuit, 2 District: restored from an accepted file, else left as it was (District)  // else
                     // the case keeps good.cml, or no file at all (NotCaseFile)
  } cases[] = {
      {"good.cml", nullptr, casefile::CaseFileStatus::Ok, "", "distance", true, 2},
      {"circuit.cml", "{ teskcalFromValue = x; court_jurisdiction = circuit; case_number = C9; child_name1 = Ann; }",
       casefile::CaseFileStatus::Ok, "", "circuit", true, 1},
      {"no-court.cml", "{ teskcalFromValue = x; case_number = C9; child_name1 = Ann; }", casefile::CaseFileStatus::Ok,
       "", std::nullopt, true, 1},
      {"missing.cml", nullptr, casefile::CaseFileStatus::Unreadable, "Error opening CML document.\n The file",
       std::nullopt, false, 2},
      {"pdf.cml", "%PDF-1.7\n", casefile::CaseFileStatus::NotPropertyList, "Error reading CML document.\n ",
       std::nullopt, false, 2},
      {"no-marker.cml", "{ case_number = X; court_jurisdiction = circuit; }", casefile::CaseFileStatus::NotCaseFile,
       "Please select valid file.", std::nullopt, false, 2},
  };
  // Each row starts from good.cml reopened by path and from cleared alerts, so every case begins
  // with that file and District Court.
  for (const auto& c : cases) {
    const auto path = dir.path() / c.name;
    if (c.contents) std::ofstream(path, std::ios::binary) << c.contents;
    form.openCaseFile(good.string());
    view.alerts.clear();
    // openPath returns a variant: the file's contents when it is accepted, or a refusal that
    // carries the status and the message.
    const OpenResult result = form.openPath(path.string());
    if (c.status == casefile::CaseFileStatus::Ok) {
      const auto* contents = std::get_if<casefile::CaseFileContents>(&result);
      ASSERT_NE(contents, nullptr) << c.name;
      EXPECT_EQ(contents->courtJurisdiction, c.court) << c.name;
      EXPECT_EQ(contents->fields.at(Field::tf_case_number), text(Field::tf_case_number)) << c.name;
      EXPECT_TRUE(view.alerts.empty()) << c.name;
    } else {
      const auto* refusal = std::get_if<OpenRefusal>(&result);
      ASSERT_NE(refusal, nullptr) << c.name;
      EXPECT_EQ(refusal->status, c.status) << c.name;
      // rfind at position 0 only tests whether the message starts with messageStart; an empty
      // prefix always matches.
      EXPECT_EQ(refusal->message.rfind(c.messageStart, 0), 0u) << refusal->message;
      ASSERT_EQ(view.alerts.size(), 1u) << c.name;
      EXPECT_EQ(view.alerts[0].message, refusal->message) << c.name;
    }
    // An accepted file gives its own path; a file that is not a case file leaves no path at all;
    // an unreadable file or one that is not a property list leaves good.cml.
    const std::string expectedPath = c.becomesTheFile                                    ? path.string()
                                     : c.status == casefile::CaseFileStatus::NotCaseFile ? std::string()
                                                                                         : good.string();
    EXPECT_EQ(form.currentFilePath(), expectedPath) << c.name;
    // courtType and both buttons must agree: 1 means Circuit, 2 District.
    EXPECT_EQ(form.courtType(), c.courtAfter) << c.name;
    EXPECT_EQ(view.circuit, c.courtAfter == 1) << c.name;
    EXPECT_EQ(view.district, c.courtAfter == 2) << c.name;
    // The title names the case's file, never a refused one or the file it no longer has.
    EXPECT_EQ(view.windowTitle.find(c.name) != std::string::npos, c.becomesTheFile) << view.windowTitle;
    // When the case has lost its file, the title must not keep naming good.cml either.
    if (expectedPath.empty()) {
      EXPECT_EQ(view.windowTitle.find("good.cml"), std::string::npos) << view.windowTitle;
    }
  }
}

// One failing-file case: name becomes the generated test name, and messageStart is the expected
// start of the alert.
struct OpenFailure {
  const char* name;
  std::string contents;  // nothing written when empty and missing is set
  bool missing;
  std::string messageStart;
};

// Inherits the fixture, so each parameter runs with the same form, window and temporary folder.
class OpenFailures : public CaseFileCommands, public testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailures, AlertAndLeaveFormAndPathAlone) {
  enterSharedCase();
  const auto good = saveAs("good.cml");
  const auto path = dir.path() / "broken.cml";
  // When missing is set, broken.cml is never written; otherwise the contents go in as raw bytes.
  if (!GetParam().missing) std::ofstream(path, std::ios::binary) << GetParam().contents;
  const worksheet::CaseRecord before = form.record();
  view.alerts.clear();
  open(path);
  ASSERT_EQ(view.alerts.size(), 1u);
  EXPECT_EQ(view.alerts[0].title, "TESK Zizo");
  EXPECT_EQ(view.alerts[0].button, "OK");
  // A starts-with check, as in OpenReturnsTheCaseItReadOrItsRefusal.
  EXPECT_EQ(view.alerts[0].message.rfind(GetParam().messageStart, 0), 0u) << view.alerts[0].message;
  // A failed open keeps the case's existing file and texts.
  EXPECT_EQ(form.currentFilePath(), good.string());
  EXPECT_EQ(form.record().texts, before.texts);
}

INSTANTIATE_TEST_SUITE_P(
    CaseFileCommands, OpenFailures,
    testing::Values(
        OpenFailure{"Missing", "", true,
                    "Error opening CML document.\n The file \u201Cbroken.cml\u201D couldn\u2019t be opened because "
                    "there is no such file."},
        OpenFailure{"NotAPropertyList", "%PDF-1.7\n", false, "Error reading CML document.\n The data couldn\u2019t"},
        OpenFailure{"Truncated", "{ teskcalFromValue = teskcalFromValue; \"case_num", false,
                    "Error reading CML document.\n "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaseFileCommands, CancelledOpenChangesNothing) {
  enterSharedCase();
  const worksheet::CaseRecord before = form.record();
  // No answer is queued, so the panel returns nullopt and Open is cancelled.
  form.menuOpenClick();
  EXPECT_EQ(view.openPanels, 1);
  // Alerts raised while entering the case are not cleared, so only the last one is checked, and
  // only against the invalid-file warning.
  EXPECT_TRUE(view.alerts.empty() || view.alerts.back() != kNotACaseFile);
  EXPECT_EQ(form.record().texts, before.texts);
}

TEST_F(CaseFileCommands, OtherEncodingsOpen) {
  for (const char* name : {"case-xml.cml", "case-binary.cml"}) {
    // New runs before each file, so values read from the previous file cannot satisfy the checks.
    form.menuNewClick();
    // The macro names the folder that holds the stored fixture files.
    open(std::filesystem::path(TESK_CASEFILE_FIXTURES) / name);
    EXPECT_EQ(text(Field::tf_plaintiff_name), "Zo\xC3\xAB O'Neil \"Jr.\"") << name;
    EXPECT_EQ(text(Field::tf_mother_no_overnights), "200") << name;
    EXPECT_EQ(text(Field::tf_father_no_overnights), "165") << name;
    EXPECT_EQ(text(Field::txtFldChild2), "") << "missing keys open empty";
    EXPECT_EQ(form.notes().dictCommentsNotes.at("1001"), "Salary\nplus bonus");
  }
}

TEST_F(CaseFileCommands, UnknownCountyAndCustodySelectFirstEntriesWithOneWarning) {
  const auto path = dir.path() / "odd.cml";
  std::ofstream(path) << "{ teskcalFromValue = teskcalFromValue; \"child_name1\" = Ann; "
                         "country = \"Atlantis County\"; \"custody_type\" = Joint; "
                         "\"no_of_overnight_mther\" = 100; \"no_of_overnight_fther\" = 265; }";
  // Starting from county 5 and custody 2 makes the fall back to index 0 visible.
  form.countyDidSelect(5);
  form.custodyTypeDidSelected(2);
  view.alerts.clear();
  open(path);
  ASSERT_EQ(view.alerts.size(), 1u);
  // Both unrecognised values are reported in a single alert, joined by a newline.
  EXPECT_EQ(view.alerts[0],
            (Alert{"Warning",
                   "The county \u201CAtlantis County\u201D was not recognised; \u201CAllegany County, Maryland\u201D "
                   "is selected.\nThe custody type \u201CJoint\u201D was not recognised; \u201CShared\u201D is "
                   "selected.",
                   "OK"}));
  EXPECT_EQ(form.selectedCountyIndex(), 0);
  EXPECT_EQ(form.selectedIndexCustodyType(), 0);
  // Falling back to Shared leaves the nights editable and keeps the file's 265 rather than a sole
  // type's fixed counts.
  EXPECT_TRUE(form.isFieldEnabled(Field::tf_mother_no_overnights));
  EXPECT_EQ(text(Field::tf_father_no_overnights), "265");
  // The file has no case_number key, so that field opens empty.
  EXPECT_EQ(text(Field::tf_case_number), "");
}

// Everything a user can see of a form, and what the form computes with, as
// one text: two forms in the same state give the same text.
std::string describe(const TeskCalFormController& form, const test::FakeFormView& view) {
  std::ostringstream out;
  // Lists each field's record value beside the text the window shows, using an empty string for
  // fields the window never received.
  for (Field field : worksheet::allFields()) {
    const auto shown = view.texts.find(field);
    out << worksheet::fieldName(field) << " = \"" << form.record()[field] << "\" shown \""
        << (shown == view.texts.end() ? "" : shown->second) << "\"\n";
  }
  // Only non-empty marks are listed, so a mark cleared to empty and no mark at all give the same
  // text.
  for (const auto& [field, note] : view.fieldMarks)
    if (!note.empty()) out << "marked " << worksheet::fieldName(field) << ": " << note << "\n";
  for (Field nights : {Field::tf_mother_no_overnights, Field::tf_father_no_overnights}) {
    const auto enabled = view.enabledFields.find(nights);
    // A night field with no entry in enabledFields counts as shown enabled.
    out << worksheet::fieldName(nights) << " enabled " << form.isFieldEnabled(nights) << " shown "
        << (enabled == view.enabledFields.end() || enabled->second) << "\n";
  }
  out << "custody " << form.selectedIndexCustodyType() << " " << form.strSharedType() << " shown " << view.custody
      << "\ncounty " << form.selectedCountyIndex() << " " << form.record().county << " shown " << view.county
      << "\ncourt " << form.courtType() << " shown " << view.circuit << view.district << "\n";
  for (Parent parent : {Parent::Mother, Parent::Father}) {
    out << "percentage list shown " << (parent == Parent::Mother ? view.motherListVisible : view.fatherListVisible)
        << " " << (parent == Parent::Mother ? view.motherList : view.fatherList).size() << "\n";
  }
  // The controller's notices and those the window displayed are listed separately, so a notice
  // left on screen after the controller dropped it shows up as a difference.
  for (const Notice& notice : form.notices()) out << "notice " << notice.text << "\n";
  for (const Notice& notice : view.shownNotices) out << "shown notice " << notice.text << "\n";
  out << "button bar shown " << view.barVisible << "\ntitle " << view.windowTitle << "\nedited "
      << form.isDocumentEdited() << "\nfile \"" << form.currentFilePath() << "\"\nnotes "
      << form.notes().dictFootNotes.size() << " " << form.notes().dictCommentsNotes.size() << "\nfocus "
      << (view.focused ? worksheet::fieldName(*view.focused) : "none") << "\ncurrent field "
      << (form.currentField() ? worksheet::fieldName(*form.currentField()) : "none") << "\n";
  return out.str();
}

// The mended fault: New left the overnights and the date empty and kept the
// previous case's hints, so the next edit warned that the overnights "add up
// to 0". New now gives the form as the window opens it, with the preparer
// and the court the user was working with.
TEST_F(CaseFileCommands, NewAfterAnEditedCaseIsAFreshStart) {
  // A second window and controller, built like the fixture's, with a starting preparer set before
  // viewDidLoad, stand for a freshly opened window.
  PanelView freshView;
  TeskCalFormController fresh(freshView, testSchedule(), fixedDay, worksheet::Rules::Classic);
  fresh.setStartingPreparer("J. Smith");
  fresh.viewDidLoad();
  fresh.viewDidAppear();
  // Both forms get viewDidAppear, so any state set when the window appears matches.
  form.viewDidAppear();

  enterSharedCase();
  // From here the steps leave a trace of each kind describe records: a sole custody type, a hint,
  // a mark, a note, focus, a preparer, other rules and their fields, notices, a file and unsaved
  // edits.
  form.custodyTypeDidSelected(worksheet::kCustodySoleFather);
  type(Field::tf_father_no_overnights, "400");               // a hint
  type(Field::tf_father_health_insurance_payment, "4.500");  // a mark and a hint
  form.btnMotherMed();
  writeNote(Field::tf_case_number, casefile::NoteKind::Footnote, "note");
  form.controlDidBecomeFirstResponder(Field::txtFldChild1);
  form.setFieldText(Field::tf_preparer, "J. Smith");
  // Under the newer rules, with what only they use; Open then names them in a notice.
  form.rulesDidSelect(worksheet::Rules::Guidelines2025);
  type(Field::other_children_fther, "2");
  type(Field::worksheet_comments, "No third-party benefits.");
  const auto path = saveAs("case.cml");
  open(path);
  type(Field::tf_defendant_name, "Unsaved");
  form.btnCircuitOrDistanceClicked(CourtButton::Circuit);  // the court a fresh window starts with
  // Preconditions: a notice is showing and the case is edited, so New has something to discard.
  ASSERT_FALSE(view.shownNotices.empty());
  ASSERT_TRUE(form.isDocumentEdited());
  view.alerts.clear();

  form.menuNewClick();  // the fake answers Don't Save
  EXPECT_TRUE(view.alerts.empty()) << "New does not recompute";
  // The whole snapshot, including title, file, notes, focus and notices, must equal the fresh
  // form's.
  EXPECT_EQ(describe(form, view), describe(fresh, freshView));
  EXPECT_EQ(form.rules(), worksheet::Rules::Classic) << "the rules for new cases";
  EXPECT_EQ(view.rules, worksheet::Rules::Classic);
  EXPECT_FALSE(form.isFieldEnabled(Field::other_children_fther));
  EXPECT_EQ(view.focused, Field::tf_case_number);
  // 237 is the mother's count New proposes, as in SavingRightAfterNewWritesTheEmptyRecord.
  EXPECT_EQ(text(Field::tf_mother_no_overnights), "237");
  EXPECT_EQ(text(Field::tf_date), "03-07-2026");
  EXPECT_EQ(text(Field::tf_preparer), "J. Smith");

  // And the first edits go as in a fresh window: one income, then overnights mirrored.
  for (auto [f, v] : {std::pair{&form, &view}, std::pair{&fresh, &freshView}}) {
    for (const auto& [field, typed] :
         {std::pair{Field::tf_mother_monthly_income, "3000"}, std::pair{Field::tf_mother_no_overnights, "100"}})
      test::typeInto(*f, field, typed, v);
  }
  EXPECT_EQ(describe(form, view), describe(fresh, freshView));
  EXPECT_EQ(text(Field::tf_father_no_overnights), "265");
  EXPECT_EQ(view.alerts, freshView.alerts);
}

// The delegate hears each preparer the user finishes typing, so the program
// can offer it at the next start.
class PreparerDelegate : public FormDelegate {
 public:
  // Records each call in order, so a test can check both which names were reported and how many
  // times.
  void preparerChanged(const std::string& name) override { names.push_back(name); }
  std::vector<std::string> names;
};

// The mended fault: the preparer was never saved and New emptied it, so a
// reprint of a saved case had no preparer. Now the case file keeps it (only
// when there is one, so earlier versions read the file as before), Open
// restores it, and New and a file without one keep the preparer in use.
TEST_F(CaseFileCommands, ThePreparerIsSavedRestoredAndKeptAcrossNew) {
  PreparerDelegate delegate;
  // The delegate is attached before any typing, so every preparer the user finishes is reported to
  // it.
  form.setDelegate(&delegate);
  enterSharedCase();
  const auto unsigned_ = saveAs("unsigned.cml");
  // A form with no preparer writes no tf_preparer key at all.
  EXPECT_EQ(readFile(unsigned_).find("tf_preparer"), std::string::npos) << "no key for an empty preparer";

  type(Field::tf_preparer, "J. Smith");
  // Exactly one report, made once the typed name is finished.
  EXPECT_EQ(delegate.names, std::vector<std::string>{"J. Smith"});
  EXPECT_TRUE(form.isDocumentEdited()) << "the preparer is part of the case now";
  const auto signed_ = saveAs("signed.cml");
  EXPECT_NE(readFile(signed_).find("\"tf_preparer\" = \"J. Smith\";"), std::string::npos);

  // The steps run in order on the same form, and after each one the preparer is checked in the
  // record and in the window, along with the edited flag.
  const struct {
    const char* step;
    std::function<void()> run;
    const char* preparer;
    bool edited;
  } steps[] = {
      {"New keeps the preparer", [&] { form.menuNewClick(); }, "J. Smith", false},
      {"another preparer is typed", [&] { type(Field::tf_preparer, "K. Lee"); }, "K. Lee", true},
      {"Open restores the file's", [&] { open(signed_); }, "J. Smith", false},
      {"a file without one keeps the preparer in use",
       [&] {
         // K. Lee is typed again because the step before restored J. Smith; opening the unsigned
         // file must then keep K. Lee.
         type(Field::tf_preparer, "K. Lee");
         open(unsigned_);
       },
       "K. Lee", false},
  };
  for (const auto& step : steps) {
    step.run();
    EXPECT_EQ(text(Field::tf_preparer), step.preparer) << step.step;
    EXPECT_EQ(view.texts[Field::tf_preparer], step.preparer) << step.step;
    EXPECT_EQ(form.isDocumentEdited(), step.edited) << step.step;
  }
  // The delegate is a local that goes out of scope before the fixture's form is destroyed, so the
  // form is detached from it first.
  form.setDelegate(nullptr);
}

TEST_F(CaseFileCommands, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  enterSharedCase();
  const auto previous = saveAs("previous.cml");
  ::chmod(dir.path().c_str(), 0755);
  const auto folder = dir.path() / "locked";
  std::filesystem::create_directory(folder);
  const auto path = folder / "case.cml";
  // An existing file to overwrite, writable itself, inside a folder that is about to lose its
  // write bit.
  std::ofstream(path) << "the old case";
  ::chmod(path.c_str(), 0666);
  ::chmod(folder.c_str(), 0555);
  // The save runs where the folder's permissions apply, since a process with root privileges is
  // not stopped by a missing write bit; the lambda returns whether the outcome matched instead of
  // asserting inside.
  const bool behaved = runWithoutRootPrivileges([&] {
    view.alerts.clear();
    view.saveAnswers.push_back(path.string());
    form.menuSaveAsClk();
    const Alert expected{
        "TESK Zizo",
        "Error saving document.\n You don\u2019t have permission to save the file \u201Ccase.cml\u201D "
        "in the folder \u201Clocked\u201D.",
        "OK"};
    // A failed Save As leaves the case on its previous file.
    return view.alerts == std::vector<Alert>{expected} && form.currentFilePath() == previous.string();
  });
  EXPECT_TRUE(behaved);
  // The old contents are untouched and the folder holds nothing else, so no partial or staging
  // file was left behind.
  EXPECT_EQ(readFile(path), "the old case");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(CaseFileCommands, OpenPanelFilter) {
  // The extension match ignores case.
  EXPECT_TRUE(TeskCalFormController::panelShouldShowFilename("a.cml"));
  EXPECT_TRUE(TeskCalFormController::panelShouldShowFilename("A.CML"));
  // A name with no extension is shown too.
  EXPECT_TRUE(TeskCalFormController::panelShouldShowFilename("notes"));
  EXPECT_FALSE(TeskCalFormController::panelShouldShowFilename("a.pdf"));
  // Only the last extension counts, so a name that merely contains .cml is hidden.
  EXPECT_FALSE(TeskCalFormController::panelShouldShowFilename("a.cml.txt"));
}

// ---- notes -----------------------------------------------------------------

TEST_F(CaseFileCommands, NoteEditorOpensEmptyAndCancelStoresNothing) {
  // No editor answer is queued, so the editor is cancelled after showing its title and its empty
  // text.
  form.controlDidBecomeFirstResponder(Field::tf_cash_medical_support);
  form.btnCommentClicked();
  EXPECT_EQ(view.editorTitle, "Comment \u2014 the mother's cash medical support");
  EXPECT_EQ(view.editorText, "");
  EXPECT_TRUE(form.notes().dictCommentsNotes.empty());
}

// The editor names the field its note belongs to (it used to say only
// "Footnote" or "Comment").
TEST_F(CaseFileCommands, NoteEditorNamesItsField) {
  const struct {
    Field field;
    const char* title;
  } cases[] = {
      {Field::tf_case_number, "Footnote \u2014 Case number"},
      {Field::txtFldChild2, "Footnote \u2014 Child's name 2"},
      {Field::tf_bdate6, "Footnote \u2014 Date of birth 6"},
      {Field::tf_father_monthly_income, "Footnote \u2014 the father's monthly income"},
      {Field::tf_preparer, "Footnote \u2014 Prepared by"},
  };
  for (const auto& c : cases) {
    form.controlDidBecomeFirstResponder(c.field);
    form.btnFootNoteBesidesInputieldClicked();
    EXPECT_EQ(view.editorTitle, c.title);
  }
  // Shared same-sex custody names the father's side Parent 2 in the editor title.
  form.custodyTypeDidSelected(worksheet::kCustodySharedSameSex);
  form.controlDidBecomeFirstResponder(Field::tf_father_monthly_income);
  form.btnCommentClicked();
  EXPECT_EQ(view.editorTitle, "Comment \u2014 Parent 2's monthly income");
}

TEST_F(CaseFileCommands, DoneStoresUnderTheTagCapturedWhenTheEditorOpened) {
  form.controlDidBecomeFirstResponder(Field::tf_cash_medical_support);
  // Moves focus to the father's field while the editor is open, which must not change where Done
  // files the note.
  view.whileEditorOpen = [&] { form.controlDidBecomeFirstResponder(Field::tf_father_cash_medical_support); };
  view.editorAnswers.push_back("Agreed at 1.5%");
  form.btnFootNoteBesidesInputieldClicked();
  EXPECT_EQ(view.editorTitle, "Footnote \u2014 the mother's cash medical support");
  // Stored only as a footnote, under the tag taken when the editor opened.
  EXPECT_EQ(form.notes().dictFootNotes, (std::map<std::string, std::string>{{"1010", "Agreed at 1.5%"}}));
  EXPECT_TRUE(form.notes().dictCommentsNotes.empty()) << "the comment of the field is separate";

  view.whileEditorOpen = nullptr;
  form.controlDidBecomeFirstResponder(Field::tf_cash_medical_support);
  // Reopening the same field preloads its stored text; answering with an empty text replaces it
  // with an empty entry rather than removing it.
  view.editorAnswers.push_back("");
  form.btnFootNoteBesidesInputieldClicked();
  EXPECT_EQ(view.editorText, "Agreed at 1.5%");
  EXPECT_EQ(form.notes().dictFootNotes.at("1010"), "") << "an empty note stays as an empty entry";
}

TEST_F(CaseFileCommands, NotesSurviveSaveAndOpenAndStayEditable) {
  enterSharedCase();
  form.controlDidBecomeFirstResponder(Field::txtFldChild1);
  // Multi-byte text, quotes, a newline and a tab, all of which the file must store and read back
  // exactly.
  view.editorAnswers.push_back("Born \xF0\x9F\x8E\x82 in \"Paris\"\n\tthird line");
  form.btnCommentClicked();
  const auto path = saveAs("notes.cml");
  form.menuNewClick();
  // New empties the notes, so the note found after Open can only come from the file.
  EXPECT_TRUE(form.notes().dictCommentsNotes.empty());
  open(path);
  EXPECT_EQ(form.notes().dictCommentsNotes.at("101"), "Born \xF0\x9F\x8E\x82 in \"Paris\"\n\tthird line");
  form.controlDidBecomeFirstResponder(Field::txtFldChild1);
  view.editorAnswers.push_back("edited");
  form.btnCommentClicked();
  // A reopened note is edited in place under the same key.
  EXPECT_EQ(form.notes().dictCommentsNotes.at("101"), "edited");
}

// A save killed at any moment leaves the old case file or the whole new one,
// never a hidden temporary file that no later save removes.
TEST_F(CaseFileCommands, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFileAndNoLitter) {
  enterSharedCase();
  // A large note makes the write long enough for kills to land inside it.
  writeNote(Field::tf_mother_monthly_income, casefile::NoteKind::Comment, std::string(std::size_t{4} << 20, 'x'));
  const auto path = saveAs("case.cml");
  const std::string saved = readFile(path);
  const std::string old = "the case as it was";
  // Each save runs in a forked child that holds its own copy of the form, so killing it mid-write
  // leaves the parent's form untouched; _exit ends the child without running exit handlers or the
  // test framework's teardown.
  const auto saveInAChild = [&] {
    const pid_t child = ::fork();
    if (child == 0) {
      form.menuSaveClick();
      ::_exit(0);
    }
    return child;
  };
  const auto started = std::chrono::steady_clock::now();
  // One uninterrupted save is timed to scale the random kill moments.
  ASSERT_TRUE(testsupport::waitToEnd(saveInAChild()));
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

  // Moments range over 1.2 times a full save, so some kills land after the save has already ended.
  testsupport::RandomMoments moments(whole + whole / 5);
  constexpr int kTrials = 40;
  int killed = 0, leftAtTheInstant = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    // Each trial first resets the file to the old content.
    ASSERT_TRUE(testsupport::succeeded(io::writeFileAtomically(path, old)));
    // killAfter reports whether the child was still running when it was killed.
    if (testsupport::killAfter(saveInAChild(), moments.next())) ++killed;
    // The folder must hold case.cml with either the old text or the full save and nothing else;
    // the count kept is of trials where the finished file was still under its staging name at that
    // instant.
    leftAtTheInstant += testsupport::expectOldOrNewAndNothingElse(
        dir.path(), {{"case.cml", {old, [&](const std::string& text) { return text == saved; }}}});
  }
  // Printed for information only; the random timing makes these counts differ from run to run.
  std::cout << killed << " of " << kTrials << " saves killed before they ended; " << leftAtTheInstant
            << " left the finished file under its staging name\n";
  // A save in the parent must write the full case and also remove anything a killed child left, so
  // the folder ends with one entry.
  form.menuSaveClick();
  EXPECT_EQ(readFile(path), saved);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1)
      << "the next save removes what a killed one left";
}

}  // namespace
}  // namespace form
