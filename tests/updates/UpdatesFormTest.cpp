// The update dialog under a real (Xvfb) display. Each test runs the dialog
// modally and drives it from inside its own modal loop, as a user would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "Feeds.h"
#include "LoopbackHttpServer.h"
#include "ServiceFixture.h"
#include "updates/UpdatesForm.h"

using testing_support::feedVersion;
using testing_support::feedWithVersions;
using testing_support::LoopbackHttpServer;
using testing_support::ServiceFixture;
using Updates::FormMode;
using Updates::UpdateService;

namespace {

// Exposes the dialog's controls to the tests.
class ProbedForm : public Updates::UpdatesForm {
 public:
  using UpdatesForm::UpdatesForm;
  // These return the dialog's own protected members as they stand, so the tests read and drive the
  // very controls the dialog built.
  wxStaticText* heading() const { return m_headingText; }
  wxStaticText* info() const { return m_infoText; }
  wxHyperlinkCtrl* link() const { return m_hyperlink; }
  wxStaticText* message() const { return m_messageText; }
  wxButton* remindLater() const { return m_remindLaterButton; }
  wxButton* skipVersion() const { return m_skipVersionButton; }
  wxButton* close() const { return m_closeButton; }
  // Lists the ten windows, separator lines included, in the order LayoutIsAsDesigned expects to
  // find them in the dialog's top sizer; that test compares the two item by item, so adding or
  // moving a control means changing both.
  std::vector<wxWindow*> controlsInOrder() const {
    return {m_headingText, m_topLine,    m_infoText,          m_middleLine,        m_hyperlink,
            m_messageText, m_bottomLine, m_remindLaterButton, m_skipVersionButton, m_closeButton};
  }
};

// Runs the dialog modally; `whileOpen` is called once the modal loop runs and
// any check the dialog runs has finished, and must end it. A watchdog ends a
// run that the test forgot to end.
int runModal(ProbedForm& form, std::function<void(ProbedForm&)> whileOpen) {
  // Set once the callback has run; it stops a nested event loop from running the callback twice,
  // and it is checked after the dialog ends so a run where the callback never ran fails.
  bool called = false;
  wxTimer opened;
  opened.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // Polls every 20 ms and waits while the dialog reports checking(), so a manual-check dialog
    // that runs its request inside the modal loop reaches the test only once its result is shown.
    if (called || form.checking()) return;
    // Stopping the timer and setting called before anything else matters, because wxYield below
    // and the test's own actions can run this timer's events again.
    opened.Stop();
    called = true;
    // Screenshots are taken only when this environment variable names a directory; each file is
    // named after the running gtest test.
    if (const char* dir = std::getenv("TESK_SCREENSHOT_DIR")) {
      // Let the window manager map and paint it before the shot.
      wxMilliSleep(300);
      // Each wxYield lets the pending map and paint events run between the sleeps, so the window
      // is drawn before the capture.
      wxYield();
      wxMilliSleep(300);
      wxYield();
      const wxString name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      // wxEXEC_SYNC waits for ImageMagick's import to finish, so the root window is captured
      // before whileOpen changes or closes the dialog.
      wxExecute(wxString::Format("import -window root %s/%s.png", dir, name), wxEXEC_SYNC);
    }
    whileOpen(form);
  });
  opened.Start(20);
  wxTimer watchdog;
  // After 20 seconds the watchdog records a failure and ends the loop with -1, so ShowModal
  // returns instead of hanging the rest of the suite.
  watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ADD_FAILURE() << "dialog still open";
    form.EndModal(-1);
  });
  watchdog.StartOnce(20000);
  // ShowModal runs its own event loop, and both timers fire inside it; it returns the code that
  // was passed to EndModal.
  const int result = form.ShowModal();
  watchdog.Stop();
  // Fails the test when the dialog ended before whileOpen ran, for example when the watchdog ended
  // a dialog that was still checking.
  EXPECT_TRUE(called);
  return result;
}

// Builds the wxEVT_BUTTON command event a real click raises, with the button's id and object, and
// hands it straight to the button's handler, so no mouse input or focus is needed.
void click(wxButton* button) {
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
}

// The event carries the control's own URL, so the dialog's handler receives whatever address the
// link currently holds.
void click(wxHyperlinkCtrl* link) {
  wxHyperlinkEvent event(link, link->GetId(), link->GetURL());
  link->GetEventHandler()->ProcessEvent(event);
}

const char* const updateFound = "Remote Version: 12.03.18.0628\nDescription: Release 12.3.18.628";

// The expected info label; it ends with the service's own description of the operating system, so
// it holds on whatever system runs the tests.
std::string info(const UpdateService& service) {
  return "Installed Version: Tesk-Zizo Professional v12.03.18.0627\nUpdate channel: stable\nSystem: " +
         std::string(service.osCode().describe().utf8_str());
}

std::string feedWithUpdate(const std::string& url = "https://downloads.example.com/tesk-zizo") {
  return feedWithVersions({feedVersion("12.3.18.628", {"stable"}, {"12.0"}, url)});
}

// Checks the dialog as built, without showing it; the service points at port 1 on the loopback
// address and no check is run, so the message keeps its initial label.
TEST(UpdatesFormTest, LayoutIsAsDesigned) {
  ServiceFixture fixture("127.0.0.1:1");
  UpdateService service = fixture.service();
  ProbedForm form(FormMode::startupNotice, &service, wxSize(400, 380));

  EXPECT_EQ(form.GetTitle(), "TESK Zizo Update");
  EXPECT_EQ(form.GetParent(), nullptr);
  EXPECT_EQ(form.GetSize(), wxSize(400, 380));
  EXPECT_TRUE(form.HasFlag(wxCAPTION) && form.HasFlag(wxSYSTEM_MENU) && form.HasFlag(wxCLOSE_BOX));
  EXPECT_TRUE(form.HasFlag(wxDIALOG_NO_PARENT));

  const wxFont font = form.heading()->GetFont();
  EXPECT_EQ(font.GetPointSize(), 14);
  EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
  EXPECT_TRUE(form.heading()->HasFlag(wxALIGN_CENTER_HORIZONTAL));
  EXPECT_EQ(form.heading()->GetLabel(), "Software update available");
  EXPECT_EQ(form.link()->GetLabel(), "Click here to download updated version");
  EXPECT_EQ(form.message()->GetLabel(), "No updates available\n");
  EXPECT_EQ(form.remindLater()->GetLabel(), "Remind me later");
  EXPECT_EQ(form.skipVersion()->GetLabel(), "Skip this version");
  EXPECT_EQ(form.close()->GetLabelText(), "Close");
  EXPECT_EQ(form.close()->GetId(), wxID_CANCEL);
  // The text areas have a fixed height of 80, while the buttons only need to be at least 30 high.
  EXPECT_EQ(form.info()->GetSize().GetHeight(), 80);
  EXPECT_EQ(form.message()->GetSize().GetHeight(), 80);
  EXPECT_GE(form.remindLater()->GetSize().GetHeight(), 30);
  EXPECT_GE(form.skipVersion()->GetSize().GetHeight(), 30);
  EXPECT_GE(form.close()->GetSize().GetHeight(), 30);

  // One column: every item proportion 0, full width, border 5 all round.
  const auto& items = form.GetSizer()->GetChildren();
  const auto controls = form.controlsInOrder();
  ASSERT_EQ(items.size(), controls.size());
  size_t i = 0;
  for (const wxSizerItem* item : items) {
    EXPECT_EQ(item->GetWindow(), controls[i]) << i;
    EXPECT_EQ(item->GetProportion(), 0) << i;
    // Masks the flags, so an item may carry further flags as long as wxALL and wxEXPAND are both
    // set.
    EXPECT_EQ(item->GetFlag() & (wxALL | wxEXPAND), wxALL | wxEXPAND) << i;
    EXPECT_EQ(item->GetBorder(), 5) << i;
    ++i;
  }
}

// The check runs before the dialog is built; the single recorded request afterwards shows that the
// start-up notice only displays the result it was given.
TEST(UpdatesFormTest, StartupNoticeShowsTheUpdate) {
  LoopbackHttpServer server({200, feedWithUpdate()});
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  service.checkForUpdates(false);
  ASSERT_TRUE(service.updateAvailable());

  ProbedForm form(FormMode::startupNotice, &service, wxSize(400, 380));
  runModal(form, [&](ProbedForm& f) {
    EXPECT_EQ(f.GetSize(), wxSize(400, 380));
    EXPECT_EQ(f.heading()->GetLabel(), "Software update available");
    EXPECT_EQ(f.info()->GetLabel(), info(service));
    EXPECT_EQ(f.message()->GetLabel(), updateFound);
    EXPECT_TRUE(f.link()->IsShown());
    EXPECT_EQ(f.link()->GetURL(), "https://downloads.example.com/tesk-zizo");
    // Unlike the design-time text checked in the layout test, the label names the host of the
    // address it opens.
    EXPECT_EQ(f.link()->GetLabel(), "Download from downloads.example.com") << "the link says where it goes";
    EXPECT_TRUE(f.remindLater()->IsShown() && f.remindLater()->IsEnabled());
    EXPECT_TRUE(f.skipVersion()->IsShown() && f.skipVersion()->IsEnabled());
    f.EndModal(wxID_OK);
  });
  EXPECT_EQ(server.requests().size(), 1u) << "the notice must not check again";
}

TEST(UpdatesFormTest, RemindMeLaterStoresNothing) {
  LoopbackHttpServer server({200, feedWithUpdate()});
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  service.checkForUpdates(false);

  ProbedForm form(FormMode::startupNotice, &service, wxSize(400, 380));
  // "Remind me later" ends the loop with 5101, the same code as "Skip this version" below; only
  // the stored skip list tells the two apart.
  EXPECT_EQ(runModal(form, [](ProbedForm& f) { click(f.remindLater()); }), 5101);
  EXPECT_EQ(fixture.settings.skippedVersions(), "");
  EXPECT_TRUE(service.skippedVersions().empty());
}

TEST(UpdatesFormTest, SkipThisVersionStoresItAtOnce) {
  LoopbackHttpServer server({200, feedWithUpdate()});
  // The settings start with one skipped version; skipping appends the offered version with its
  // trailing semicolon, which gives the stored string checked below.
  ServiceFixture fixture(server.hostAndPort(), "", "12.3.18.600;");
  UpdateService service = fixture.service();
  service.checkForUpdates(false);

  ProbedForm form(FormMode::startupNotice, &service, wxSize(400, 380));
  EXPECT_EQ(runModal(form, [](ProbedForm& f) { click(f.skipVersion()); }), 5101);
  EXPECT_EQ(fixture.settings.skippedVersions(), "12.3.18.600;12.3.18.628;");

  // The next start-up check leaves it out.
  UpdateService nextStart = fixture.service();
  // A fresh service from the same fixture reads the stored list, so the same feed no longer counts
  // as an update.
  nextStart.checkForUpdates(false);
  EXPECT_FALSE(nextStart.updateAvailable());
}

TEST(UpdatesFormTest, LinkClearsTheSkipListOpensTheAddressAndStays) {
  const std::string url = "https://downloads.example.com/tesk-zizo?v=12.3.18.628&os=12.0";
  LoopbackHttpServer server({200, feedWithUpdate(url)});
  ServiceFixture fixture(server.hostAndPort(), "", "12.3.18.600;");
  UpdateService service = fixture.service();
  service.checkForUpdates(false);

  ProbedForm form(FormMode::startupNotice, &service, wxSize(400, 380));
  std::vector<wxString> opened;
  // Replaces the real opener so nothing is launched; returning true reports that the address
  // opened, and the recorded address shows the query string passed through intact.
  form.setUrlOpener([&](const wxString& address) {
    opened.push_back(address);
    return true;
  });
  const int result = runModal(form, [&](ProbedForm& f) {
    click(f.link());
    EXPECT_TRUE(f.IsModal()) << "the dialog stays open";
    // Close() acts like the close box, which ends the dialog with wxID_CANCEL.
    f.Close();  // the close box
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(opened, std::vector<wxString>{wxString::FromUTF8(url)});
  EXPECT_EQ(fixture.settings.skippedVersions(), "");
  // The stored list is cleared, but the running service keeps its list in memory.
  EXPECT_EQ(service.skippedVersions(), std::vector<wxString>{"12.3.18.600"}) << "memory keeps its list";
}

TEST(UpdatesFormTest, AddressThatIsNotAWebAddressIsNotALink) {
  // The feed's address is not a web address: the link must be hidden and must not carry it, the
  // message gains an extra line, and skipping stays possible.
  LoopbackHttpServer server({200, feedWithUpdate("file:///etc/passwd")});
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  service.checkForUpdates(false);
  ASSERT_TRUE(service.updateAvailable());

  ProbedForm form(FormMode::startupNotice, &service, wxSize(400, 380));
  runModal(form, [&](ProbedForm& f) {
    EXPECT_FALSE(f.link()->IsShown());
    EXPECT_NE(f.link()->GetURL(), "file:///etc/passwd");
    EXPECT_EQ(f.message()->GetLabel(), wxString(updateFound) + "\nThe download link of this version is not usable.");
    EXPECT_TRUE(f.skipVersion()->IsEnabled());
    f.EndModal(wxID_CANCEL);
  });
}

TEST(UpdatesFormTest, ManualCheckOffersASkippedVersionWithoutButtons) {
  LoopbackHttpServer server({200, feedWithUpdate()});
  // The offered version is already in the skip list, yet the manual check still shows it; there is
  // no checkForUpdates call here, because the dialog runs the one request itself.
  ServiceFixture fixture(server.hostAndPort(), "", "12.3.18.628;");
  UpdateService service = fixture.service();

  ProbedForm form(FormMode::manualCheck, &service, wxSize(400, 300));
  runModal(form, [&](ProbedForm& f) {
    // 400 x 300 at least; taller when the link and Close need the room.
    EXPECT_EQ(f.GetSize().x, 400);
    EXPECT_GE(f.GetSize().y, 300);
    for (wxWindow* control : f.controlsInOrder()) {
      if (!control->IsShown()) continue;
      // Every shown control must lie inside the client area and be at least as tall as its minimum
      // height, which is why the dialog may grow past 300.
      EXPECT_TRUE(wxRect(f.GetClientSize()).Contains(control->GetRect())) << control->GetClassInfo()->GetClassName();
      EXPECT_GE(control->GetSize().y, control->GetMinSize().y) << control->GetClassInfo()->GetClassName();
    }
    EXPECT_TRUE(f.close()->IsShown());
    EXPECT_EQ(f.heading()->GetLabel(), "Remote update");
    EXPECT_EQ(f.info()->GetLabel(), info(service));
    EXPECT_EQ(f.message()->GetLabel(), updateFound);
    EXPECT_TRUE(f.link()->IsShown());
    EXPECT_FALSE(f.remindLater()->IsShown());
    EXPECT_FALSE(f.skipVersion()->IsShown());
    EXPECT_FALSE(wxIsBusy()) << "the busy cursor ends with the check";
    f.Close();
  });
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(UpdatesFormTest, ManualCheckShowsNoUpdateOrTheError) {
  // The feed's only version matches the installed one, so there is no update; the other two cases
  // are a refused connection and a body with a trailing comma.
  LoopbackHttpServer none({200, feedWithVersions({feedVersion("12.3.18.627")})});
  LoopbackHttpServer broken({200, "{\"products\": [ 1, ]}"});
  // A loopback port taken from closedPort(); these cases expect the connection to be refused
  // there.
  const std::string refused = "127.0.0.1:" + std::to_string(testing_support::closedPort());
  const struct {
    std::string host;
    wxString message;
  } cases[] = {
      {none.hostAndPort(), "No updates available"},
      {refused, "Error receiving updates:\nCan't connect to update server\n"},
      {broken.hostAndPort(),
       "Error receiving updates:\nError parsing server response\nJSON Errors:\n"
       "[json.exception.parse_error.101] parse error at line 1, column 19: syntax error while parsing value - "
       "unexpected ']'; expected '[', '{', or a literal\n"},
  };
  // Each case gets its own fixture, service and dialog, so no result carries over from the case
  // before.
  for (const auto& c : cases) {
    ServiceFixture fixture(c.host);
    UpdateService service = fixture.service();
    ProbedForm form(FormMode::manualCheck, &service, wxSize(400, 300));
    runModal(form, [&](ProbedForm& f) {
      EXPECT_EQ(f.message()->GetLabel(), c.message) << c.host;
      EXPECT_FALSE(f.link()->IsShown());
      EXPECT_FALSE(f.remindLater()->IsShown());
      f.Close();
    });
  }
}

// Escape closes the dialog in both modes, as its cancel button: Close after a
// manual check, "Remind me later" on the start-up notice; neither stores anything.
TEST(UpdatesFormTest, EscapeAndCloseEndTheDialogWithoutStoringAnything) {
  LoopbackHttpServer server({200, feedWithUpdate()});
  // Sends an Escape key as a wxEVT_CHAR_HOOK event to the dialog itself, the way the dialog first
  // sees key presses before its children do.
  const auto escape = [](ProbedForm& f) {
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(&f);
    f.GetEventHandler()->ProcessEvent(key);
  };
  const struct {
    const char* name;
    FormMode mode;
    std::function<void(ProbedForm&)> act;
    // Close is expected to be hidden on the start-up notice, where "Remind me later" acts as the
    // cancel button.
    bool closeShown;
  } cases[] = {
      {"Escape after a manual check", FormMode::manualCheck, escape, true},
      {"Close after a manual check", FormMode::manualCheck, [](ProbedForm& f) { click(f.close()); }, true},
      {"Escape on the start-up notice", FormMode::startupNotice, escape, false},
  };
  for (const auto& c : cases) {
    ServiceFixture fixture(server.hostAndPort());
    UpdateService service = fixture.service();
    // Only the start-up notice needs its check done beforehand; the manual-check dialog runs its
    // own.
    if (c.mode == FormMode::startupNotice) service.checkForUpdates(false);
    ProbedForm form(c.mode, &service, c.mode == FormMode::startupNotice ? wxSize(400, 380) : wxSize(400, 300));
    const int result = runModal(form, [&](ProbedForm& f) {
      EXPECT_EQ(f.close()->IsShown(), c.closeShown) << c.name;
      c.act(f);
      // When the action left the dialog open, the test records a failure and ends the loop here,
      // rather than waiting out the 20-second watchdog.
      if (f.IsModal()) {
        ADD_FAILURE() << c.name << ": still open";
        f.EndModal(-1);
      }
    });
    EXPECT_EQ(result, wxID_CANCEL) << c.name;
    EXPECT_EQ(fixture.settings.skippedVersions(), "") << c.name;
  }
}

// With the server out of reach the manual check opens after the connect time-out.
TEST(UpdatesFormTest, ManualCheckAgainstUnreachableHostOpensAfterTheTimeout) {
  // A port whose connection attempt is never answered, so the request waits for the connect
  // time-out instead of failing at once.
  testing_support::UnansweredConnectPort port;
  ServiceFixture fixture(port.hostAndPort());
  UpdateService service = fixture.service();
  service.setTimeoutSeconds(2);
  // runWhileResponsive keeps the event loop running during the request, which the probe timer
  // below depends on.
  service.setBlockingRunner(Updates::runWhileResponsive);  // as the program runs it

  const auto start = std::chrono::steady_clock::now();
  double openedAfter = 0;
  ProbedForm form(FormMode::manualCheck, &service, wxSize(400, 300));
  // While the request waits, the dialog is up and the program keeps running its events.
  std::vector<wxString> seenWhileChecking;
  wxTimer probe;
  // Every 250 ms, while the shown dialog is still checking, records the message, to prove that
  // events were handled during the wait.
  probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (form.checking() && form.IsShown()) seenWhileChecking.push_back(form.message()->GetLabel());
  });
  probe.Start(250);
  runModal(form, [&](ProbedForm& f) {
    openedAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(f.message()->GetLabel(), "Error receiving updates:\nCan't connect to update server\n");
    f.Close();
  });
  probe.Stop();
  // After the 2-second limit set here, not the default 10.
  EXPECT_GE(openedAfter, 1.5);
  EXPECT_LT(openedAfter, 9.0);
  // About two seconds of waiting at 250 ms yields several samples; fewer than three would mean the
  // event loop stalled.
  ASSERT_GE(seenWhileChecking.size(), 3u);
  for (const wxString& label : seenWhileChecking) EXPECT_TRUE(label.StartsWith("Checking for updates")) << label;
}

TEST(UpdatesFormTest, ServiceOpensTheDialogInBothModes) {
  LoopbackHttpServer server({200, feedWithUpdate()});
  ServiceFixture fixture(server.hostAndPort());
  UpdateService service = fixture.service();
  // Lets the service open this dialog; initialCheck and showUpdates each block in a modal dialog
  // until the closer timer ends it.
  Updates::useUpdatesForm(service);

  // Close whatever dialog the service opens, noting its mode and size.
  std::vector<std::pair<FormMode, wxSize>> opened;
  wxTimer closer;
  closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      // Scans every top-level window for a modal UpdatesForm, because the test holds no pointer to
      // the dialogs the service creates.
      if (auto* form = dynamic_cast<Updates::UpdatesForm*>(window); form != nullptr && form->IsModal()) {
        opened.emplace_back(form->mode(), form->GetSize());
        form->EndModal(wxID_CANCEL);
      }
    }
  });
  closer.Start(200);
  service.initialCheck();
  service.showUpdates();
  closer.Stop();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].first, FormMode::startupNotice);
  EXPECT_EQ(opened[0].second, wxSize(400, 380));
  EXPECT_EQ(opened[1].first, FormMode::manualCheck);
  // Given 400 x 300; taller only as far as the link and Close need.
  EXPECT_EQ(opened[1].second.x, 400);
  EXPECT_GE(opened[1].second.y, 300);
  // The manual-check dialog may grow past 300 to fit the link and Close, but it must stay below
  // the notice's 380.
  EXPECT_LT(opened[1].second.y, 380);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests returns before wxWidgets starts, so it works without a display.
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();  // listing needs no display
  }
  wxApp::SetInstance(new wxApp());
  // wxEntryStart sets up wxWidgets and connects to the display; when that or OnInit fails, no test
  // can run.
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    return 1;
  }
  // SetActiveTarget returns the previous log target, which is deleted here; wxWidgets log messages
  // then go to stderr instead of appearing in windows.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  const int result = RUN_ALL_TESTS();
  // Clean-up mirrors start-up: OnExit, then wxEntryCleanup, once every test has finished.
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
