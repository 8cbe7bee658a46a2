// Real key presses (XTest under Xvfb): Escape and Ctrl+W close the Preview and
// the document viewers (User Manual, Questions and Answers, the schedule).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>

#include "DelegateWindowTest.h"

namespace app {
namespace {

using worksheet::Field;

class ViewerKeysTest : public test::DelegateWindowTest {
 public:
  static void pump(int rounds = 30) {
    for (int i = 0; i < rounds; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
  }
};

TEST_F(ViewerKeysTest, EscapeAndCtrlWCloseThePreviewAndTheDocuments) {
  enter(Field::txtFldChild1, "Ann");
  enter(Field::tf_mother_monthly_income, "3000");
  enter(Field::tf_father_monthly_income, "2000");
  const auto document = [](const char* name) {
    return [name] {
      delegate().strFromName = name;
      delegate().fromDisplayPdfWindowController();
      return static_cast<wxWindow*>(delegate().objDisplayPdf());
    };
  };
  const struct {
    const char* window;
    std::function<wxWindow*()> open;
  } windows[] = {
      {"Preview",
       [] {
         delegate().openPreviewScreen();
         return static_cast<wxWindow*>(delegate().objPdfFormPageWindow());
       }},
      {"User Manual", document("help")},
      {"Questions and Answers", document("faq")},
      {"Schedule", document("statue")},
  };
  const struct {
    const char* name;
    int key;
    int modifiers;
  } keys[] = {{"Escape", WXK_ESCAPE, wxMOD_NONE}, {"Ctrl+W", 'W', wxMOD_CONTROL}};
  wxUIActionSimulator sim;
  for (const auto& w : windows) {
    for (const auto& k : keys) {
      wxWindow* window = w.open();
      ASSERT_NE(window, nullptr) << w.window;
      window->Raise();
      pump();
      sim.Char(k.key, k.modifiers);
      pump();
      const bool open = w.window == std::string("Preview") ? delegate().objPdfFormPageWindow() != nullptr
                                                           : delegate().objDisplayPdf() != nullptr;
      EXPECT_FALSE(open) << w.window << " after " << k.name;
    }
  }
  EXPECT_TRUE(alerts.empty());
}

}  // namespace
}  // namespace app
