#pragma once
// The worksheet form's behaviour: what each event of the form does to the case
// record, kept apart from the window so it can be driven and tested without one.

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/Product.h"
#include "casefile/CaseFile.h"
#include "worksheet/CaseRecord.h"
#include "form/FormView.h"
#include "worksheet/Guidelines2020.h"
#include "base/ProductVersion.h"
#include "worksheet/Schedule.h"

class PDF;

namespace form {

inline const char* const kFormVersion = tesk::kFormVersion;

// What the message bar says while the custody type and overnights are still
// the ones a fresh case starts with.
inline constexpr std::string_view kCustodyDefaultsNotice =
    "The custody type and overnights are the program's defaults (Shared, 237 and 128): choose this case's custody "
    "type and enter its overnights.";

// Why a sole custody type's overnight fields cannot be typed in (their tooltip).
inline constexpr std::string_view kSoleOvernightsNote =
    "Fixed at 365 and 0 under sole custody: the custodial parent has the children every night. Choose a shared "
    "custody type to enter overnights.";

// Why Open refused a file. Its alert has been shown with this message.
struct OpenRefusal {
  casefile::CaseFileStatus status = casefile::CaseFileStatus::Unreadable;  // never Ok
  std::string message;
};

// What Open made of a file: the case as read (with what the form does not
// restore, such as the court), or the refusal.
using OpenResult = std::variant<casefile::CaseFileContents, OpenRefusal>;

// A percentage list as the pop-up keeps it: adding a title already present moves it to the end.
struct MedSupportList {
  std::vector<std::string> titles;
  bool visible = false;
  void removeAll() { titles.clear(); }
  void addItemsWithTitles(const std::vector<std::string>& more);
};

class TeskCalFormController {
 public:
  using Clock = std::function<std::tm()>;

  // newCaseRules: the rules of a fresh form and of File > New (the program
  // takes them from its settings).
  explicit TeskCalFormController(FormView& view, const worksheet::Schedule& schedule = worksheet::Schedule::standard(),
                                 Clock clock = {}, worksheet::Rules newCaseRules = worksheet::Rules::Guidelines2025);

  void setDelegate(FormDelegate* delegate) { delegate_ = delegate; }
  // The preparer a fresh form offers (the last one the user typed); before viewDidLoad.
  void setStartingPreparer(const std::string& name);

  // --- events of the form
  void viewDidLoad();
  void designAfterStoryboard();
  void viewDidAppear();
  void controlDidBecomeFirstResponder(worksheet::Field field);
  void controlTextDidBeginEditing(worksheet::Field field);
  void controlTextDidEndEditing(worksheet::Field field);
  void custodyTypeDidSelected(int index);
  void countyDidSelect(int index);
  // The rules pop-up beside the court: the case is recomputed under the chosen rules.
  void rulesDidSelect(worksheet::Rules rules);
  void btnMotherMed();
  void btnFatherMed();
  void mothercashmedSelected(const std::string& title);
  void fathercashmedSelected(const std::string& title);
  void btnCircuitOrDistanceClicked(CourtButton clicked);
  void statuteClicked();
  void btnMoreClicked();
  // "Address..." beside each party's name: that party's address, city, state
  // and ZIP, telephone and e-mail, which the guidelines' worksheets print.
  void plaintiffDetailsClicked();
  void defendantDetailsClicked();
  void calendarClicked();
  void focusInputField();
  // Escape, or the keyboard gone elsewhere: the percentage lists close.
  void dismissMedSupportLists();

  // The user typed into a field: the record takes the text, nothing is recomputed yet.
  void setFieldText(worksheet::Field field, const std::string& text);
  // The form writes a field: the record and the window both take the text.
  void writeField(worksheet::Field field, const std::string& text);

  // Recomputes the derived fields and the recommendation, then forgets the current field.
  void refreshUI();
  // What refreshUI does to the form's record, on any record: the derived
  // fields (`currentField` is the field whose edit ended), then the
  // recommendation under the record's rules. Returns the worksheet under the
  // newer rules, nothing under the classic ones. The overnights chart runs
  // it for every split, so its points are the form's own figures.
  static std::optional<worksheet::guidelines2020::Result> recompute(worksheet::CaseRecord& record,
                                                                    const worksheet::Schedule& schedule,
                                                                    std::optional<worksheet::Field> currentField,
                                                                    worksheet::AlertSink& alerts);
  // The warnings of the last recomputation and the hints about the case.
  const std::vector<Notice>& notices() const { return notices_; }
  void calculateForRecommendedChildSupport();
  // Recomputes the form and writes the worksheet PDF of the case to `path`
  // (UTF-8): the classic worksheet, or Worksheet A or B (and C) under the
  // guidelines of 1 October 2020; the result is the writer's (false when the
  // file cannot be written).
  bool preparePDF(const std::string& path);
  // Why the last preparePDF failed, one line for the alert's detail; ok
  // when it succeeded or the reason is not known.
  const io::Status& pdfError() const { return pdfError_; }
  // The same recomputation and writer, filled but not saved (the command line
  // reads its values).
  std::unique_ptr<PDF> worksheetPdf(const std::string& path);
  void designButtonViewForeTextfield(std::optional<worksheet::Field> field);
  // Custody type bookkeeping without overwriting the overnights or recomputing.
  void applyCustodySelection(int index);

  // --- case files (TeskCalFormController_CaseFile.cpp)
  void menuNewClick();
  void menuOpenClick();
  // Opens the case file at path as Open does once its panel has answered
  // (the program's command line, a file opened from the desktop): the same
  // question about unsaved changes, then openPath.
  void openCaseFile(const std::string& path);
  // Open without the question: reads the file and decides once. A case file
  // is restored and path becomes the case's file; anything else is refused
  // with its alert, the form unchanged (a property list that is not a case
  // file leaves the case without a file, an unreadable one leaves the path).
  OpenResult openPath(const std::string& path);
  void menuSaveClick();
  void menuSaveAsClk();
  bool saveToURL(const std::string& path);
  casefile::FormData getAllTheFormData();
  // Open's second half for a property list already read: restores it as the
  // case of the file at path, or refuses it as openPath does.
  OpenResult openCaseFileValue(const casefile::PlistValue& value, const std::string& path = {});
  static bool panelShouldShowFilename(std::string_view filename);

  // Unsaved work: whether the case differs from the last New, Open or Save.
  bool isDocumentEdited() const;
  // "Untitled" or the case file's name.
  std::string documentName() const;
  // Before the case is replaced or the window closes: true when nothing is
  // lost (no changes, the user saved them, or chose not to); false to stop.
  bool confirmDiscardingChanges();

  // --- rate converter (TeskCalFormController_Converter.cpp)
  // From the button beside the field being edited: Done writes the monthly figure into that field.
  void btnCalculatorBsidesInputFieldClicked();
  void showCalculatorPopupWindow();
  // The stand-alone converter: a calculator only, no field changes.
  void btnRateConverterClicked();
  void getBackWithValueEntered(const std::string& payment, const std::string& monthly);

  // --- field notes (TeskCalFormController_Notes.cpp)
  void btnCommentClicked();
  void btnFootNoteBesidesInputieldClicked();

  std::string getCurrentYear() const;
  // 1 when the Circuit Court button is on, else 2.
  int courtType() const { return record_.circuitCourt ? 1 : 2; }

  // --- state
  worksheet::CaseRecord& record() { return record_; }
  const worksheet::CaseRecord& record() const { return record_; }
  const worksheet::Schedule& schedule() const { return schedule_; }
  FormView& view() { return view_; }
  // The field being edited, or whose edit has just ended; nothing after a
  // recomputation. The notes and the rate converter act on it.
  std::optional<worksheet::Field> currentField() const { return currentField_; }
  // A click on the button bar beside `field`: the bar's command acts on that
  // field, though the click may have ended its edit and the recomputation forgotten it.
  void resumeField(std::optional<worksheet::Field> field) { currentField_ = field; }
  int selectedIndexCustodyType() const { return record_.selectedIndexCustodyType; }
  const std::string& strSharedType() const { return record_.strSharedType; }
  int selectedCountyIndex() const { return countyIndex_; }
  worksheet::Rules rules() const { return record_.rules; }
  worksheet::Rules newCaseRules() const { return newCaseRules_; }
  // The worksheet of the last recomputation under the guidelines of
  // 1 October 2020; nothing under the classic rules or before the first.
  const std::optional<worksheet::guidelines2020::Result>& guidelines2020Result() const { return result2020_; }
  bool isFieldEnabled(worksheet::Field field) const;
  // True until the user chooses a custody type or sets an overnight count
  // (or opens a case): the fresh case's Shared and 237/128 are only a start.
  bool custodyDefaultsInUse() const { return custodyDefaultsInUse_; }

  // The case's file: empty until it is saved or opened.
  const std::string& currentFilePath() const { return currentFilePath_; }
  // The footnote and comment maps of the case, as the case file keeps them.
  const casefile::FieldNotes& notes() const { return notes_; }

 private:
  // The form as it opens, which New gives too.
  void startFreshCase(const std::string& preparer, bool circuitCourt);
  void setFieldEnabled(worksheet::Field field, bool enabled);
  void cashMedicalSelected(Parent parent, const std::string& title);
  void editPartyDetails(bool plaintiff);
  void fillMedSupportList(Parent parent, const std::vector<std::string>& titles, bool emptyFirst);
  void showMedSupportLists();
  void pushChangedFields();
  std::tm now() const;
  void restoreCaseFile(const casefile::CaseFileContents& contents);
  OpenResult refuseNonCaseFile();
  OpenResult acceptCaseFile(casefile::CaseFileContents contents, const std::string& path);
  // The rules pop-up and the fields only the newer rules use.
  void showRules();
  // The recommendation under the guidelines of 1 October 2020, with the
  // income lines the worksheet shows (lines 2 and 3), written into `record`.
  static worksheet::guidelines2020::Result computeGuidelines2020(worksheet::CaseRecord& record,
                                                                 const worksheet::Schedule& schedule,
                                                                 worksheet::AlertSink& alerts);
  // The printed worksheet of the guidelines of 1 October 2020, from the last
  // recomputation's result, the case's texts and its comments.
  std::unique_ptr<PDF> guidelines2020Pdf(const std::string& path);
  void openNote(casefile::NoteKind kind);
  void runRecomputation(const std::function<void(worksheet::AlertSink&)>& compute);
  std::string caseSnapshot() const;
  void markCaseSaved();
  void updateWindowTitle();

  FormView& view_;
  const worksheet::Schedule& schedule_;
  Clock clock_;
  worksheet::Rules newCaseRules_;
  std::string startingPreparer_;
  bool custodyDefaultsInUse_ = true;
  FormDelegate* delegate_ = nullptr;
  worksheet::CaseRecord record_;
  std::optional<worksheet::Field> currentField_;
  std::string currentFilePath_;
  casefile::FieldNotes notes_;
  worksheet::CaseRecord shown_;  // the texts the window shows, to push only what changed
  std::map<worksheet::Field, bool> disabled_;
  int countyIndex_ = 0;
  MedSupportList motherMedSupportList_;
  MedSupportList fatherMedSupportList_;
  Rect buttonBarFrame_;
  std::vector<Notice> notices_;
  // What Open said about the case's rules; shown until New, Open or a change of rules.
  std::vector<Notice> rulesNotices_;
  std::optional<worksheet::guidelines2020::Result> result2020_;
  std::vector<worksheet::Field> markedFields_;
  std::string savedSnapshot_;
  io::Status pdfError_;
  std::string shownTitle_;
  // Open's answers for cases of earlier versions, by file, for this session.
  std::map<std::string, bool> earlierVersionAnswers_;
};

}  // namespace form
