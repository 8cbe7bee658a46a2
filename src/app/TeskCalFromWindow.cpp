#include "app/TeskCalFromWindow.h"

#include <algorithm>
#include <vector>
#include <span>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/Alerts.h"
#include "app/CalculatorViewController.h"
#include "base/Product.h"
#include "form/FieldHelp.h"
#include "app/NotificationCenter.h"
#include "app/NoteEditorDialog.h"
#include "app/PartyDetailsDialog.h"
#include "form/MoneyText.h"
#include "worksheet/Format.h"
#include "app/NoticeBar.h"
#include "form/ResultStrip.h"
#include "form/RulesSummary.h"
#include "app/WindowGeometry.h"
#include "base/Settings.h"

namespace app {

using worksheet::Field;

// One cell of a grid of the form. The tables list the cells in the order the
// controls are made, which is the order Tab walks them.
struct FormCell {
  enum class Kind { Heading, Label, Text, Button, Radio, Choice, Gutter };
  // Radio, Choice: the window's member that keeps the control, so the window
  // speaks to it without looking it up.
  enum class Keep { None, CircuitRadio, DistrictRadio, Guidelines, County, CustodyType };
  Kind kind;
  int row = 0, column = 0;
  int columns = 1;        // the cell's span to the right
  int flags = 0;          // sizer flags
  int border = 0;         // room on the sides `flags` names
  const char* text = "";  // heading, label or button text
  const char* name = "";  // window name of a button, radio button or pop-up
  Keep keep = Keep::None;
  Field field{};  // Text: the field shown
  int width = 0;  // Text: the field's width; Gutter: the room kept
  long style = 0;
  const char* tip = nullptr;
  void (form::TeskCalFormController::*action)() = nullptr;  // Button: what a click asks of the form
};

// One row of the money table: the label in column 0, the mother's amount in
// column 1 and the father's in column 3.
struct MoneyRow {
  enum class Kind {
    Entry,        // two amounts the user types
    Result,       // two computed amounts
    Recommended,  // two computed amounts in bold
    Shares,       // two percentage labels
    MedSupport,   // each parent's percentage list and button
    Total,        // one computed amount in the father's column
    Line1d,       // each parent's allowance for other children, as the worksheet computes it
  };
  Kind kind;
  const char* label;
  Field mother;
  Field father;
};

namespace {

wxString u8(const std::string& s) { return wxString::FromUTF8(s); }

// A shade darker than the window, so it suits light and dark themes alike.
wxColour computedBackground() { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).ChangeLightness(96); }

wxStaticText* heading(wxWindow* parent, const wxString& text) {
  auto* label = new wxStaticText(parent, wxID_ANY, text);
  wxFont font = label->GetFont();
  font.MakeBold();
  label->SetFont(font);
  return label;
}

constexpr int kMoneyWidth = 110;
// Empty room to the right of every text field, where the field's button bar
// (80 wide, 5 from the field) shows without covering anything.
constexpr int kBarGutter = 90;
// The money table's width: narrower windows would cut it.
constexpr int kMinimumWidth = 820;

constexpr int kMiddle = wxALIGN_CENTER_VERTICAL;

using Cell = FormCell::Kind;
using Keep = FormCell::Keep;
using Row = MoneyRow::Kind;

const FormCell kCourtCells[] = {
    {.kind = Cell::Radio,
     .column = 1,
     .flags = kMiddle,
     .text = "Circuit Court",
     .name = "btnCircuitRadio",
     .keep = Keep::CircuitRadio,
     .style = wxRB_GROUP},
    {.kind = Cell::Radio,
     .column = 2,
     .flags = kMiddle,
     .text = "District Court",
     .name = "btnDistanceRadio",
     .keep = Keep::DistrictRadio},
    // Beside the court: the rules the case is computed under.
    {.kind = Cell::Choice,
     .row = 1,
     .column = 1,
     .columns = 3,
     .flags = wxEXPAND,
     .name = "popup_guidelines",
     .keep = Keep::Guidelines,
     .tip = "The rules by the date the case was filed: the current guidelines from October 1, 2025 (Worksheets A, "
            "B and C); July 1, 2022 to September 30, 2025 the same without the multifamily adjustment (line 1d); the "
            "classic worksheet only to reproduce a worksheet of earlier versions of this program"},
    {.kind = Cell::Choice,
     .row = 2,
     .column = 1,
     .columns = 2,
     .flags = wxEXPAND,
     .name = "countryPopUp",
     .keep = Keep::County},
    {.kind = Cell::Heading, .flags = kMiddle, .text = "Court"},
    {.kind = Cell::Label, .row = 1, .flags = kMiddle, .text = "Rules"},
    {.kind = Cell::Label, .row = 2, .flags = kMiddle, .text = "County"},
    {.kind = Cell::Button,
     .row = 2,
     .column = 3,
     .text = "Schedule...",
     .name = "btnStatute",
     .tip = "The Maryland schedule of basic child support obligations",
     .action = &form::TeskCalFormController::statuteClicked},
    {.kind = Cell::Label, .row = 3, .flags = kMiddle, .text = "Case number"},
    {.kind = Cell::Text,
     .row = 3,
     .column = 1,
     .columns = 2,
     .flags = wxEXPAND,
     .field = Field::tf_case_number,
     .width = 220},
    {.kind = Cell::Label, .row = 4, .flags = kMiddle, .text = "Plaintiff"},
    {.kind = Cell::Text,
     .row = 4,
     .column = 1,
     .columns = 3,
     .flags = wxEXPAND,
     .field = Field::tf_plaintiff_name,
     .width = 320},
    {.kind = Cell::Label, .row = 5, .flags = kMiddle, .text = "Defendant"},
    {.kind = Cell::Text,
     .row = 5,
     .column = 1,
     .columns = 3,
     .flags = wxEXPAND,
     .field = Field::tf_defendant_name,
     .width = 320},
    {.kind = Cell::Gutter, .column = 4, .width = kBarGutter},
    // Each party's address, telephone and e-mail, beside the name, past the room of its button bar.
    {.kind = Cell::Button,
     .row = 4,
     .column = 5,
     .flags = kMiddle,
     .text = "Address...",
     .name = "btnPlaintiffDetails",
     .action = &form::TeskCalFormController::plaintiffDetailsClicked},
    {.kind = Cell::Button,
     .row = 5,
     .column = 5,
     .flags = kMiddle,
     .text = "Address...",
     .name = "btnDefendantDetails",
     .action = &form::TeskCalFormController::defendantDetailsClicked},
};

// The children's heading row; the six rows of names and dates follow it.
const FormCell kChildrenHeadCells[] = {
    {.kind = Cell::Heading, .text = "Children"},
    {.kind = Cell::Label, .column = 1, .text = "Name"},
    {.kind = Cell::Label, .column = 3, .text = "Date of birth"},
};
const char* const kChildNumbers[] = {"1.", "2.", "3.", "4.", "5.", "6."};

// The rules pop-up's entries, in its order: the current guidelines first.
constexpr auto kRulesChoices = worksheet::kAllRules;
const FormCell kChildrenGutters[] = {
    {.kind = Cell::Gutter, .column = 2, .width = kBarGutter - 8},
    {.kind = Cell::Gutter, .column = 4, .width = kBarGutter - 8},
};

const FormCell kCustodyCells[] = {
    {.kind = Cell::Choice,
     .column = 1,
     .flags = kMiddle | wxRIGHT,
     .border = 8,
     .name = "popup_custody_type",
     .keep = Keep::CustodyType},
    {.kind = Cell::Heading, .flags = kMiddle | wxRIGHT, .border = 8, .text = "Custody"},
    {.kind = Cell::Button,
     .column = 2,
     .flags = kMiddle | wxRIGHT,
     .border = 8,
     .text = "More...",
     .name = "btnMore",
     .tip = "Your relationship to the children and your state",
     .action = &form::TeskCalFormController::btnMoreClicked},
    {.kind = Cell::Button,
     .column = 3,
     .flags = kMiddle,
     .text = "Rate Converter...",
     .name = "btnRateConverter",
     .action = &form::TeskCalFormController::btnRateConverterClicked},
};

// The money table's heading row, with the button bar's room beside each column.
const FormCell kMoneyHeadCells[] = {
    {.kind = Cell::Heading, .column = 1, .flags = wxALIGN_RIGHT, .text = "Mother / Parent 1"},
    {.kind = Cell::Heading, .column = 3, .flags = wxALIGN_RIGHT, .text = "Father / Parent 2"},
    {.kind = Cell::Gutter, .column = 2, .width = kBarGutter},
    {.kind = Cell::Gutter, .column = 4, .width = kBarGutter},
};

// The worksheet's comments block (printed on the worksheets of the newer rules).
const FormCell kCommentsCells[] = {
    {.kind = Cell::Label, .flags = wxALIGN_TOP | wxTOP, .border = 4, .text = "Comments"},
    {.kind = Cell::Text, .column = 1, .field = Field::worksheet_comments, .width = 560, .style = wxTE_MULTILINE},
    {.kind = Cell::Gutter, .column = 2, .width = kBarGutter},
};

const FormCell kFooterCells[] = {
    {.kind = Cell::Label, .flags = kMiddle, .text = "Prepared by"},
    {.kind = Cell::Text, .column = 1, .field = Field::tf_preparer, .width = 260},
    {.kind = Cell::Gutter, .column = 2, .width = kBarGutter},
    {.kind = Cell::Label, .column = 3, .flags = kMiddle, .text = "Date"},
    {.kind = Cell::Text, .column = 4, .field = Field::tf_date, .width = 110},
    {.kind = Cell::Gutter, .column = 5, .width = kBarGutter},
    {.kind = Cell::Button,
     .column = 6,
     .flags = kMiddle,
     .text = "Calendar...",
     .name = "btnCalendar",
     .action = &form::TeskCalFormController::calendarClicked},
};

// An amount row of the form's money fields, with their label.
MoneyRow moneyEntry(Field mother) {
  const form::MoneyFieldRow& row = *form::moneyFieldRow(mother);
  return {Row::Entry, row.label, row.mother, row.father};
}

// The money rows of the form, in worksheet order.
const std::vector<MoneyRow>& moneyRows() {
  static const std::vector<MoneyRow> rows = {
      moneyEntry(Field::tf_mother_monthly_income),
      moneyEntry(Field::tf_mother_childsupport_payment),
      moneyEntry(Field::tf_mother_alimony_paid),
      moneyEntry(Field::tf_mother_alimony_awarded),
      {Row::Entry, "Other children in the home", Field::other_children_mther, Field::other_children_fther},
      {Row::Line1d, "Multifamily adjustment (line 1d)", {}, {}},
      {Row::Result, "Adjusted actual income", Field::tf_mother_adjusted_actual_income,
       Field::tf_father_adjusted_actual_income},
      {Row::Shares, "Share of combined income", Field::lblPercentgAdjustedActIncomMother,
       Field::lblPercentgAdjustedActIncomFather},
      {Row::Entry, "Overnights with each parent", Field::tf_mother_no_overnights, Field::tf_father_no_overnights},
      moneyEntry(Field::tf_mother_wrk_rltd_expense),
      moneyEntry(Field::tf_mother_health_insurance_payment),
      moneyEntry(Field::tf_mother_extraordinary_medical_expense),
      moneyEntry(Field::tf_cash_medical_support),
      {Row::MedSupport, "", {}, {}},
      moneyEntry(Field::tf_mother_additional_expense),
      moneyEntry(Field::dependency_benefits_mther),
      {Row::Recommended, "Recommended child support", Field::tf_mother_recomend_child_support,
       Field::tf_father_recomend_child_support},
      {Row::Total, "Combined monthly income", {}, Field::combinedIncome},
      {Row::Total, "Combined adjusted actual income", {}, Field::adjustedCombinedIncome},
  };
  return rows;
}

}  // namespace

TeskCalFromWindow::TeskCalFromWindow(form::FormDelegate* delegate, const worksheet::Schedule& schedule,
                                     worksheet::Rules newCaseRules, const std::string& startingPreparer)
    : wxFrame(nullptr, wxID_ANY, tesk::kProductName, wxDefaultPosition, wxSize(960, 720)) {
  SetName("TeskCalFromWindow");
  form_ = std::make_unique<form::TeskCalFormController>(*this, schedule, form::TeskCalFormController::Clock{},
                                                        newCaseRules);
  form_->setDelegate(delegate);
  form_->setStartingPreparer(startingPreparer);

  listener_.becameFirstResponder = [this](Field f) {
    buttonBarField_ = f;
    form_->controlDidBecomeFirstResponder(f);
  };
  listener_.beganEditing = [this](Field f) { form_->controlTextDidBeginEditing(f); };
  listener_.textChanged = [this](Field f, const std::string& text) { form_->setFieldText(f, text); };
  listener_.endedEditing = [this](Field f) { form_->controlTextDidEndEditing(f); };
  // Decided once the keyboard has landed: a click on the field's own buttons keeps them.
  listener_.lostFocus = [this](Field f) { CallAfter([this, f] { dismissFieldTools(f); }); };

  buildForm();
  form_->viewDidLoad();
  // The whole form when the screen allows; otherwise it scrolls up and down,
  // never sideways, with the order and the messages fixed below it.
  const wxSize content = scrlVwWindow_->GetSizer()->CalcMin();
  const wxSize strips = resultsStrip_->GetBestSize() + wxSize(0, rulesStrip_->GetBestSize().y);
  SetMinClientSize(wxSize(std::max(kMinimumWidth, sideBySideWidth_ + 30), 420));
  const wxSize chrome = GetSize() - GetClientSize();
  placeInWorkArea(this, "worksheet",
                  wxSize(std::max(content.x, sideBySideWidth_) + 30, content.y + strips.y + 60) + chrome);

  // The menu's file commands reach the form as notifications.
  auto& center = NotificationCenter::defaultCenter();
  observers_ = {center.addObserver(kNotificationNewClk, [this] { form_->menuNewClick(); }),
                center.addObserver(kNotificationOpenClk, [this] { form_->menuOpenClick(); }),
                center.addObserver(kNotificationSave, [this] { form_->menuSaveClick(); }),
                center.addObserver(kNotificationSaveAs, [this] { form_->menuSaveAsClk(); })};
  form_->viewDidAppear();

  // Escape closes an open percentage list, as it closes a menu.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && e.GetModifiers() == wxMOD_NONE &&
        (motherMedSupportList_->IsShown() || fatherMedSupportList_->IsShown())) {
      form_->dismissMedSupportLists();
      return;
    }
    e.Skip();
  });

  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    commitEditing();
    if (e.CanVeto() && !canDiscardCase()) {
      e.Veto();
      return;
    }
    e.Skip();
  });
}

void TeskCalFromWindow::dismissFieldTools(Field field) {
  wxWindow* focus = FindFocus();
  auto within = [focus](const wxWindow* w) { return w && focus && (focus == w || w->IsDescendant(focus)); };
  const auto it = fields_.find(field);
  if (it == fields_.end() || within(it->second)) return;
  const bool onList =
      within(motherMedSupportList_) || within(fatherMedSupportList_) || within(btnMotherMed_) || within(btnFatherMed_);
  if (!onList) form_->dismissMedSupportLists();
  if (within(viewButton_) || onList) return;
  // Another field of the form has its own bar already; anywhere else there is none.
  for (const auto& [other, text] : fields_)
    if (within(text)) return;
  buttonBarField_.reset();
  form_->focusInputField();
}

void TeskCalFromWindow::commitEditing() {
  for (auto& [field, text] : fields_)
    if (text->isEditing()) text->endEditing();
}

bool TeskCalFromWindow::canDiscardCase() { return form_->confirmDiscardingChanges(); }

void TeskCalFromWindow::showNotices(const std::vector<form::Notice>& notices) {
  noticeBar_->setNotices(notices);
  showLine1d();
  // Every recomputation ends here: its order (under the newer rules the
  // worksheet's, which the fields may not change with) and the worksheet it chose.
  showResults();
  showRulesInStrip();
  NotificationCenter::defaultCenter().post(kNotificationFormRecomputed);
}

void TeskCalFromWindow::markField(Field field, const std::string& note) {
  const auto it = fields_.find(field);
  if (it == fields_.end()) return;
  FocusableTextField* text = it->second;
  if (note.empty()) {
    text->SetBackgroundColour(text->IsEditable() ? wxNullColour : computedBackground());
    restoreFieldTip(field);
  } else {
    text->SetBackgroundColour(wxColour(0xFF, 0xE0, 0xA0));
    text->SetToolTip(u8(note));
  }
  text->Refresh();
}

form::FormView::SaveChoice TeskCalFromWindow::askToSaveChanges(const std::string& documentName) {
  return app::askToSaveChanges(this, documentName);
}

bool TeskCalFromWindow::askToUseCurrentGuidelines(const std::string& documentName) {
  return app::askToUseCurrentGuidelines(this, documentName);
}

TeskCalFromWindow::~TeskCalFromWindow() {
  for (int token : observers_) NotificationCenter::defaultCenter().removeObserver(token);
}

FocusableTextField* TeskCalFromWindow::addField(wxWindow* parent, Field field, int width, bool readOnly, long style) {
  auto* text =
      new FocusableTextField(parent, field, listener_, style | (readOnly ? wxTE_READONLY : 0), wxSize(width, -1));
  // Computed fields look computed: shaded like the window, not white like a field to type in.
  if (readOnly) text->SetBackgroundColour(computedBackground());
  fields_[field] = text;
  return text;
}

FocusableTextField* TeskCalFromWindow::addMoneyField(wxWindow* parent, Field field, bool readOnly) {
  return addField(parent, field, kMoneyWidth, readOnly, wxTE_RIGHT);
}

wxStaticText* TeskCalFromWindow::addLabelField(wxWindow* parent, Field field) {
  auto* label = new wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kMoneyWidth, -1),
                                 wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  label->SetName(u8(std::string(worksheet::fieldName(field))));
  labels_[field] = label;
  return label;
}

void TeskCalFromWindow::addCell(wxGridBagSizer* grid, wxWindow* parent, const FormCell& cell) {
  const wxGBPosition at(cell.row, cell.column);
  const wxGBSpan span(1, cell.columns);
  if (cell.kind == Cell::Gutter) {
    grid->Add(cell.width, 1, at);
    return;
  }
  wxWindow* control = nullptr;
  switch (cell.kind) {
    case Cell::Heading:
      control = heading(parent, cell.text);
      break;
    case Cell::Label:
      control = new wxStaticText(parent, wxID_ANY, cell.text);
      break;
    case Cell::Text:
      control = addField(parent, cell.field, cell.width, false, cell.style);
      // A multi-line field shows a few lines at once.
      if (cell.style & wxTE_MULTILINE) control->SetMinSize(wxSize(cell.width, control->GetCharHeight() * 4 + 10));
      break;
    case Cell::Radio: {
      auto* radio = new wxRadioButton(parent, wxID_ANY, cell.text, wxDefaultPosition, wxDefaultSize, cell.style);
      if (cell.keep == Keep::CircuitRadio) btnCircuitRadio_ = radio;
      if (cell.keep == Keep::DistrictRadio) btnDistanceRadio_ = radio;
      control = radio;
      break;
    }
    case Cell::Choice: {
      auto* choice = new wxChoice(parent, wxID_ANY);
      if (cell.keep == Keep::Guidelines) popupGuidelines_ = choice;
      if (cell.keep == Keep::County) countryPopUp_ = choice;
      if (cell.keep == Keep::CustodyType) popupCustodyType_ = choice;
      control = choice;
      break;
    }
    case Cell::Button: {
      control = new wxButton(parent, wxID_ANY, cell.text);
      control->Bind(wxEVT_BUTTON, [this, action = cell.action](wxCommandEvent&) { (form_.get()->*action)(); });
      break;
    }
    case Cell::Gutter:
      break;
  }
  if (*cell.name) control->SetName(cell.name);
  if (cell.tip) control->SetToolTip(cell.tip);
  grid->Add(control, at, span, cell.flags, cell.border);
}

void TeskCalFromWindow::addMoneyRow(wxGridBagSizer* grid, wxWindow* parent, int row, const MoneyRow& money) {
  const wxGBPosition label(row, 0), mother(row, 1), father(row, 3);
  switch (money.kind) {
    case Row::Entry:
    case Row::Result:
    case Row::Recommended:
    case Row::Shares: {
      // Tab order is creation order: the mother's field is made before the
      // father's, in statements of their own (argument order is unspecified).
      wxWindow* left = nullptr;
      wxWindow* right = nullptr;
      if (money.kind == Row::Shares) {
        left = addLabelField(parent, money.mother);
        right = addLabelField(parent, money.father);
      } else {
        const bool readOnly = money.kind != Row::Entry;
        left = addMoneyField(parent, money.mother, readOnly);
        right = addMoneyField(parent, money.father, readOnly);
      }
      if (money.kind == Row::Recommended) {
        for (wxWindow* amount : {left, right}) {
          wxFont font = amount->GetFont();
          font.MakeBold();
          amount->SetFont(font);
        }
      }
      grid->Add(new wxStaticText(parent, wxID_ANY, money.label), label, wxDefaultSpan, kMiddle | wxRIGHT, 16);
      grid->Add(left, mother, wxDefaultSpan, wxALIGN_RIGHT);
      grid->Add(right, father, wxDefaultSpan, wxALIGN_RIGHT);
      break;
    }
    case Row::MedSupport:
      grid->Add(addMedSupport(parent, form::Parent::Mother), mother, wxDefaultSpan, wxALIGN_RIGHT);
      grid->Add(addMedSupport(parent, form::Parent::Father), father, wxDefaultSpan, wxALIGN_RIGHT);
      break;
    case Row::Total:
      grid->Add(new wxStaticText(parent, wxID_ANY, money.label), label, wxDefaultSpan, kMiddle);
      grid->Add(addMoneyField(parent, money.father, true), father, wxDefaultSpan, wxALIGN_RIGHT);
      break;
    case Row::Line1d: {
      grid->Add(new wxStaticText(parent, wxID_ANY, money.label), label, wxDefaultSpan, kMiddle | wxRIGHT, 16);
      for (const bool mother : {true, false}) {
        auto* amount = new wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kMoneyWidth, -1),
                                        wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        amount->SetName(mother ? "line1dMother" : "line1dFather");
        (mother ? line1dMother_ : line1dFather_) = amount;
        grid->Add(amount, mother ? wxGBPosition(row, 1) : wxGBPosition(row, 3), wxDefaultSpan,
                  wxALIGN_RIGHT | kMiddle | wxRIGHT, 4);
      }
      break;
    }
  }
}

void TeskCalFromWindow::showLine1d() {
  if (!line1dMother_ || !form_) return;
  // Only the current guidelines fill line 1d; the other rules show a dash.
  const auto& result = form_->guidelines2020Result();
  const worksheet::guidelines2020::Line* line =
      worksheet::isGuidelines(form_->rules()) && result ? result->line("1d") : nullptr;
  auto shown = [line](bool mother) -> wxString {
    if (!line) return wxString::FromUTF8("\u2014");
    const std::optional<std::int64_t> v = mother ? line->values.mother : line->values.father;
    return v ? u8(worksheet::groupThousands(std::to_string(*v))) : wxString::FromUTF8("\u2014");
  };
  for (const bool mother : {true, false}) {
    wxStaticText* label = mother ? line1dMother_ : line1dFather_;
    if (label->GetLabel() != shown(mother)) label->SetLabel(shown(mother));
  }
}

// The percentage button and list under a parent's cash medical support field.
wxSizer* TeskCalFromWindow::addMedSupport(wxWindow* parent, form::Parent who) {
  auto* box = new wxBoxSizer(wxHORIZONTAL);
  auto* button = new wxButton(parent, wxID_ANY, "%", wxDefaultPosition, wxSize(36, -1));
  // Wide enough for "5.0%" with the pop-up arrow, so no entry shows cut ("1....").
  // In a holder that keeps its slot and is always shown: GTK complains of
  // every hidden child of the scrolling form each time the form scrolls.
  auto* holder = new wxPanel(parent, wxID_ANY);
  auto* list = new wxChoice(holder, wxID_ANY, wxDefaultPosition, wxSize(100, -1));
  auto* holding = new wxBoxSizer(wxHORIZONTAL);
  holding->Add(list);
  holder->SetSizer(holding);
  holder->SetMinSize(list->GetBestSize());
  const bool mother = who == form::Parent::Mother;
  button->SetName(mother ? "btnMotherMed" : "btnFatherMed");
  button->SetToolTip("Cash medical support as a percentage of this parent's monthly income");
  list->SetName(mother ? "motherMedSupportList" : "fatherMedSupportList");
  button->Bind(wxEVT_BUTTON, [this, mother](wxCommandEvent&) {
    if (mother)
      form_->btnMotherMed();
    else
      form_->btnFatherMed();
  });
  list->Bind(wxEVT_CHOICE, [this, list, mother](wxCommandEvent& e) {
    const std::string title = list->GetString(static_cast<unsigned>(e.GetSelection())).utf8_string();
    if (mother)
      form_->mothercashmedSelected(title);
    else
      form_->fathercashmedSelected(title);
  });
  (mother ? motherMedSupportList_ : fatherMedSupportList_) = list;
  (mother ? btnMotherMed_ : btnFatherMed_) = button;
  box->Add(holder, 0, kMiddle | wxRIGHT, 4);
  box->Add(button, 0, kMiddle);
  return box;
}

void TeskCalFromWindow::buildForm() {
  scrlVwWindow_ = new wxScrolledWindow(this, wxID_ANY);
  scrlVwWindow_->SetName("scrlVwWindow");
  scrlVwWindow_->SetScrollRate(0, 12);
  wxWindow* p = scrlVwWindow_;
  auto* page = new wxBoxSizer(wxVERTICAL);
  auto grid = [&](wxGridBagSizer* sizer, std::span<const FormCell> cells) {
    for (const FormCell& cell : cells) addCell(sizer, p, cell);
    return sizer;
  };

  auto* court = grid(new wxGridBagSizer(6, 8), kCourtCells);
  auto* children = grid(new wxGridBagSizer(4, 8), kChildrenHeadCells);
  for (std::size_t i = 0; i < std::size(kChildNumbers); ++i) {
    const int row = static_cast<int>(i) + 1;
    const FormCell cells[] = {
        {.kind = Cell::Label, .row = row, .flags = kMiddle | wxALIGN_RIGHT, .text = kChildNumbers[i]},
        {.kind = Cell::Text, .row = row, .column = 1, .field = worksheet::kChildNameFields[i], .width = 240},
        {.kind = Cell::Text, .row = row, .column = 3, .field = worksheet::kBirthDateFields[i], .width = 120}};
    grid(children, cells);
  }
  grid(children, kChildrenGutters);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(court, 0, wxRIGHT | wxBOTTOM, 10);
  top->Add(children, 0);
  page->Add(top, 0, wxALL | wxEXPAND, 10);
  // The form scrolls only up and down: the window is never narrower than the court and children side by side.
  sideBySideWidth_ = court->CalcMin().x + 10 + children->CalcMin().x + 20;

  page->Add(grid(new wxGridBagSizer(0, 0), kCustodyCells), 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

  auto* money = grid(new wxGridBagSizer(4, 0), kMoneyHeadCells);
  int row = 1;
  for (const MoneyRow& r : moneyRows()) addMoneyRow(money, p, row++, r);
  page->Add(money, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

  page->Add(grid(new wxGridBagSizer(4, 8), kCommentsCells), 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
  page->Add(grid(new wxGridBagSizer(4, 8), kFooterCells), 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

  // The controls the form speaks to, kept by addCell as the tables made them.
  btnCircuitRadio_->Bind(wxEVT_RADIOBUTTON,
                         [this](wxCommandEvent&) { form_->btnCircuitOrDistanceClicked(form::CourtButton::Circuit); });
  btnDistanceRadio_->Bind(wxEVT_RADIOBUTTON,
                          [this](wxCommandEvent&) { form_->btnCircuitOrDistanceClicked(form::CourtButton::District); });
  countryPopUp_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { form_->countyDidSelect(e.GetSelection()); });
  for (const std::string& title : worksheet::custodyTitles()) popupCustodyType_->Append(u8(title));
  popupCustodyType_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { form_->custodyTypeDidSelected(e.GetSelection()); });
  for (worksheet::Rules rules : kRulesChoices) popupGuidelines_->Append(u8(form::rulesTitle(rules)));
  popupGuidelines_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
    const int index = e.GetSelection();
    if (index >= 0 && index < static_cast<int>(std::size(kRulesChoices)))
      form_->rulesDidSelect(kRulesChoices[static_cast<std::size_t>(index)]);
  });

  scrlVwWindow_->SetSizer(page);
  scrlVwWindow_->FitInside();

  // The small button bar that follows the field being edited.
  // GTK complains of every hidden child of the scrolling form each time the
  // form scrolls, so the bar sits in a holder that is always shown and
  // shrinks to nothing while the bar is hidden.
  barHolder_ = new wxPanel(p, wxID_ANY, wxDefaultPosition, wxSize(0, 0));
  barHolder_->SetName("viewButtonHolder");
  viewButton_ = new wxPanel(barHolder_, wxID_ANY, wxPoint(0, 0), wxSize(80, 32));
  viewButton_->SetName("viewButton");
  auto* bar = new wxBoxSizer(wxHORIZONTAL);
  auto barButton = [&](const char* name, const char* label, const char* tip,
                       void (form::TeskCalFormController::*action)()) {
    auto* b = new wxButton(viewButton_, wxID_ANY, label, wxDefaultPosition, wxSize(26, 30), wxBU_EXACTFIT);
    b->SetName(name);
    b->SetToolTip(tip);
    b->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
      // Clicking the bar may end the field's edit first; the note still belongs to that field.
      form_->resumeField(buttonBarField_);
      (form_.get()->*action)();
    });
    bar->Add(b, 0, wxRIGHT, 2);
    return b;
  };
  barButton("btnFootNote", "Fn", "Footnote for this field",
            &form::TeskCalFormController::btnFootNoteBesidesInputieldClicked);
  barButton("btnComment", "Cm", "Comment for this field", &form::TeskCalFormController::btnCommentClicked);
  btnCalculator_ =
      barButton("btnCalculator", "$", "Convert a weekly, bi-weekly, semi-monthly or yearly amount into this field",
                &form::TeskCalFormController::btnCalculatorBsidesInputFieldClicked);
  viewButton_->SetSizer(bar);
  viewButton_->Hide();
  applyFieldHelp(scrlVwWindow_);

  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(scrlVwWindow_, 1, wxEXPAND);
  // Below the scrolling form, so the order and the warnings stay in view while any field is edited.
  frameSizer->Add(buildResultsStrip(), 0, wxEXPAND);
  frameSizer->Add(buildRulesStrip(), 0, wxEXPAND);
  noticeBar_ = new NoticeBar(this);
  frameSizer->Add(noticeBar_, 0, wxEXPAND);
  SetSizer(frameSizer);
}

void TeskCalFromWindow::applyFieldHelp(wxWindow* container) {
  for (wxWindow* child : container->GetChildren()) {
    if (const form::FieldHelp* help = form::fieldHelp(child->GetName().utf8_string()))
      child->SetToolTip(u8(std::string(help->tip)));
    applyFieldHelp(child);
  }
}

std::string TeskCalFromWindow::helpSectionAtFocus() const {
  // The focus may sit in a part of a control (a pop-up's button): its parents name it.
  for (const wxWindow* w = FindFocus(); w && w != this; w = w->GetParent())
    if (const form::FieldHelp* help = form::fieldHelp(w->GetName().utf8_string())) return std::string(help->section);
  return {};
}

wxWindow* TeskCalFromWindow::buildResultsStrip() {
  resultsStrip_ = new wxPanel(this, wxID_ANY);
  resultsStrip_->SetName("resultsStrip");
  resultsStrip_->SetBackgroundColour(wxColour(0x1F, 0x3A, 0x5F));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto label = [this](const char* name) {
    auto* text = new wxStaticText(resultsStrip_, wxID_ANY, wxEmptyString);
    text->SetName(name);
    text->SetForegroundColour(*wxWHITE);
    return text;
  };
  lblResultTitle_ = label("lblResultTitle");
  lblResultMother_ = label("lblResultMother");
  lblResultFather_ = label("lblResultFather");
  wxFont large = lblResultMother_->GetFont();
  large.SetPointSize(large.GetPointSize() + 2);
  large.MakeBold();
  lblResultMother_->SetFont(large);
  lblResultFather_->SetFont(large);
  row->Add(lblResultTitle_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
  row->AddStretchSpacer();
  row->Add(lblResultMother_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
  row->Add(lblResultFather_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
  row->AddSpacer(10);
  resultsStrip_->SetSizer(row);
  showResults();
  return resultsStrip_;
}

void TeskCalFromWindow::showResults() {
  if (!resultsStrip_ || !form_) return;
  const form::ResultStripTexts texts =
      form::resultStripTexts(form_->record(), form_->guidelines2020Result(), form_->custodyDefaultsInUse());
  lblResultTitle_->SetLabel(u8(texts.title));
  lblResultMother_->SetLabel(u8(texts.mother));
  lblResultFather_->SetLabel(u8(texts.father));
  resultsStrip_->Layout();
}

wxWindow* TeskCalFromWindow::buildRulesStrip() {
  // A second line of the strip, in its colours: the rules and the worksheet they chose.
  rulesStrip_ = new wxPanel(this, wxID_ANY);
  rulesStrip_->SetName("rulesStrip");
  rulesStrip_->SetBackgroundColour(wxColour(0x1F, 0x3A, 0x5F));
  lblResultRules_ =
      new wxStaticText(rulesStrip_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
  lblResultRules_->SetName("lblResultRules");
  lblResultRules_->SetForegroundColour(wxColour(0xD8, 0xE4, 0xF2));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(lblResultRules_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  rulesStrip_->SetSizer(row);
  return rulesStrip_;
}

void TeskCalFromWindow::showRulesInStrip() {
  if (!lblResultRules_ || !form_) return;
  const wxString text = u8(form::rulesSummary(form_->record(), form_->guidelines2020Result()));
  if (lblResultRules_->GetLabel() == text) return;
  lblResultRules_->SetLabel(text);
  // The whole line stays readable where the strip cuts it short.
  lblResultRules_->SetToolTip(text);
  rulesStrip_->Layout();
}

void TeskCalFromWindow::selectRules(worksheet::Rules rules) {
  for (std::size_t i = 0; i < std::size(kRulesChoices); ++i)
    if (kRulesChoices[i] == rules) popupGuidelines_->SetSelection(static_cast<int>(i));
  showRulesInStrip();
}

void TeskCalFromWindow::showAlert(const std::string& title, const std::string& message, const std::string& button) {
  app::showAlert(this, title, message, button);
}

void TeskCalFromWindow::showFieldText(Field field, const std::string& text) {
  if (auto it = fields_.find(field); it != fields_.end()) it->second->showText(text);
  if (auto it = labels_.find(field); it != labels_.end()) it->second->SetLabel(u8(text));
  if (field == Field::tf_mother_recomend_child_support || field == Field::tf_father_recomend_child_support)
    showResults();
}

void TeskCalFromWindow::setFieldEnabled(Field field, bool enabled) {
  if (auto it = fields_.find(field); it != fields_.end()) it->second->Enable(enabled);
}

void TeskCalFromWindow::setFieldLockNote(Field field, const std::string& note) {
  if (note.empty())
    lockNotes_.erase(field);
  else
    lockNotes_[field] = note;
  restoreFieldTip(field);
}

void TeskCalFromWindow::restoreFieldTip(Field field) {
  const auto it = fields_.find(field);
  if (it == fields_.end()) return;
  if (const auto locked = lockNotes_.find(field); locked != lockNotes_.end())
    it->second->SetToolTip(u8(locked->second));
  else if (const form::FieldHelp* help = form::fieldHelp(it->second->GetName().utf8_string()))
    it->second->SetToolTip(u8(std::string(help->tip)));
  else
    it->second->UnsetToolTip();
}

void TeskCalFromWindow::setCountyItems(const std::vector<std::string>& titles) {
  // The pop-up shows each county as it is spelt; case files keep the stored titles.
  countryPopUp_->Clear();
  for (const std::string& title : titles) countryPopUp_->Append(u8(worksheet::countyDisplayTitle(title)));
}

void TeskCalFromWindow::selectCounty(int index) { countryPopUp_->SetSelection(index); }

void TeskCalFromWindow::selectCustody(int index) {
  popupCustodyType_->SetSelection(index);
  // The form records the type before the view hears of it, so the strip can follow at once.
  showResults();
}

void TeskCalFromWindow::setCourtButtons(bool circuitOn, bool districtOn) {
  // A radio group always keeps one button on; the form's final state is what shows.
  if (circuitOn) btnCircuitRadio_->SetValue(true);
  if (districtOn) btnDistanceRadio_->SetValue(true);
}

void TeskCalFromWindow::setMedSupportList(form::Parent parent, const std::vector<std::string>& titles, bool visible) {
  wxChoice* list = parent == form::Parent::Mother ? motherMedSupportList_ : fatherMedSupportList_;
  wxArrayString items;
  for (const std::string& title : titles) items.Add(u8(title));
  if (list->GetStrings() != items) list->Set(items);
  // Keep the slot in the layout; only the list's visibility changes.
  list->Show(visible);
}

form::Rect TeskCalFromWindow::fieldFrame(Field field) {
  // The form places the bar in coordinates whose origin is the container's bottom-left.
  const auto it = fields_.find(field);
  if (it == fields_.end()) return {};
  const wxRect r = it->second->GetRect();
  const int height = scrlVwWindow_->GetVirtualSize().GetHeight();
  return {static_cast<double>(r.x), static_cast<double>(height - (r.y + r.height)), static_cast<double>(r.width),
          static_cast<double>(r.height)};
}

void TeskCalFromWindow::setButtonBar(bool visible, const form::Rect& frame) {
  // A hidden bar is neither placed nor laid out: GTK refuses to give a size
  // to a widget it does not show, and says so on standard error.
  if (!visible) {
    if (viewButton_->IsShown()) viewButton_->Hide();
    barHolder_->SetSize(0, 0, 0, 0);
    return;
  }
  const int height = scrlVwWindow_->GetVirtualSize().GetHeight();
  barHolder_->SetSize(static_cast<int>(frame.x), static_cast<int>(height - (frame.y + frame.height)),
                      static_cast<int>(frame.width), static_cast<int>(frame.height));
  viewButton_->Show();
  viewButton_->SetSize(0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height));
  // The converter makes sense only beside an amount.
  const bool money = buttonBarField_ && form::isMoneyField(*buttonBarField_);
  if (btnCalculator_ && btnCalculator_->IsShown() != money) {
    btnCalculator_->Show(money);
    viewButton_->Layout();
  }
  barHolder_->Raise();
}

void TeskCalFromWindow::setWindowTitle(const std::string& title) { SetTitle(u8(title)); }

void TeskCalFromWindow::focusField(Field field) {
  const auto it = fields_.find(field);
  if (it == fields_.end()) return;
  // Already there (New typed from the case number): the form still hears of
  // it, so the field's button bar shows as it does after a move.
  if (FindFocus() == it->second)
    listener_.becameFirstResponder(field);
  else
    it->second->SetFocus();
}

namespace {

// Where the case-file panels start: the folder of the last case opened or
// saved, else the working folder.
wxString lastCaseFolder() {
  const wxString folder = tesk::Settings::user().readRaw(tesk::Settings::caseFolder);
  return wxDirExists(folder) ? folder : wxString();
}

void rememberCaseFolder(const wxString& path) {
  const wxString folder = wxPathOnly(path);
  const tesk::Settings settings = tesk::Settings::user();
  if (!folder.empty() && settings.readRaw(tesk::Settings::caseFolder) != folder)
    (void)settings.write(tesk::Settings::caseFolder, folder);
}

}  // namespace

std::optional<std::string> TeskCalFromWindow::runOpenPanel() {
  wxFileDialog panel(this, "Open Case File", lastCaseFolder(), wxEmptyString,
                     wxString::FromUTF8(kCaseFileWildcard) + "|All files|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (panel.ShowModal() != wxID_OK) return std::nullopt;
  rememberCaseFolder(panel.GetPath());
  return panel.GetPath().utf8_string();
}

std::optional<std::string> TeskCalFromWindow::runSavePanel(const std::string& proposedName) {
  wxFileDialog panel(this, "Save Case File", lastCaseFolder(), u8(proposedName), wxString::FromUTF8(kCaseFileWildcard),
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (panel.ShowModal() != wxID_OK) return std::nullopt;
  rememberCaseFolder(panel.GetPath());
  return panel.GetPath().utf8_string();
}

std::optional<form::FormView::ConverterResult> TeskCalFromWindow::runRateConverter() {
  return CalculatorViewController::run(this);
}

std::optional<form::PartyDetails> TeskCalFromWindow::runPartyDetails(const std::string& title,
                                                                     const form::PartyDetails& details) {
  return PartyDetailsDialog::run(this, title, details);
}

std::optional<std::string> TeskCalFromWindow::runNoteEditor(const std::string& title, const std::string& text) {
  return NoteEditorDialog::run(this, title, text);
}

}  // namespace app
