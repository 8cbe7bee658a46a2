// Real key presses and clicks (XTest under Xvfb) in the alimony calculator:
// Reset disables the button that was clicked, and the window's shortcuts must
// still answer straight away, without a click to find the keyboard again.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RealInput.h"
#include "app/Alerts.h"
#include "casefile/AlimonyFile.h"
#include "app/AppDelegate.h"
#include "app/CalculateAlominy.h"
#include "app/CalculateWindowController.h"

namespace app {
namespace {

constexpr int kPageLoadMs = 15000;
// RunScript waits for the page without a limit: a hung web view ends the run.
constexpr unsigned kWatchdogSeconds = 90;

void watchdogFired(int) {
  static const char message[] = "\nalimony keys test: the web view did not answer in time\n";
  (void)!::write(2, message, sizeof message - 1);
  ::_exit(3);
}

class AlimonyKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGALRM, watchdogFired);
    ::alarm(kWatchdogSeconds);
    setenv("TESK_RESOURCE_DIR", TESK_TEST_RESOURCE_DIR, 1);
    setAlertHandler(
        [this](const std::string& t, const std::string& m, const std::string&) { alerts.push_back(t + ": " + m); });
    AppDelegate::shared().calculateAlimony();
    ASSERT_NE(controller(), nullptr);
    ASSERT_NE(controller()->window(), nullptr);
    controller()->window()->SetSize(20, 20, 1100, 700);
    controller()->window()->Raise();
    // The panels and the print dialog only say that they were asked for.
    page()->chooseFileToOpen = [this] {
      asked.push_back("open panel");
      return std::optional<std::filesystem::path>();
    };
    page()->chooseSaveFolder = [this] {
      asked.push_back("save panel");
      return std::optional<std::filesystem::path>();
    };
    page()->showPrintDialog = [this] { asked.push_back("print dialog"); };
    ASSERT_TRUE(waitUntil([this] { return page()->pageLoaded(); }, kPageLoadMs)) << "the page did not load";
  }
  void TearDown() override {
    AppDelegate::shared().CloseCalculateAlimonyWindow();
    wxTheApp->ProcessIdle();
    setAlertHandler({});
    ::alarm(0);
  }

  static CalculateWindowController* controller() { return AppDelegate::shared().objCalculate(); }
  static CalculateAlominy* page() { return controller() ? controller()->contentViewController() : nullptr; }

  static bool waitUntil(const std::function<bool()>& condition, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    return true;
  }
  static void pump(int rounds = 20) { guitest::pump(rounds); }
  void click(wxWindow* w) { guitest::click(sim, w); }
  std::string caseNumber() {
    wxString out;
    page()->webViewHtml()->RunScript(
        wxString::FromUTF8(casefile::alimonyValueExpression(casefile::alimonyKeys().front())), &out);
    return out.utf8_string();
  }

  wxUIActionSimulator sim;
  std::vector<std::string> alerts;
  std::vector<std::string> asked;
};

TEST_F(AlimonyKeysTest, ShortcutsAnswerRightAfterReset) {
  const struct {
    const char* shortcut;
    char key;
    const char* asks;  // what the shortcut opens; nothing: it closes the window
  } cases[] = {
      {"Ctrl+O", 'o', "open panel"},
      {"Ctrl+S", 's', "save panel"},
      {"Ctrl+P", 'p', "print dialog"},
      {"Ctrl+W", 'w', nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortcut);
    auto* reset = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("resetButton", controller()->window()));
    ASSERT_NE(reset, nullptr);
    click(reset);
    ASSERT_TRUE(waitUntil([] { return page()->pageLoaded(); }, kPageLoadMs)) << "the page did not load again";
    pump();
    // The keyboard is in the page, at its first entry, ready to type.
    sim.Text("C-1");
    pump();
    EXPECT_EQ(caseNumber(), "C-1");

    asked.clear();
    sim.Char(c.key, wxMOD_CONTROL);
    pump();
    if (c.asks) {
      EXPECT_EQ(asked, std::vector<std::string>{c.asks});
    } else {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(controller()->window(), nullptr) << "the window is still open";
    }
  }
  EXPECT_TRUE(alerts.empty());
}

// The mended fault: Escape closed every window of the program but this one.
TEST_F(AlimonyKeysTest, EscapeClosesTheCalculatorFromItsPage) {
  // After Reset the keyboard is in the page, at its first entry.
  auto* reset = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("resetButton", controller()->window()));
  ASSERT_NE(reset, nullptr);
  click(reset);
  ASSERT_TRUE(waitUntil([] { return page()->pageLoaded(); }, kPageLoadMs)) << "the page did not load again";
  pump();
  sim.Text("C-2");
  pump();
  ASSERT_EQ(caseNumber(), "C-2");
  sim.Char(WXK_ESCAPE);
  pump();
  EXPECT_EQ(controller()->window(), nullptr) << "Escape left the calculator open";
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(alerts.empty());
}

}  // namespace
}  // namespace app
