#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdio>

#include "app/Alerts.h"
#include "casefile/CaseFile.h"
#include "app/NoticeBar.h"
#include "app/WindowGeometry.h"
#include "app/TeskCalFromWindow.h"

namespace app {
namespace {

using worksheet::Field;

struct RecordedAlert {
  std::string title, message, button;
};

class WorksheetWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setAlertHandler([this](const std::string& t, const std::string& m, const std::string& b) {
      alerts.push_back({t, m, b});
    });
    schedule = worksheet::Schedule::fromText("5000,1000,1500,0,0,0,0\n");
    window = new TeskCalFromWindow(nullptr, schedule, worksheet::Rules::Classic);
    window->Show();
  }
  void TearDown() override {
    window->Destroy();
    wxTheApp->ProcessIdle();
    setAlertHandler({});
  }

  template <typename T>
  T* find(const char* name) {
    auto* w = dynamic_cast<T*>(wxWindow::FindWindowByName(name, window));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Types into a field the way a user does, then presses Enter.
  void type(const char* name, const char* text) {
    auto* field = find<wxTextCtrl>(name);
    field->SetValue(text);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
    enter.SetEventObject(field);
    field->ProcessWindowEvent(enter);
  }
  void choose(const char* name, int index) {
    auto* choice = find<wxChoice>(name);
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->ProcessWindowEvent(event);
  }
  std::string text(const char* name) { return find<wxTextCtrl>(name)->GetValue().utf8_string(); }

  worksheet::Schedule schedule;
  TeskCalFromWindow* window = nullptr;
  std::vector<RecordedAlert> alerts;
};

TEST_F(WorksheetWindowTest, OpensWithTitleCountiesAndSharedDefaults) {
  EXPECT_EQ(window->GetTitle(), "Tesk-Zizo Professional 12.03");
  EXPECT_EQ(find<wxChoice>("countryPopUp")->GetCount(), 24u);
  EXPECT_EQ(find<wxChoice>("countryPopUp")->GetString(19), "St. Mary's County, Maryland");
  EXPECT_EQ(find<wxChoice>("countryPopUp")->GetString(17), "Queen Anne's County, Maryland");
  EXPECT_EQ(find<wxChoice>("popup_custody_type")->GetStringSelection(), "Shared");
  EXPECT_EQ(text("tf_mother_no_overnights"), "237");
  EXPECT_TRUE(find<wxRadioButton>("btnCircuitRadio")->GetValue());
  EXPECT_EQ(text("tf_date").size(), 10u);
}

TEST_F(WorksheetWindowTest, TypingRecomputesTheForm) {
  type("txtFldChild1", "Ann");
  type("tf_mother_monthly_income", "3000");
  type("tf_father_monthly_income", "2000");
  EXPECT_EQ(find<wxStaticText>("lblPercentgAdjustedActIncomMother")->GetLabel(), "60.0%");
  EXPECT_EQ(text("adjustedCombinedIncome"), "5000");
  EXPECT_EQ(text("tf_father_recomend_child_support"), "74");
  type("tf_mother_no_overnights", "200");
  EXPECT_EQ(text("tf_father_no_overnights"), "165");
  EXPECT_TRUE(alerts.empty());
}

TEST_F(WorksheetWindowTest, CustodyChoiceLocksOvernightsAndRecomputes) {
  type("txtFldChild1", "Ann");
  type("tf_mother_monthly_income", "3000");
  type("tf_father_monthly_income", "2000");
  choose("popup_custody_type", worksheet::kCustodySoleFather);
  EXPECT_EQ(text("tf_mother_no_overnights"), "0");
  EXPECT_EQ(text("tf_father_no_overnights"), "365");
  for (const char* name : {"tf_mother_no_overnights", "tf_father_no_overnights"}) {
    EXPECT_FALSE(find<wxTextCtrl>(name)->IsEnabled()) << name;
    EXPECT_EQ(find<wxTextCtrl>(name)->GetToolTipText().utf8_string(), form::kSoleOvernightsNote) << name;
  }
  EXPECT_EQ(text("tf_mother_recomend_child_support"), "600");
  choose("popup_custody_type", worksheet::kCustodyShared);
  EXPECT_TRUE(find<wxTextCtrl>("tf_father_no_overnights")->IsEnabled());
  EXPECT_NE(find<wxTextCtrl>("tf_father_no_overnights")->GetToolTipText().utf8_string(), form::kSoleOvernightsNote);
}

TEST_F(WorksheetWindowTest, MissingChildrenWarningStaysInTheBarUntilAChildIsNamed) {
  choose("popup_custody_type", worksheet::kCustodyShared);  // no reminder of the defaults
  alerts.clear();
  type("tf_mother_monthly_income", "3000");
  type("tf_father_monthly_income", "2000");
  EXPECT_TRUE(alerts.empty());
  auto* bar = find<NoticeBar>("noticeBar");
  EXPECT_TRUE(bar->IsShown());
  EXPECT_EQ(bar->text(), "Please enter your children detail.\n");
  EXPECT_FALSE(bar->AcceptsFocus());
  type("txtFldChild1", "Ann");
  EXPECT_FALSE(bar->IsShown());
}

TEST_F(WorksheetWindowTest, FitsTheScreenWithEveryColumnAndTheOrderInView) {
  const wxRect area = workAreaFor(window);
  EXPECT_TRUE(area.Contains(window->GetScreenRect())) << "window outside the work area";
  // No field is cut at the right: the form never scrolls sideways.
  const wxRect form = find<wxWindow>("scrlVwWindow")->GetScreenRect();
  for (const char* name : {"tf_bdate1", "tf_bdate6", "tf_father_monthly_income", "tf_date"}) {
    const wxRect r = find<wxWindow>(name)->GetScreenRect();
    EXPECT_LE(r.GetRight(), form.GetRight()) << name;
  }
  // The order stays in view below the form, whatever is being edited.
  EXPECT_NE(find<wxStaticText>("lblResultTitle")->GetLabel().Find("default"), wxNOT_FOUND)
      << "the strip says the custody type is the program's start";
  choose("popup_custody_type", worksheet::kCustodyShared);
  type("txtFldChild1", "Ann");
  type("tf_mother_monthly_income", "3000");
  type("tf_father_monthly_income", "2000");
  auto* strip = find<wxWindow>("resultsStrip");
  EXPECT_TRUE(strip->IsShownOnScreen());
  EXPECT_TRUE(window->GetScreenRect().Contains(strip->GetScreenRect()));
  EXPECT_EQ(find<wxStaticText>("lblResultFather")->GetLabel(), "Father pays $74");
  EXPECT_EQ(find<wxStaticText>("lblResultTitle")->GetLabel(),
            wxString::FromUTF8("Recommended monthly child support \u2014 Shared custody"));
}

TEST_F(WorksheetWindowTest, CashMedicalPercentageList) {
  type("tf_mother_monthly_income", "4000.75");
  alerts.clear();
  wxCommandEvent click(wxEVT_BUTTON, find<wxWindow>("btnMotherMed")->GetId());
  find<wxWindow>("btnMotherMed")->ProcessWindowEvent(click);
  auto* list = find<wxChoice>("motherMedSupportList");
  ASSERT_EQ(list->GetCount(), 11u);
  EXPECT_TRUE(list->IsShown());
  EXPECT_FALSE(find<wxChoice>("fatherMedSupportList")->IsShown());
  choose("motherMedSupportList", 3);  // "1.5%"
  EXPECT_EQ(text("tf_cash_medical_support"), "60");
}

// Computed fields look computed and Tab passes them by; the fields to type in do not.
TEST_F(WorksheetWindowTest, ComputedFieldsAreReadOnlyInLookAndOutOfTheTabOrder) {
  const wxColour typed = find<wxTextCtrl>("tf_mother_monthly_income")->GetBackgroundColour();
  for (const char* name :
       {"tf_mother_adjusted_actual_income", "tf_father_adjusted_actual_income", "tf_mother_recomend_child_support",
        "tf_father_recomend_child_support", "combinedIncome", "adjustedCombinedIncome"}) {
    auto* field = find<wxTextCtrl>(name);
    EXPECT_FALSE(field->IsEditable()) << name;
    EXPECT_FALSE(field->AcceptsFocusFromKeyboard()) << name;
    EXPECT_NE(field->GetBackgroundColour(), typed) << name;
  }
  for (const char* name : {"tf_case_number", "tf_mother_monthly_income", "tf_father_cash_medical_support", "tf_date"})
    EXPECT_TRUE(find<wxTextCtrl>(name)->AcceptsFocusFromKeyboard()) << name;
}

// The mended fault: after File > New the overnights and the date were empty,
// the last case's hints stayed in the message bar and the strip kept its words.
TEST_F(WorksheetWindowTest, NewShowsTheWindowAsItOpens) {
  type("txtFldChild1", "Ann");
  type("tf_mother_monthly_income", "3000");
  type("tf_father_monthly_income", "2000");
  choose("popup_custody_type", worksheet::kCustodySoleMother);
  type("tf_father_health_insurance_payment", "2500");
  type("tf_father_extraordinary_medical_expense", "4.500");  // read in part (4.5): marked
  type("tf_mother_no_overnights", "400");
  EXPECT_EQ(text("tf_mother_no_overnights"), "365") << "fixed under sole custody";
  // 400 - 0.6 x 2500 - 0.6 x 4: the father paid 1,102 beyond his share.
  EXPECT_EQ(text("tf_mother_recomend_child_support"), "-1102");
  EXPECT_EQ(find<wxStaticText>("lblResultMother")->GetLabel().utf8_string(),
            "Mother (custodial) reimburses the father $1,102");
  EXPECT_EQ(find<wxStaticText>("lblResultFather")->GetLabel().utf8_string(), "Father pays $0");
  // Under the newer rules Worksheet A keeps line 9 in the father's field, and
  // the strip still says the mother pays it back; New forgets the rules and
  // what only they use.
  choose("popup_guidelines", 0);
  type("other_children_fther", "1");
  type("worksheet_comments", "Benefits");
  EXPECT_EQ(text("tf_mother_recomend_child_support"), "0");
  EXPECT_EQ(text("tf_father_recomend_child_support"), "-1103");
  EXPECT_EQ(find<wxStaticText>("lblResultMother")->GetLabel().utf8_string(),
            "Mother (custodial) reimburses the father $1,103");
  EXPECT_EQ(find<wxStaticText>("lblResultFather")->GetLabel().utf8_string(), "Father pays $0");

  const SaveQuestionHandler previous =
      setSaveQuestionHandler([](const std::string&) { return form::FormView::SaveChoice::DontSave; });
  window->commitEditing();
  window->form().menuNewClick();
  setSaveQuestionHandler(previous);

  auto* fresh = new TeskCalFromWindow(nullptr, schedule, worksheet::Rules::Classic);
  fresh->Show();
  auto state = [](wxWindow* w) {
    std::string all;
    for (Field field : worksheet::allFields()) {
      const wxString name = wxString::FromUTF8(std::string(worksheet::fieldName(field)));
      auto* control = wxWindow::FindWindowByName(name, w);
      if (!control) continue;
      all += name.utf8_string() + " ";
      if (auto* text = dynamic_cast<wxTextCtrl*>(control))
        all += "\"" + text->GetValue().utf8_string() + "\" " + std::to_string(text->IsEnabled()) + " " +
               text->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
      else
        all += "\"" + control->GetLabel().utf8_string() + "\"";
      all += "\n";
    }
    for (const char* name : {"popup_custody_type", "countryPopUp", "popup_guidelines"})
      all += std::string(name) + " " +
             std::to_string(dynamic_cast<wxChoice*>(w->FindWindowByName(name, w))->GetSelection()) + "\n";
    all += "circuit " +
           std::to_string(dynamic_cast<wxRadioButton*>(w->FindWindowByName("btnCircuitRadio", w))->GetValue());
    for (const char* name : {"lblResultTitle", "lblResultMother", "lblResultFather", "lblResultRules"})
      all += std::string("\n") + name + " " + w->FindWindowByName(name, w)->GetLabel().utf8_string();
    auto* bar = dynamic_cast<NoticeBar*>(w->FindWindowByName("noticeBar", w));
    all += "\nnotices " + std::to_string(bar->IsShown()) + " " + bar->text().utf8_string();
    all += "\ntitle " + dynamic_cast<wxFrame*>(w)->GetTitle().utf8_string();
    return all;
  };
  EXPECT_EQ(state(window), state(fresh));
  EXPECT_EQ(text("tf_mother_no_overnights"), "237");
  // Only the reminder that the custody and overnights are the program's start.
  EXPECT_EQ(find<NoticeBar>("noticeBar")->text().utf8_string(), std::string(form::kCustodyDefaultsNotice) + "\n");
  fresh->Destroy();
}

// A crafted case file, within the reader's limits, with one 1.3 MB text in
// every field (a binary list can share one string among all its keys). It
// took six minutes and a gigabyte to open: each hint quoted the whole text and
// the window laid out every stored text again and again. Now every message
// quotes the start of a text only, and each text reaches the window once.
// The guard is the test's time-out; the figure measured by hand is in the
// report of the change (a few seconds).
TEST_F(WorksheetWindowTest, AHugeTextInEveryFieldOpensInSeconds) {
  const std::string huge = "1,2" + std::string(1'300'000, 'x');
  casefile::PlistDict dict;
  for (const casefile::CaseFileFieldKey& entry : casefile::kCaseFileFieldKeys) dict[std::string(entry.key)] = huge;
  dict["country"] = huge;
  dict["custody_type"] = huge;
  dict[std::string(casefile::kCaseFileMarker)] = std::string(casefile::kCaseFileMarker);

  const auto start = std::chrono::steady_clock::now();
  window->form().openCaseFileValue(casefile::PlistValue(std::move(dict)));
  window->Layout();
  window->Update();
  wxTheApp->ProcessIdle();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("Opening 46 fields of 1.3 MB each took %.1f s\n", seconds);
  RecordProperty("open_seconds", std::to_string(seconds));

  // The texts are kept whole (the entry itself shows GTK's first 65,535
  // characters); only the messages quote their start.
  EXPECT_EQ(window->form().record()[Field::tf_plaintiff_name], huge);
  EXPECT_EQ(text("tf_case_number").substr(0, 40), huge.substr(0, 40));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_LT(alerts[0].message.size(), 400u) << alerts[0].message.substr(0, 400);
  EXPECT_NE(alerts[0].message.find("\u201C1,2xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026\u201D"), std::string::npos);
  auto* bar = find<NoticeBar>("noticeBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->notices().empty());
  for (const form::Notice& notice : bar->notices()) EXPECT_LT(notice.text.size(), 300u) << notice.text.substr(0, 300);
}

}  // namespace
}  // namespace app

#include "app/Form9WindowController.h"

namespace app {
namespace {

// The measured shared case on this schedule (5,000: 1,000): 3,000 / 2,000 and
// 265 / 100 overnights. Worksheet B: line 8 900 / 600, line 9 247 / 436, the
// father's 100 overnights add 6 % (26) to his 436, line 12 462 − 247 = 215.
TEST_F(WorksheetWindowTest, RulesPopUpSwitchesTheRulesAndTheStrip) {
  type("txtFldChild1", "Ann");
  type("tf_mother_monthly_income", "3000");
  type("tf_father_monthly_income", "2000");
  type("tf_mother_no_overnights", "265");
  auto* rules = find<wxChoice>("popup_guidelines");
  auto* strip = find<wxStaticText>("lblResultRules");
  EXPECT_EQ(rules->GetStringSelection(), "Classic worksheet (earlier versions of this program)");
  EXPECT_EQ(strip->GetLabel(), "Classic worksheet (earlier versions of this program)");
  EXPECT_FALSE(find<wxTextCtrl>("other_children_mther")->IsEnabled()) << "no line 1d on the classic worksheet";
  const std::string classic = text("tf_father_recomend_child_support");

  choose("popup_guidelines", 0);
  EXPECT_EQ(window->form().rules(), worksheet::Rules::Guidelines2025);
  EXPECT_EQ(rules->GetStringSelection(), "Current guidelines (cases filed on or after Oct 1, 2025)");
  EXPECT_EQ(text("tf_father_recomend_child_support"), "215");
  EXPECT_EQ(strip->GetLabel(), wxString::FromUTF8("Current guidelines (cases filed on or after Oct 1, 2025) \u00B7 "
                                                  "Worksheet B \u00B7 Father: 100 overnights, adjusted 6 %"));
  EXPECT_TRUE(find<wxTextCtrl>("other_children_mther")->IsEnabled());
  EXPECT_NE(find<NoticeBar>("noticeBar")->text().Find("Father: 100 overnights, adjusted 6 %."), wxNOT_FOUND);

  // Below 92 overnights: the stop, in the strip.
  type("tf_father_no_overnights", "80");
  EXPECT_EQ(strip->GetLabel(),
            wxString::FromUTF8("Current guidelines (cases filed on or after Oct 1, 2025) \u00B7 Worksheet A \u00B7 "
                               "Fewer than 92 overnights with the father: computed on Worksheet A with the mother as "
                               "custodial parent"));

  // The set for cases filed July 2022 to September 2025: the same numbers here, no line 1d input.
  type("tf_father_no_overnights", "100");
  choose("popup_guidelines", 1);
  EXPECT_EQ(window->form().rules(), worksheet::Rules::Guidelines2022);
  EXPECT_EQ(rules->GetStringSelection(), wxString::FromUTF8("Cases filed Jul 1, 2022 \u2013 Sep 30, 2025"));
  EXPECT_EQ(text("tf_father_recomend_child_support"), "215");
  EXPECT_FALSE(find<wxTextCtrl>("other_children_mther")->IsEnabled()) << "line 1d is not part of these rules";

  choose("popup_guidelines", 2);
  EXPECT_EQ(window->form().rules(), worksheet::Rules::Classic);
  EXPECT_EQ(text("tf_father_recomend_child_support"), classic);
  EXPECT_EQ(strip->GetLabel(), "Classic worksheet (earlier versions of this program)");
  EXPECT_TRUE(alerts.empty());
}

TEST_F(WorksheetWindowTest, CommentsTakeSeveralLines) {
  auto* comments = find<wxTextCtrl>("worksheet_comments");
  EXPECT_TRUE(comments->IsMultiLine());
  // Enter is a new line there; the edit ends when the field is left.
  comments->SetValue("First line\nSecond line");
  window->commitEditing();
  EXPECT_EQ(window->form().record()[Field::worksheet_comments], "First line\nSecond line");
  EXPECT_TRUE(window->form().isDocumentEdited());
}

TEST(RelationshipPicker, ListsStatesAndRelationshipsInOrder) {
  Form9WindowController picker(nullptr);
  ASSERT_EQ(picker.popupCity()->GetCount(), 52u);
  EXPECT_EQ(picker.popupCity()->GetString(0), "AL");
  EXPECT_EQ(picker.popupCity()->GetString(27), "NB");
  EXPECT_EQ(picker.popupCity()->GetString(39), "PR");
  EXPECT_EQ(picker.popupCity()->GetString(51), "WY");
  ASSERT_EQ(picker.popupRelationships()->GetCount(), 9u);
  EXPECT_EQ(picker.popupRelationships()->GetString(0), "I am the Mother of the minor");
  EXPECT_EQ(picker.popupRelationships()->GetString(8), "I am Cousin of the minor");
}

}  // namespace
}  // namespace app
