// Starts wxWidgets (GTK) once for all window tests; needs a display (xvfb-run).

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>
#include <filesystem>

#include "app/Alerts.h"
#include "app/AppDelegate.h"
#include "PrintQueue.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Test discovery lists the tests without a display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // Remembered window sizes and other settings go to a folder of this run.
  char settings[] = "/tmp/tesk-gui-settings-XXXXXX";
  if (::mkdtemp(settings)) setenv("XDG_CONFIG_HOME", settings, 1);
  // Only the Xvfb display counts: a desktop's Wayland session must not take
  // over, and no accessibility bus is waited for.
  setenv("GDK_BACKEND", "x11", 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("NO_AT_BRIDGE", "1", 1);
  // Xvfb has no GPU: WebKit's DMA-BUF renderer would paint nothing there.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 1);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) {
    std::fputs("cannot start wxWidgets (no display?)\n", stderr);
    return 1;
  }
  // The program's delegate as the window tests start it: print goes to the
  // tests' queue; a launch shows the splash briefly and checks for no update.
  app::AppDelegate::start({.printerName = guitest::kPrintQueue, .splashMilliseconds = 50, .startupUpdateCheck = false});
  // A wxLogError must not open a modal dialog in an unattended run.
  delete wxLog::SetActiveTarget(new wxLogStderr());
  // Nor may a question about unsaved work: a test that meets one unasked fails.
  app::setSaveQuestionHandler([](const std::string& name) {
    ADD_FAILURE() << "unexpected question about saving " << name;
    return form::FormView::SaveChoice::Cancel;
  });
  // Files of earlier versions stay classic, as Escape leaves them.
  app::setRulesQuestionHandler([](const std::string&) { return false; });
  const int status = RUN_ALL_TESTS();
  // As the program does before wxWidgets shuts down.
  app::AppDelegate::shared().applicationWillTerminate();
  wxEntryCleanup();
  std::error_code ec;
  std::filesystem::remove_all(settings, ec);
  return status;
}
