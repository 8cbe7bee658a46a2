#pragma once
// Window tests that go through the application delegate: the worksheet
// window opened as the program opens it, alerts recorded instead of shown,
// the worksheet PDF written into a folder of the test's own.

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Alerts.h"
#include "app/AppDelegate.h"
#include "app/PdfFromPageWindowController.h"
#include "ReadFile.h"
#include "base/Settings.h"
#include "form/TeskCalFormController.h"
#include "app/TeskCalFromWindow.h"

namespace app::test {

class DelegateWindowTest : public ::testing::Test {
 public:
  static AppDelegate& delegate() { return AppDelegate::shared(); }
  static TeskCalFromWindow* window() { return delegate().objFormWindow(); }
  static form::TeskCalFormController& form() { return *delegate().refTeskCalForm(); }
  // What a user's edit of the field does: its text, then the end of the edit.
  static void enter(worksheet::Field f, const char* text) {
    form().setFieldText(f, text);
    form().controlTextDidEndEditing(f);
  }

  std::filesystem::path dir;
  std::vector<std::string> alerts;

 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("tesk-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("TESK_RESOURCE_DIR", TESK_TEST_RESOURCE_DIR, 1);
    setAlertHandler(
        [this](const std::string& t, const std::string& m, const std::string&) { alerts.push_back(t + ": " + m); });
    delegate().setClientPdfFilePath((dir / "client.pdf").string());
    // These tests were written for the classic worksheet and print it; a
    // test of the newer rules chooses them in the window.
    tesk::Settings::user().write(tesk::Settings::defaultGuidelines, "classic");
    delegate().fromWindowController();
  }
  void TearDown() override {
    if (delegate().objDisplayPdf()) delegate().objDisplayPdf()->Destroy();
    if (delegate().objPdfFormPageWindow()) delegate().objPdfFormPageWindow()->Destroy();
    if (delegate().objFormWindow()) delegate().objFormWindow()->Destroy();
    wxTheApp->ProcessIdle();
    setAlertHandler({});
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace app::test
