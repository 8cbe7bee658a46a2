// Help in the worksheet window: every control a user can reach has its line
// of help as a tooltip, and Help > User Manual (F1) with a field focused opens
// the manual at the page of that field's section.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <filesystem>
#include <functional>

#include "app/ControlIds.h"
#include "DelegateWindowTest.h"
#include "form/FieldHelp.h"
#include "io/FileIO.h"
#include "app/FocusableTextField.h"

namespace app::test {
namespace {

// Walks the window tree depth first and hands each text field, button, choice and radio button to
// visit. It recurses into every child, visited or not, so controls inside panels and other
// containers are reached too.
void forEachControl(wxWindow* parent, const std::function<void(wxWindow*)>& visit) {
  for (wxWindow* child : parent->GetChildren()) {
    if (dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxButton*>(child) || dynamic_cast<wxChoice*>(child) ||
        dynamic_cast<wxRadioButton*>(child))
      visit(child);
    forEachControl(child, visit);
  }
}

class FieldHelpWindowTest : public DelegateWindowTest {
 protected:
  void TearDown() override {
    // Destroys the manual window a test's F1 may have opened, before the base fixture tears down
    // the worksheet window.
    if (delegate().objDisplayPdf()) delegate().objDisplayPdf()->Destroy();
    DelegateWindowTest::TearDown();
  }
  // Chooses Help > User Manual as F1 does.
  void pressF1() {
    wxCommandEvent event(wxEVT_MENU, ids::HelpManual);
    window()->ProcessWindowEvent(event);
    // Lets idle-time handling run, so the manual window is in place before the test looks for it.
    wxTheApp->ProcessIdle();
  }
  // Finds a section's place in the section index read from the test resources. At most 1 << 20
  // bytes are read. An unreadable file gives an empty index, and a section that is missing gives
  // {0, 0}.
  static form::SectionPlace placeOf(std::string_view section) {
    const auto text =
        io::readWholeFile(std::filesystem::path(TESK_TEST_RESOURCE_DIR) / "teskcal.sections", 1 << 20).contents;
    const auto places = form::parseSectionIndex(text.value_or(""));
    const auto it = places.find(section);
    return it == places.end() ? form::SectionPlace{0, 0} : it->second;
  }
};

// An ASSERT inside the lambda returns only from that lambda. The walk goes on to the next control,
// and only the failing control goes uncounted.
TEST_F(FieldHelpWindowTest, EveryControlOfTheFormShowsItsHelpLine) {
  int controls = 0;
  forEachControl(window(), [&](wxWindow* control) {
    const std::string name = control->GetName().utf8_string();
    SCOPED_TRACE(name);
    const form::FieldHelp* help = form::fieldHelp(name);
    ASSERT_NE(help, nullptr) << "a control with no line in the field help table";
    ASSERT_NE(control->GetToolTip(), nullptr);
    EXPECT_EQ(control->GetToolTip()->GetTip().utf8_string(), help->tip);
    ++controls;
  });
  // The form's fields and buttons, not only a few of them.
  EXPECT_GT(controls, 50);
}

TEST_F(FieldHelpWindowTest, AFieldMarkedAndThenCorrectedGetsItsHelpLineBack) {
  const worksheet::Field income = worksheet::Field::tf_mother_monthly_income;
  auto* field = dynamic_cast<FocusableTextField*>(window()->FindWindowByName("tf_mother_monthly_income"));
  ASSERT_NE(field, nullptr);
  // The comma-decimal text must replace the field's help tooltip with something else. Plain "4500"
  // must then restore the help line exactly.
  enter(income, "4.500,00");
  ASSERT_NE(field->GetToolTip(), nullptr);
  EXPECT_NE(field->GetToolTip()->GetTip().utf8_string(), form::fieldHelp("tf_mother_monthly_income")->tip);
  enter(income, "4500");
  ASSERT_NE(field->GetToolTip(), nullptr);
  EXPECT_EQ(field->GetToolTip()->GetTip().utf8_string(), form::fieldHelp("tf_mother_monthly_income")->tip);
}

TEST_F(FieldHelpWindowTest, F1InAFieldOpensTheManualAtThatFieldsSection) {
  struct Case {
    const char* control;
    const char* section;
  };
  // Sections on different pages, so that landing on the wrong one shows.
  const Case cases[] = {
      {"tf_father_extraordinary_medical_expense", "extraordinary-medical"},
      {"tf_case_number", "caption"},
      {"tf_mother_no_overnights", "overnights"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    wxWindow* control = window()->FindWindowByName(c.control);
    ASSERT_NE(control, nullptr);
    control->SetFocus();
    wxTheApp->ProcessIdle();
    // The focus is set and idle-processed first, so the window reports the section of the field
    // just focused.
    ASSERT_EQ(window()->helpSectionAtFocus(), c.section);
    pressF1();
    auto* manual = delegate().objDisplayPdf();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->GetTitle(), "User Manual");
    const form::SectionPlace place = placeOf(c.section);
    // A page above 1 rejects both a missing section ({0, 0}) and a section on the manual's first
    // page. Either would let a manual opened at its start pass.
    ASSERT_GT(place.page, 1);
    EXPECT_EQ(manual->pageAtTop(), place.page);
    // Each case closes its manual and runs idle handling, so the next case begins with no manual
    // window open.
    manual->Destroy();
    wxTheApp->ProcessIdle();
  }
}

// With the worksheet window itself focused, no field section applies, so the manual must open at
// page 1.
TEST_F(FieldHelpWindowTest, F1WithoutAFieldOpensTheManualAtItsStart) {
  window()->SetFocus();
  wxTheApp->ProcessIdle();
  pressF1();
  ASSERT_NE(delegate().objDisplayPdf(), nullptr);
  EXPECT_EQ(delegate().objDisplayPdf()->pageAtTop(), 1);
}

}  // namespace
}  // namespace app::test
