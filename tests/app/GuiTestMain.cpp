// Starts wxWidgets (GTK) once for all window tests; needs a display (xvfb-run).

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>

#include "Alerts.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Test discovery lists the tests without a display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // Remembered window sizes and other settings go to a folder of this run.
  char settings[] = "/tmp/tesk-gui-settings-XXXXXX";
  if (::mkdtemp(settings)) setenv("XDG_CONFIG_HOME", settings, 1);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) {
    std::fputs("cannot start wxWidgets (no display?)\n", stderr);
    return 1;
  }
  // A wxLogError must not open a modal dialog in an unattended run.
  delete wxLog::SetActiveTarget(new wxLogStderr());
  // Nor may a question about unsaved work: a test that meets one unasked fails.
  app::setSaveQuestionHandler([](const std::string& name) {
    ADD_FAILURE() << "unexpected question about saving " << name;
    return form::FormView::SaveChoice::Cancel;
  });
  const int status = RUN_ALL_TESTS();
  wxEntryCleanup();
  return status;
}
