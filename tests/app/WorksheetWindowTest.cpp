#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdio>

#include "Alerts.h"
#include "CaseFile.h"
#include "NoticeBar.h"
#include "WindowGeometry.h"
#include "TeskCalFromWindow.h"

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
    window = new TeskCalFromWindow(nullptr, schedule);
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
  EXPECT_FALSE(find<wxTextCtrl>("tf_mother_no_overnights")->IsEnabled());
  EXPECT_EQ(text("tf_mother_recomend_child_support"), "600");
}

TEST_F(WorksheetWindowTest, MissingChildrenWarningStaysInTheBarUntilAChildIsNamed) {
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

#include "Form9WindowController.h"

namespace app {
namespace {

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
