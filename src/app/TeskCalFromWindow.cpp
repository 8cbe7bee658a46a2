#include "TeskCalFromWindow.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Alerts.h"
#include "CalculatorViewController.h"
#include "NotificationCenter.h"
#include "NoteEditorDialog.h"
#include "MoneyText.h"
#include "NoticeBar.h"
#include "WindowGeometry.h"

namespace app {

using worksheet::Field;

namespace {

wxString u8(const std::string& s) { return wxString::FromUTF8(s); }

wxStaticText* heading(wxWindow* parent, const wxString& text) {
  auto* label = new wxStaticText(parent, wxID_ANY, text);
  wxFont font = label->GetFont();
  font.MakeBold();
  label->SetFont(font);
  return label;
}

struct MoneyRow {
  const char* label;
  Field mother;
  Field father;
};

// The money rows of the form, in worksheet order.
const MoneyRow kIncomeRows[] = {
    {"Monthly actual income (before taxes)", Field::tf_mother_monthly_income, Field::tf_father_monthly_income},
    {"Pre-existing child support paid", Field::tf_mother_childsupport_payment, Field::tf_father_childsupport_payment},
    {"Alimony actually paid", Field::tf_mother_alimony_paid, Field::tf_father_alimony_paid},
    {"Alimony awarded in this case (+/-)", Field::tf_mother_alimony_awarded, Field::tf_father_alimony_awarded},
};
const MoneyRow kExpenseRows[] = {
    {"Work-related child care", Field::tf_mother_wrk_rltd_expense, Field::tf_father_wrk_rltd_expense},
    {"Health insurance for the children", Field::tf_mother_health_insurance_payment,
     Field::tf_father_health_insurance_payment},
    {"Extraordinary medical expenses", Field::tf_mother_extraordinary_medical_expense,
     Field::tf_father_extraordinary_medical_expense},
    {"Additional expenses (school, transport)", Field::tf_mother_additional_expense,
     Field::tf_father_additional_expense},
};

constexpr int kMoneyWidth = 110;
// Empty room to the right of every text field, where the field's button bar
// (80 wide, 5 from the field) shows without covering anything.
constexpr int kBarGutter = 90;
// The money table's width: narrower windows would cut it.
constexpr int kMinimumWidth = 820;

}  // namespace

TeskCalFromWindow::TeskCalFromWindow(form::FormDelegate* delegate, const worksheet::Schedule& schedule)
    : wxFrame(nullptr, wxID_ANY, "Tesk-Zizo Professional", wxDefaultPosition, wxSize(960, 720)) {
  SetName("TeskCalFromWindow");
  form_ = std::make_unique<form::TeskCalFormController>(*this, schedule);
  form_->setDelegate(delegate);

  listener_.becameFirstResponder = [this](Field f) {
    buttonBarField_ = f;
    form_->controlDidBecomeFirstResponder(f);
  };
  listener_.beganEditing = [this](Field f) { form_->controlTextDidBeginEditing(f); };
  listener_.textChanged = [this](Field f, const std::string& text) { form_->setFieldText(f, text); };
  listener_.endedEditing = [this](Field f) { form_->controlTextDidEndEditing(f); };

  buildForm();
  form_->viewDidLoad();
  // The whole form when the screen allows; otherwise it scrolls up and down,
  // never sideways, with the order and the messages fixed below it.
  const wxSize content = scrlVwWindow_->GetSizer()->CalcMin();
  const wxSize strips = resultsStrip_->GetBestSize();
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

  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    commitEditing();
    if (e.CanVeto() && !canDiscardCase()) {
      e.Veto();
      return;
    }
    e.Skip();
  });
}

void TeskCalFromWindow::commitEditing() {
  for (auto& [field, text] : fields_)
    if (text->isEditing()) text->endEditing();
}

bool TeskCalFromWindow::canDiscardCase() { return form_->confirmDiscardingChanges(); }

void TeskCalFromWindow::showNotices(const std::vector<form::Notice>& notices) { noticeBar_->setNotices(notices); }

void TeskCalFromWindow::markField(Field field, const std::string& note) {
  const auto it = fields_.find(field);
  if (it == fields_.end()) return;
  FocusableTextField* text = it->second;
  if (note.empty()) {
    text->SetBackgroundColour(wxNullColour);
    text->UnsetToolTip();
  } else {
    text->SetBackgroundColour(wxColour(0xFF, 0xE0, 0xA0));
    text->SetToolTip(u8(note));
  }
  text->Refresh();
}

form::FormView::SaveChoice TeskCalFromWindow::askToSaveChanges(const std::string& documentName) {
  return app::askToSaveChanges(this, documentName);
}

TeskCalFromWindow::~TeskCalFromWindow() {
  for (int token : observers_) NotificationCenter::defaultCenter().removeObserver(token);
}

FocusableTextField* TeskCalFromWindow::addField(wxWindow* parent, Field field, int width, bool readOnly, long style) {
  auto* text =
      new FocusableTextField(parent, field, listener_, style | (readOnly ? wxTE_READONLY : 0), wxSize(width, -1));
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

void TeskCalFromWindow::buildForm() {
  scrlVwWindow_ = new wxScrolledWindow(this, wxID_ANY);
  scrlVwWindow_->SetName("scrlVwWindow");
  scrlVwWindow_->SetScrollRate(0, 12);
  wxWindow* p = scrlVwWindow_;
  auto* page = new wxBoxSizer(wxVERTICAL);

  // Court and case.
  auto* court = new wxGridBagSizer(6, 8);
  btnCircuitRadio_ = new wxRadioButton(p, wxID_ANY, "Circuit Court", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  btnCircuitRadio_->SetName("btnCircuitRadio");
  btnDistanceRadio_ = new wxRadioButton(p, wxID_ANY, "District Court");
  btnDistanceRadio_->SetName("btnDistanceRadio");
  btnCircuitRadio_->Bind(wxEVT_RADIOBUTTON,
                         [this](wxCommandEvent&) { form_->btnCircuitOrDistanceClicked(form::CourtButton::Circuit); });
  btnDistanceRadio_->Bind(wxEVT_RADIOBUTTON,
                          [this](wxCommandEvent&) { form_->btnCircuitOrDistanceClicked(form::CourtButton::District); });
  countryPopUp_ = new wxChoice(p, wxID_ANY);
  countryPopUp_->SetName("countryPopUp");
  countryPopUp_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { form_->countyDidSelect(e.GetSelection()); });
  court->Add(heading(p, "Court"), wxGBPosition(0, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  court->Add(btnCircuitRadio_, wxGBPosition(0, 1), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  court->Add(btnDistanceRadio_, wxGBPosition(0, 2), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  court->Add(new wxStaticText(p, wxID_ANY, "County"), wxGBPosition(1, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  court->Add(countryPopUp_, wxGBPosition(1, 1), wxGBSpan(1, 2), wxEXPAND);
  auto* statute = new wxButton(p, wxID_ANY, "Schedule...");
  statute->SetName("btnStatute");
  statute->SetToolTip("The Maryland schedule of basic child support obligations");
  statute->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { form_->statuteClicked(); });
  court->Add(statute, wxGBPosition(1, 3));
  court->Add(new wxStaticText(p, wxID_ANY, "Case number"), wxGBPosition(2, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  court->Add(addField(p, Field::tf_case_number, 220), wxGBPosition(2, 1), wxGBSpan(1, 2), wxEXPAND);
  court->Add(new wxStaticText(p, wxID_ANY, "Plaintiff"), wxGBPosition(3, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  court->Add(addField(p, Field::tf_plaintiff_name, 320), wxGBPosition(3, 1), wxGBSpan(1, 3), wxEXPAND);
  court->Add(new wxStaticText(p, wxID_ANY, "Defendant"), wxGBPosition(4, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  court->Add(addField(p, Field::tf_defendant_name, 320), wxGBPosition(4, 1), wxGBSpan(1, 3), wxEXPAND);
  court->Add(kBarGutter, 1, wxGBPosition(0, 4));
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(court, 0, wxRIGHT | wxBOTTOM, 10);

  // Children.
  auto* children = new wxGridBagSizer(4, 8);
  children->Add(heading(p, "Children"), wxGBPosition(0, 0));
  children->Add(new wxStaticText(p, wxID_ANY, "Name"), wxGBPosition(0, 1));
  children->Add(new wxStaticText(p, wxID_ANY, "Date of birth"), wxGBPosition(0, 3));
  for (int i = 0; i < 6; ++i) {
    children->Add(new wxStaticText(p, wxID_ANY, wxString::Format("%d.", i + 1)), wxGBPosition(i + 1, 0),
                  wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    children->Add(addField(p, worksheet::kChildNameFields[static_cast<std::size_t>(i)], 240), wxGBPosition(i + 1, 1));
    children->Add(addField(p, worksheet::kBirthDateFields[static_cast<std::size_t>(i)], 120), wxGBPosition(i + 1, 3));
  }
  children->Add(kBarGutter - 8, 1, wxGBPosition(0, 2));
  children->Add(kBarGutter - 8, 1, wxGBPosition(0, 4));
  top->Add(children, 0);
  page->Add(top, 0, wxALL | wxEXPAND, 10);
  // The form scrolls only up and down: the window is never narrower than the court and children side by side.
  sideBySideWidth_ = court->CalcMin().x + 10 + children->CalcMin().x + 20;

  // Custody.
  auto* custody = new wxBoxSizer(wxHORIZONTAL);
  popupCustodyType_ = new wxChoice(p, wxID_ANY);
  popupCustodyType_->SetName("popup_custody_type");
  for (const std::string& title : worksheet::custodyTitles()) popupCustodyType_->Append(u8(title));
  popupCustodyType_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { form_->custodyTypeDidSelected(e.GetSelection()); });
  custody->Add(heading(p, "Custody"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  custody->Add(popupCustodyType_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  auto* more = new wxButton(p, wxID_ANY, "More...");
  more->SetName("btnMore");
  more->SetToolTip("Your relationship to the children and your state");
  more->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { form_->btnMoreClicked(); });
  custody->Add(more, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  auto* converter = new wxButton(p, wxID_ANY, "Rate Converter...");
  converter->SetName("btnRateConverter");
  converter->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { form_->btnRateConverterClicked(); });
  custody->Add(converter, 0, wxALIGN_CENTER_VERTICAL);
  page->Add(custody, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

  // The money table: one column per parent.
  auto* money = new wxGridBagSizer(4, 0);
  int row = 0;
  money->Add(heading(p, "Mother / Parent 1"), wxGBPosition(row, 1), wxDefaultSpan, wxALIGN_RIGHT);
  money->Add(heading(p, "Father / Parent 2"), wxGBPosition(row, 3), wxDefaultSpan, wxALIGN_RIGHT);
  // The button bar's room beside each column.
  money->Add(kBarGutter, 1, wxGBPosition(row, 2));
  money->Add(kBarGutter, 1, wxGBPosition(row, 4));
  ++row;
  auto addRow = [&](const char* label, wxWindow* mother, wxWindow* father) {
    money->Add(new wxStaticText(p, wxID_ANY, label), wxGBPosition(row, 0), wxDefaultSpan,
               wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    money->Add(mother, wxGBPosition(row, 1), wxDefaultSpan, wxALIGN_RIGHT);
    money->Add(father, wxGBPosition(row, 3), wxDefaultSpan, wxALIGN_RIGHT);
    ++row;
  };
  // Tab order is creation order: each row's mother's field is made before the
  // father's, in statements of their own (argument order is unspecified).
  auto moneyRow = [&](const char* label, Field mother, Field father, bool readOnly = false) {
    wxWindow* left = addMoneyField(p, mother, readOnly);
    wxWindow* right = addMoneyField(p, father, readOnly);
    addRow(label, left, right);
  };
  for (const MoneyRow& r : kIncomeRows) moneyRow(r.label, r.mother, r.father);
  moneyRow("Adjusted actual income", Field::tf_mother_adjusted_actual_income, Field::tf_father_adjusted_actual_income,
           true);
  {
    wxWindow* left = addLabelField(p, Field::lblPercentgAdjustedActIncomMother);
    wxWindow* right = addLabelField(p, Field::lblPercentgAdjustedActIncomFather);
    addRow("Share of combined income", left, right);
  }
  moneyRow("Overnights with each parent", Field::tf_mother_no_overnights, Field::tf_father_no_overnights);
  for (const MoneyRow& r : kExpenseRows) moneyRow(r.label, r.mother, r.father);
  moneyRow("Cash medical support", Field::tf_cash_medical_support, Field::tf_father_cash_medical_support);

  // The percentage buttons and lists under the cash medical support fields.
  auto medColumn = [&](form::Parent parent) {
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    auto* button = new wxButton(p, wxID_ANY, "%", wxDefaultPosition, wxSize(36, -1));
    // Wide enough for "5.0%" with the pop-up arrow, so no entry shows cut ("1....").
    auto* list = new wxChoice(p, wxID_ANY, wxDefaultPosition, wxSize(100, -1));
    const bool mother = parent == form::Parent::Mother;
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
    box->Add(list, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    box->Add(button, 0, wxALIGN_CENTER_VERTICAL);
    return box;
  };
  money->Add(medColumn(form::Parent::Mother), wxGBPosition(row, 1), wxDefaultSpan, wxALIGN_RIGHT);
  money->Add(medColumn(form::Parent::Father), wxGBPosition(row, 3), wxDefaultSpan, wxALIGN_RIGHT);
  ++row;
  moneyRow("Recommended child support", Field::tf_mother_recomend_child_support,
           Field::tf_father_recomend_child_support, true);
  for (Field f : {Field::tf_mother_recomend_child_support, Field::tf_father_recomend_child_support}) {
    wxFont font = fields_[f]->GetFont();
    font.MakeBold();
    fields_[f]->SetFont(font);
  }
  money->Add(new wxStaticText(p, wxID_ANY, "Combined monthly income"), wxGBPosition(row, 0), wxDefaultSpan,
             wxALIGN_CENTER_VERTICAL);
  money->Add(addMoneyField(p, Field::combinedIncome, true), wxGBPosition(row, 3), wxDefaultSpan, wxALIGN_RIGHT);
  ++row;
  money->Add(new wxStaticText(p, wxID_ANY, "Combined adjusted actual income"), wxGBPosition(row, 0), wxDefaultSpan,
             wxALIGN_CENTER_VERTICAL);
  money->Add(addMoneyField(p, Field::adjustedCombinedIncome, true), wxGBPosition(row, 3), wxDefaultSpan,
             wxALIGN_RIGHT);
  page->Add(money, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

  // Preparer and date.
  auto* footer = new wxGridBagSizer(4, 8);
  footer->Add(new wxStaticText(p, wxID_ANY, "Prepared by"), wxGBPosition(0, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  footer->Add(addField(p, Field::tf_preparer, 260), wxGBPosition(0, 1));
  footer->Add(kBarGutter, 1, wxGBPosition(0, 2));
  footer->Add(new wxStaticText(p, wxID_ANY, "Date"), wxGBPosition(0, 3), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  footer->Add(addField(p, Field::tf_date, 110), wxGBPosition(0, 4));
  footer->Add(kBarGutter, 1, wxGBPosition(0, 5));
  auto* calendar = new wxButton(p, wxID_ANY, "Calendar...");
  calendar->SetName("btnCalendar");
  calendar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { form_->calendarClicked(); });
  footer->Add(calendar, wxGBPosition(0, 6), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
  page->Add(footer, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

  scrlVwWindow_->SetSizer(page);
  scrlVwWindow_->FitInside();

  // The small button bar that follows the field being edited.
  viewButton_ = new wxPanel(p, wxID_ANY, wxDefaultPosition, wxSize(80, 32));
  viewButton_->SetName("viewButton");
  auto* bar = new wxBoxSizer(wxHORIZONTAL);
  auto barButton = [&](const char* name, const char* label, const char* tip, void (form::TeskCalFormController::*action)()) {
    auto* b = new wxButton(viewButton_, wxID_ANY, label, wxDefaultPosition, wxSize(26, 30), wxBU_EXACTFIT);
    b->SetName(name);
    b->SetToolTip(tip);
    b->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
      // Clicking the bar may end the field's edit first; the note still belongs to that field.
      form_->currentField = buttonBarField_;
      (form_.get()->*action)();
    });
    bar->Add(b, 0, wxRIGHT, 2);
  };
  barButton("btnFootNote", "Fn", "Footnote for this field", &form::TeskCalFormController::btnFootNoteBesidesInputieldClicked);
  barButton("btnComment", "Cm", "Comment for this field", &form::TeskCalFormController::btnCommentClicked);
  barButton("btnCalculator", "$", "Convert a weekly, bi-weekly, semi-monthly or yearly amount into this field",
            &form::TeskCalFormController::btnCalculatorBsidesInputFieldClicked);
  btnCalculator_ = viewButton_->FindWindowByName("btnCalculator", viewButton_);
  viewButton_->SetSizer(bar);
  viewButton_->Hide();

  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(scrlVwWindow_, 1, wxEXPAND);
  // Below the scrolling form, so the order and the warnings stay in view while any field is edited.
  frameSizer->Add(buildResultsStrip(), 0, wxEXPAND);
  noticeBar_ = new NoticeBar(this);
  frameSizer->Add(noticeBar_, 0, wxEXPAND);
  SetSizer(frameSizer);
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
  const worksheet::CaseRecord& r = form_->record();
  const bool sameSex = r.selectedIndexCustodyType >= worksheet::kCustodySharedSameSex;
  // The custody titles pad the same-sex entries with dashes for the pop-up; the strip names them plainly.
  static const char* const kPlainTitles[] = {"Shared custody", "Sole custody with the mother",
                                             "Sole custody with the father", "Shared custody (same-sex parents)",
                                             "Sole custody with Parent 1", "Sole custody with Parent 2"};
  const int index = std::clamp(r.selectedIndexCustodyType, 0, 5);
  lblResultTitle_->SetLabel(u8(std::string("Recommended monthly child support \u2014 ") +
                               kPlainTitles[static_cast<std::size_t>(index)]));
  auto amount = [](const std::string& text) { return text.empty() ? u8("\u2014") : "$" + u8(text); };
  lblResultMother_->SetLabel((sameSex ? "Parent 1 pays " : "Mother pays ") +
                             amount(r[Field::tf_mother_recomend_child_support]));
  lblResultFather_->SetLabel((sameSex ? "Parent 2 pays " : "Father pays ") +
                             amount(r[Field::tf_father_recomend_child_support]));
  resultsStrip_->Layout();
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
  const int height = scrlVwWindow_->GetVirtualSize().GetHeight();
  viewButton_->SetSize(static_cast<int>(frame.x), static_cast<int>(height - (frame.y + frame.height)),
                       static_cast<int>(frame.width), static_cast<int>(frame.height));
  // The converter makes sense only beside an amount.
  const bool money = buttonBarField_ && form::isMoneyField(*buttonBarField_);
  if (btnCalculator_ && btnCalculator_->IsShown() != money) {
    btnCalculator_->Show(money);
    viewButton_->Layout();
  }
  viewButton_->Show(visible);
  if (visible) viewButton_->Raise();
}

void TeskCalFromWindow::setWindowTitle(const std::string& title) { SetTitle(u8(title)); }

std::optional<std::string> TeskCalFromWindow::runOpenPanel() {
  // GTK matches the pattern without regard to case, so A.CML shows too.
  wxFileDialog panel(this, "Select", wxEmptyString, wxEmptyString, "Case files (*.cml)|*.cml|All files|*",
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (panel.ShowModal() != wxID_OK) return std::nullopt;
  return panel.GetPath().utf8_string();
}

std::optional<std::string> TeskCalFromWindow::runSavePanel(const std::string& proposedName) {
  wxFileDialog panel(this, "Save", wxEmptyString, u8(proposedName), "Case files (*.cml)|*.cml",
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (panel.ShowModal() != wxID_OK) return std::nullopt;
  return panel.GetPath().utf8_string();
}

std::optional<form::FormView::ConverterResult> TeskCalFromWindow::runRateConverter() {
  return CalculatorViewController::run(this);
}

std::optional<std::string> TeskCalFromWindow::runNoteEditor(const std::string& title, const std::string& text) {
  return NoteEditorDialog::run(this, title, text);
}

}  // namespace app
