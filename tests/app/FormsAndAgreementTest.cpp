// The Forms menu (the financial statement worksheets in the PDF reader) and
// Help > End-User Agreement. The reader is a fake one named in the settings;
// the test of "no reader" first hides the machine's own readers from GIO, so
// no real reader is ever started.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/html/htmlwin.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "desktop/PdfReader.h"
#include "app/Alerts.h"
#include "app/AppDelegate.h"
#include "app/ControlIds.h"
#include "ReadFile.h"
#include "base/Settings.h"
#include "app/TeskCalFromWindow.h"
#include "updates/UpdateService.h"
#include "app/WebHTMLController.h"
#include "app/WebHtmWindowViewController.h"
#include "app/WindowGeometry.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using tesk::Settings;

using testsupport::readFile;

class FormsMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tesk forms " + std::to_string(::getpid()));
    fs::create_directories(dir);
    setenv("TESK_RESOURCE_DIR", TESK_TEST_RESOURCE_DIR, 1);
    setAlertHandler([this](const std::string& t, const std::string& m, const std::string& b) {
      alerts.push_back(t + ": " + m);
      EXPECT_EQ(b, "OK");
    });
    delegate().setClientPdfFilePath((dir / "client.pdf").string());
    delegate().fromWindowController();
  }
  void TearDown() override {
    Settings::user().remove(Settings::pdfReader);
    Settings::user().remove(Settings::pdfReaderDownloadPage);
    if (delegate().objWebHtml()) delegate().objWebHtml()->Destroy();
    if (delegate().objFormWindow()) delegate().objFormWindow()->Destroy();
    wxTheApp->ProcessIdle();
    setAlertHandler({});
    fs::remove_all(dir);
  }
  static AppDelegate& delegate() { return AppDelegate::shared(); }

  // Chooses a menu item of the worksheet window.
  void menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    delegate().objFormWindow()->ProcessWindowEvent(event);
  }
  // A reader that writes its argument count and arguments, a line each, to "reader.log".
  fs::path fakeReader() {
    const fs::path script = dir / "fake reader";
    std::ofstream(script) << "#!/bin/sh\n"
                             "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                          << (dir / "reader.part").string() << "'\nmv '" << (dir / "reader.part").string() << "' '"
                          << (dir / "reader.log").string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }
  // What the reader got, once it has run (it runs on its own).
  std::string readerLog() {
    const fs::path log = dir / "reader.log";
    for (int i = 0; i < 250 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string text = readFile(log);
    fs::remove(log);
    return text;
  }

  fs::path dir;
  std::vector<std::string> alerts;
};

TEST_F(FormsMenuTest, EachFormOpensInTheReaderWithItsFullPathAsTheOneArgument) {
  Settings::user().write(Settings::pdfReader, wxString::FromUTF8("'" + fakeReader().string() + "'"));
  const struct {
    int item;
    const char* name;
    const char* resource;
  } forms[] = {{ids::FormsShortStatement, "form1", "Short Form Financial 2016.pdf"},
               {ids::FormsLongStatement, "form2", "Long Form Financial 2016.pdf"}};
  for (const auto& form : forms) {
    menu(form.item);
    EXPECT_EQ(delegate().strFromName, form.name);
    const fs::path expected = fs::path(TESK_TEST_RESOURCE_DIR) / form.resource;
    EXPECT_EQ(readerLog(), "1\n" + expected.string() + "\n") << form.name;
    EXPECT_EQ(readFile(expected).rfind("%PDF-", 0), 0u) << form.name;
  }
  EXPECT_TRUE(alerts.empty()) << alerts.front();
}

TEST_F(FormsMenuTest, EveryFailureHasItsOwnAlert) {
  const struct {
    const char* note;
    std::string name;
    std::string reader;  // the "pdf-reader" setting
    std::string alert;   // the start of what the alert says
  } cases[] = {
      {"a form the program does not have", "form3", "",
       "TESK Zizo: Error loading form file.\nPlease re-install the application"},
      {"the name is compared exactly", "Form1", "",
       "TESK Zizo: Error loading form file.\nPlease re-install the application"},
      {"a reader entry that is not installed", "form1", "no-such-reader.desktop",
       "TESK Zizo: Error retrieving information about the PDF reader.\n"
       "The PDF reader \u201Cno-such-reader.desktop\u201D named in the settings: "},
      {"a reader that cannot start", "form2", "/nonexistent/tesk-reader", "The PDF reader could not be started.: "},
  };
  for (const auto& c : cases) {
    alerts.clear();
    Settings::user().write(Settings::pdfReader, wxString::FromUTF8(c.reader));
    delegate().fromPdfWindowController(c.name);
    ASSERT_EQ(alerts.size(), 1u) << c.note;
    EXPECT_EQ(alerts[0].substr(0, c.alert.size()), c.alert) << c.note;
  }
  // The start failure says what the system said about the program.
  EXPECT_NE(alerts[0].find("/nonexistent/tesk-reader"), std::string::npos) << alerts[0];
}

bool desktopHasPdfReader() {
  GAppInfo* app = g_app_info_get_default_for_type("application/pdf", FALSE);
  if (app) g_object_unref(app);
  return app != nullptr;
}

// Hides the machine's own PDF readers (ImageMagick's display claims PDF too)
// from GIO, through the test run's own mimeapps.list, while it lives.
class NoDesktopReader {
 public:
  NoDesktopReader() {
    std::string removed;
    GList* apps = g_app_info_get_all_for_type("application/pdf");
    for (GList* l = apps; l; l = l->next) {
      if (const char* id = g_app_info_get_id(G_APP_INFO(l->data))) removed += std::string(id) + ";";
    }
    g_list_free_full(apps, g_object_unref);
    std::ofstream(file_) << "[Removed Associations]\napplication/pdf=" << removed << "\n";
    // GIO notices the change through a file monitor, a moment later.
    for (int i = 0; i < 250 && desktopHasPdfReader(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~NoDesktopReader() { fs::remove(file_); }

 private:
  const fs::path file_ = fs::path(wxString(g_get_user_config_dir()).utf8_string()) / "mimeapps.list";
};

TEST_F(FormsMenuTest, NoReaderSaysWhereToGetOne) {
  NoDesktopReader hidden;
  ASSERT_FALSE(desktopHasPdfReader()) << "a PDF reader of this machine is still seen; the test must not start it";
  menu(ids::FormsShortStatement);
  Settings::user().write(Settings::pdfReaderDownloadPage, "https://example.org/readers");
  menu(ids::FormsLongStatement);
  // The advice for the system the test runs on (on Debian, the package).
  const std::string os = desktop::runningOsRelease();
  EXPECT_EQ(alerts, (std::vector<std::string>{
                        "TESK Zizo: " + desktop::missingReaderAdvice(os, "https://flathub.org/apps/org.gnome.Evince"),
                        "TESK Zizo: " + desktop::missingReaderAdvice(os, "https://example.org/readers")}));
}

TEST_F(FormsMenuTest, TheAgreementIsSelectableScrollableTextWithinTheScreen) {
  menu(ids::HelpAgreement);
  EXPECT_EQ(delegate().strFromName, "help");
  WebHtmWindowViewController* window = delegate().objWebHtml();
  ASSERT_NE(window, nullptr);
  wxTheApp->ProcessIdle();
  auto* view = dynamic_cast<wxHtmlWindow*>(wxWindow::FindWindowByName("myTextView", window));
  ASSERT_NE(view, nullptr);

  // It says what the program is, and exactly what it keeps and sends.
  const std::string text = view->ToText().utf8_string();
  for (const std::string& said :
       {std::string("licence"), std::string("does not give legal advice"), std::string("The court decides"),
        std::string("\u201Cas is\u201D"), std::string("TeskCalc/client.pdf"), std::string("tesk-zizo.conf"),
        std::string("GET ") + Updates::UpdateService::feedPath + " HTTP/1.0",
        std::string("Host: ") + Settings::updateHost.fallback, std::string("User-Agent: tesk-calc-mac-v1.0"),
        // The update host may be named with https://; WebKit's folders for the alimony page.
        std::string("https://"), std::string("~/.cache/tesk-zizo"), std::string("~/.local/share/tesk-zizo"),
        std::to_string(Updates::UpdateService::startupTimeoutSeconds) + " seconds",
        std::to_string(Updates::UpdateService::defaultTimeoutSeconds) + " seconds"})
    EXPECT_NE(text.find(said), std::string::npos) << said;

  view->SelectAll();
  EXPECT_EQ(view->SelectionToText(), view->ToText());
  EXPECT_GT(view->GetVirtualSize().y, view->GetClientSize().y);  // more than one screenful: it scrolls
  EXPECT_TRUE(workAreaFor(window).Contains(window->GetScreenRect())) << "window outside the screen's work area";

  // Opening it again replaces the window.
  menu(ids::HelpAgreement);
  EXPECT_NE(delegate().objWebHtml(), nullptr);
  EXPECT_NE(delegate().objWebHtml(), window);
  EXPECT_TRUE(alerts.empty());
}

}  // namespace
}  // namespace app
