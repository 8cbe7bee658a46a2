#pragma once
// The worksheet window: the form's widgets, bound to TeskCalFormController
// through the FormView interface.

#include <wx/frame.h>

#include <map>
#include <memory>

#include "app/FocusableTextField.h"
#include "form/FormView.h"
#include "form/TeskCalFormController.h"

class wxChoice;
class wxGridBagSizer;
class wxSizer;
class wxRadioButton;
class wxScrolledWindow;
class wxStaticText;
class wxPanel;
class wxButton;

namespace app {
class NoticeBar;
// A cell of one of the form's grids and a row of its money table (TeskCalFromWindow.cpp).
struct FormCell;
struct MoneyRow;
}  // namespace app

namespace app {

// The case-file panels' filter. GTK matches a pattern letter for letter, so
// each letter is given in both cases: SMITH.CML from a Windows disk shows too.
inline constexpr const char* kCaseFileWildcard = "Case files (*.cml)|*.[cC][mM][lL]";

class TeskCalFromWindow : public wxFrame, public form::FormView {
 public:
  // newCaseRules: the rules of a fresh form and of File > New (the program takes them from its settings).
  explicit TeskCalFromWindow(form::FormDelegate* delegate = nullptr,
                             const worksheet::Schedule& schedule = worksheet::Schedule::standard(),
                             worksheet::Rules newCaseRules = worksheet::Rules::Guidelines2025,
                             const std::string& startingPreparer = {});
  ~TeskCalFromWindow() override;

  form::TeskCalFormController& form() { return *form_; }

  // FormView
  void showAlert(const std::string& title, const std::string& message, const std::string& button) override;
  void showFieldText(worksheet::Field field, const std::string& text) override;
  void setFieldEnabled(worksheet::Field field, bool enabled) override;
  void setFieldLockNote(worksheet::Field field, const std::string& note) override;
  void setCountyItems(const std::vector<std::string>& titles) override;
  void selectCounty(int index) override;
  void selectCustody(int index) override;
  void setCourtButtons(bool circuitOn, bool districtOn) override;
  void selectRules(worksheet::Rules rules) override;
  void setMedSupportList(form::Parent parent, const std::vector<std::string>& titles, bool visible) override;
  form::Rect fieldFrame(worksheet::Field field) override;
  void setButtonBar(bool visible, const form::Rect& frame) override;
  void setWindowTitle(const std::string& title) override;
  void focusField(worksheet::Field field) override;
  std::optional<std::string> runOpenPanel() override;
  std::optional<std::string> runSavePanel(const std::string& proposedName) override;
  std::optional<std::string> runNoteEditor(const std::string& title, const std::string& text) override;
  std::optional<ConverterResult> runRateConverter() override;
  void showNotices(const std::vector<form::Notice>& notices) override;
  void markField(worksheet::Field field, const std::string& note) override;
  SaveChoice askToSaveChanges(const std::string& documentName) override;
  bool askToUseCurrentGuidelines(const std::string& documentName) override;
  std::optional<form::PartyDetails> runPartyDetails(const std::string& title,
                                                    const form::PartyDetails& details) override;

  // Ends the edit in progress, if any, as Enter would: menu commands and
  // closing the window act on the value just typed.
  void commitEditing();
  // Asks about unsaved changes; false when the user chose to stay.
  bool canDiscardCase();
  // The manual's section (heading id) for the control that has the keyboard,
  // empty when it has none.
  std::string helpSectionAtFocus() const;

 private:
  void buildForm();
  FocusableTextField* addField(wxWindow* parent, worksheet::Field field, int width, bool readOnly = false,
                               long style = 0);
  FocusableTextField* addMoneyField(wxWindow* parent, worksheet::Field field, bool readOnly = false);
  wxStaticText* addLabelField(wxWindow* parent, worksheet::Field field);
  // Makes the control a table cell describes and places it in `grid`.
  void addCell(wxGridBagSizer* grid, wxWindow* parent, const FormCell& cell);
  void addMoneyRow(wxGridBagSizer* grid, wxWindow* parent, int row, const MoneyRow& money);
  wxSizer* addMedSupport(wxWindow* parent, form::Parent who);
  // The strip under the form with the recommended order of both parents and the custody type.
  wxWindow* buildResultsStrip();
  void showResults();
  // The strip's second line: the rules, and under the newer ones the worksheet and what shaped the order.
  wxWindow* buildRulesStrip();
  void showRulesInStrip();
  // Line 1d of the newer worksheet beside the counts of other children.
  void showLine1d();
  // Each control's tooltip: its line of the field help table.
  void applyFieldHelp(wxWindow* container);
  // Once the keyboard has left `field` and landed: the field's button bar and
  // percentage list go unless the keyboard went to them.
  void dismissFieldTools(worksheet::Field field);
  // A field's own tooltip: why it is locked, else its line of the field help.
  void restoreFieldTip(worksheet::Field field);

  std::unique_ptr<form::TeskCalFormController> form_;
  FocusableTextField::Listener listener_;
  wxScrolledWindow* scrlVwWindow_ = nullptr;
  std::map<worksheet::Field, FocusableTextField*> fields_;
  std::map<worksheet::Field, wxStaticText*> labels_;
  std::map<worksheet::Field, std::string> lockNotes_;
  wxChoice* popupCustodyType_ = nullptr;
  wxChoice* countryPopUp_ = nullptr;
  wxChoice* popupGuidelines_ = nullptr;
  wxChoice* motherMedSupportList_ = nullptr;
  wxChoice* fatherMedSupportList_ = nullptr;
  wxStaticText* line1dMother_ = nullptr;
  wxStaticText* line1dFather_ = nullptr;
  wxWindow* btnMotherMed_ = nullptr;
  wxWindow* btnFatherMed_ = nullptr;
  wxRadioButton* btnCircuitRadio_ = nullptr;
  wxRadioButton* btnDistanceRadio_ = nullptr;
  wxPanel* viewButton_ = nullptr;
  wxPanel* barHolder_ = nullptr;                    // always shown; viewButton_ shows and hides in it
  std::optional<worksheet::Field> buttonBarField_;  // the field the button bar sits beside
  NoticeBar* noticeBar_ = nullptr;
  wxPanel* resultsStrip_ = nullptr;
  wxStaticText* lblResultTitle_ = nullptr;
  wxStaticText* lblResultMother_ = nullptr;
  wxStaticText* lblResultFather_ = nullptr;
  wxPanel* rulesStrip_ = nullptr;
  wxStaticText* lblResultRules_ = nullptr;
  wxWindow* btnCalculator_ = nullptr;
  int sideBySideWidth_ = 0;
  std::vector<int> observers_;
};

}  // namespace app
