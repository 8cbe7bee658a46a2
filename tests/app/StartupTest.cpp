// Start-up: the program's command line, the case it names, and the icon.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/Alerts.h"
#include "app/AppDelegate.h"
#include "app/ApplicationIcon.h"
#include "app/LaunchOptions.h"
#include "app/StartupArguments.h"
#include "form/TeskCalFormController.h"
#include "app/TeskCalFromWindow.h"
#include "LoopbackHttpServer.h"
#include "updates/UpdateService.h"
#include "updates/UpdatesForm.h"

namespace app {
namespace {

using Action = StartupArguments::Action;

struct ArgumentsCase {
  std::vector<std::string> args;
  Action action;
  std::optional<std::string> caseFile;
};

TEST(StartupArguments, ReadsTheCaseFileHelpAndVersion) {
  const ArgumentsCase cases[] = {
      {{}, Action::Run, std::nullopt},
      {{"case.cml"}, Action::Run, "case.cml"},
      {{"/home/a/My Cases/Ann & Bo.cml"}, Action::Run, "/home/a/My Cases/Ann & Bo.cml"},
      {{"--", "-odd.cml"}, Action::Run, "-odd.cml"},
      {{"-"}, Action::Run, "-"},  // a name, as most programs read it
      {{"--help"}, Action::Help, std::nullopt},
      {{"case.cml", "-h"}, Action::Help, std::nullopt},
      {{"--bogus", "--version"}, Action::Version, std::nullopt},
      {{"--", "--help"}, Action::Run, "--help"},
      {{"--bogus"}, Action::Usage, std::nullopt},
      {{"a.cml", "b.cml"}, Action::Usage, "a.cml"},
      {{""}, Action::Usage, std::nullopt},
  };
  for (const ArgumentsCase& c : cases) {
    const StartupArguments parsed = parseStartupArguments(c.args);
    const std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(parsed.action, c.action) << shown;
    EXPECT_EQ(parsed.caseFile, c.caseFile) << shown;
    EXPECT_EQ(parsed.problem.empty(), c.action != Action::Usage) << shown;
  }
}

// GTK's options are taken out before the program reads its own, so that
// wrong usage is answered before GTK starts, display or none.
TEST(StartupArguments, GtksOwnOptionsAreTakenOutBeforeTheProgramReadsItsOwn) {
  using Args = std::vector<std::string>;
  const struct {
    Args given;
    Args kept;
  } cases[] = {
      {{"--display", ":1", "case.cml"}, {"case.cml"}},
      {{"--display=:1", "--class", "X", "--name=Y", "--g-fatal-warnings"}, {}},
      {{"--gtk-module", "m", "--gdk-debug=all", "--bogus"}, {"--bogus"}},
      {{"--displayx", "--"}, {"--displayx", "--"}},
      {{"--", "--display", ":1"}, {"--", "--display", ":1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(withoutToolkitOptions(c.given), c.kept) << testing::PrintToString(c.given);
}

// The program starts with the case file made absolute, so that a save reaches
// it whatever folder the program is in by then, and with the user's splash,
// update check and print dialog.
TEST(StartupArguments, TheProgramStartsWithTheCaseFileMadeAbsolute) {
  const std::filesystem::path here = std::filesystem::current_path();
  const struct {
    std::optional<std::string> given;
    std::string started;
  } cases[] = {
      {std::nullopt, ""},
      {"case.cml", (here / "case.cml").string()},
      {"-", (here / "-").string()},
      {"/home/a/My Cases/Ann & Bo.cml", "/home/a/My Cases/Ann & Bo.cml"},
  };
  for (const auto& c : cases) {
    const LaunchOptions options = launchOptionsFor({Action::Run, c.given, {}});
    EXPECT_EQ(options.caseFile, c.started) << testing::PrintToString(c.given);
    EXPECT_EQ(options.splashMilliseconds, 1500);
    EXPECT_TRUE(options.startupUpdateCheck);
    EXPECT_EQ(options.printerName, "");
  }
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TESK_RESOURCE_DIR", TESK_TEST_RESOURCE_DIR, 1);
    dataHome = std::filesystem::temp_directory_path() / ("tesk-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataHome);
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome = old;
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    setAlertHandler(
        [this](const std::string& t, const std::string& m, const std::string&) { alerts.push_back(t + ": " + m); });
  }
  void TearDown() override {
    closeLaunched();
    setAlertHandler({});
    std::filesystem::remove_all(dataHome);
    if (oldDataHome)
      setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  // The delegate of the last launch.
  AppDelegate& delegate() const { return *launched_; }
  // Starts a delegate with `options` as main() starts the program's, after
  // closing the windows of the last launch.
  void launch(LaunchOptions options) {
    closeLaunched();
    launched_ = std::make_unique<AppDelegate>(std::move(options));
    launched_->applicationDidFinishLaunching();
  }
  void closeLaunched() {
    if (!launched_) return;
    if (launched_->objFormWindow()) launched_->objFormWindow()->Destroy();
    launched_->closeRootWindow();
    wxTheApp->ProcessIdle();
    launched_.reset();
  }
  // Runs the event loop until done() holds or five seconds have passed.
  static bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      wxTheApp->Yield(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Starts the program as if with `path` on its command line, without the
  // update check, until the worksheet window is up and the open has run.
  void launchWith(const std::filesystem::path& path) {
    launch({.caseFile = path.string(), .splashMilliseconds = 50, .startupUpdateCheck = false});
    ASSERT_NE(delegate().objRootWindow(), nullptr) << "the splash comes first";
    ASSERT_TRUE(pumpUntil([this] { return delegate().objFormWindow() != nullptr; }));
    wxTheApp->Yield(true);
    ASSERT_TRUE(pumpUntil([this] { return opened() || !alerts.empty(); }));
  }
  bool opened() const { return delegate().refTeskCalForm() && !delegate().refTeskCalForm()->currentFilePath().empty(); }

  std::filesystem::path dataHome;
  std::optional<std::string> oldDataHome;
  std::vector<std::string> alerts;
  const std::filesystem::path fixtures = TESK_TEST_CASE_DIR;

 private:
  std::unique_ptr<AppDelegate> launched_;
};

TEST_F(StartupTest, OpensTheCaseNamedOnTheCommandLineAfterTheSplash) {
  const auto path = fixtures / "sole-mother.cml";
  launchWith(path);
  EXPECT_TRUE(alerts.empty()) << alerts.front();
  form::TeskCalFormController& form = *delegate().refTeskCalForm();
  EXPECT_EQ(form.currentFilePath(), path.string());
  EXPECT_EQ(form.record()[worksheet::Field::tf_case_number], "CAL-7");
  EXPECT_EQ(form.strSharedType(), "Sole Mother");
  EXPECT_EQ(form.record()[worksheet::Field::tf_father_recomend_child_support], "370");
  EXPECT_NE(delegate().objFormWindow()->GetTitle().utf8_string().find("sole-mother.cml"), std::string::npos);
  EXPECT_FALSE(form.isDocumentEdited());
}

TEST_F(StartupTest, ABadFileOnTheCommandLineGivesOpensAlert) {
  const struct {
    const char* file;
    const char* alert;  // the start of Open's alert for it
  } cases[] = {
      {"no-such-file.cml",
       "TESK Zizo: Error opening CML document.\n The file \u201Cno-such-file.cml\u201D couldn\u2019t"},
      {"no-marker.cml", "Warning: Please select valid file."},
  };
  for (const auto& c : cases) {
    alerts.clear();
    launchWith(fixtures / c.file);
    ASSERT_EQ(alerts.size(), 1u) << c.file;
    EXPECT_EQ(alerts[0].rfind(c.alert, 0), 0u) << alerts[0];
    ASSERT_NE(delegate().refTeskCalForm(), nullptr);
    EXPECT_TRUE(delegate().refTeskCalForm()->currentFilePath().empty()) << "an empty form stays";
    EXPECT_EQ(delegate().refTeskCalForm()->record()[worksheet::Field::tf_case_number], "");
  }
}

// With an update host that never answers (a firewall dropping packets), the
// "Checking for updates" window lets the user start at once, by its Skip
// button or by Escape; the splash and the worksheet follow without waiting.
TEST_F(StartupTest, TheStartupUpdateCheckCanBeSkipped) {
  testing_support::UnansweredConnectPort port;
  Updates::UpdateService& service = Updates::updateService();
  const wxString host = service.host();
  service.setHost(port.hostAndPort());
  const struct {
    const char* how;
    std::function<void(wxWindow*)> skip;
  } cases[] = {
      {"Escape",
       [](wxWindow* checking) {
         wxKeyEvent key(wxEVT_CHAR_HOOK);
         key.m_keyCode = WXK_ESCAPE;
         key.SetEventObject(checking);
         checking->GetEventHandler()->ProcessEvent(key);
       }},
      {"the Skip button",
       [](wxWindow* checking) {
         auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("skipUpdateCheck", checking));
         ASSERT_NE(button, nullptr);
         EXPECT_EQ(button->GetLabelText(), "Skip");
         wxCommandEvent click(wxEVT_BUTTON, button->GetId());
         click.SetEventObject(button);
         button->GetEventHandler()->ProcessEvent(click);
       }},
  };
  for (const auto& c : cases) {
    bool shown = false;
    wxTimer skipper;
    skipper.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      wxWindow* checking = wxWindow::FindWindowByName("checkingForUpdates");
      if (!checking || !checking->IsShown() || wxTheApp->IsScheduledForDestruction(checking)) return;
      skipper.Stop();
      shown = true;
      c.skip(checking);
    });
    skipper.Start(100);
    const auto start = std::chrono::steady_clock::now();
    launch({.splashMilliseconds = 50, .startupUpdateCheck = true});
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    skipper.Stop();
    EXPECT_TRUE(shown) << c.how;
    // The title tells a skip from the check's end; the time only has to be
    // short of the start-up limit the start would otherwise have waited for.
    EXPECT_LT(waited, Updates::UpdateService::startupTimeoutSeconds) << c.how << ": the start waited for the check";
    EXPECT_EQ(service.errorTitle(), "Update check skipped") << c.how;
    EXPECT_NE(delegate().objRootWindow(), nullptr) << c.how << ": the splash comes next";
    EXPECT_TRUE(pumpUntil([this] { return delegate().objFormWindow() != nullptr; })) << c.how;
    delegate().objFormWindow()->Destroy();
    wxTheApp->ProcessIdle();
  }
  Updates::waitForSkippedRequests();
  service.setHost(host);
}

TEST_F(StartupTest, EveryNewWindowGetsTheProgramsIcon) {
  const wxIconBundle& icons = applicationIcons();
  ASSERT_EQ(icons.GetIconCount(), 7u);
  for (int size : {16, 32, 48, 256}) {
    const wxIcon icon = icons.GetIconOfExactSize(wxSize(size, size));
    ASSERT_TRUE(icon.IsOk()) << size;
    // The tile's navy reaches the middle of the left edge at every size.
    const wxImage image = wxBitmap(icon).ConvertToImage();
    EXPECT_LT(image.GetRed(size * 12 / 128, size / 2), 80) << size;
    EXPECT_GT(image.GetBlue(size * 12 / 128, size / 2), 70) << size;
  }
  installApplicationIcons();
  auto* plain = new wxFrame(nullptr, wxID_ANY, "plain");
  auto* own = new wxFrame(nullptr, wxID_ANY, "own");
  wxIconBundle ownIcons;
  ownIcons.AddIcon(icons.GetIcon(wxSize(16, 16)));
  own->SetIcons(ownIcons);
  plain->Show();
  own->Show();
  wxTheApp->Yield(true);
  EXPECT_EQ(plain->GetIcons().GetIconCount(), 7u);
  EXPECT_EQ(own->GetIcons().GetIconCount(), 1u) << "a window's own icon is kept";
  plain->Destroy();
  own->Destroy();
  wxTheApp->ProcessIdle();
}

}  // namespace
}  // namespace app
