// Process entry: start wxWidgets, run the application, clean up.

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "AppDelegate.h"
#include "UpdatesForm.h"

namespace {

class TeskApp : public wxApp {
 public:
  bool OnInit() override {
    // The form writes and reads its numbers with a decimal point, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    SetAppName("tesk-zizo");
    SetAppDisplayName("TESK Zizo");
    Updates::useUpdatesForm(Updates::updateService());
    app::AppDelegate::shared().applicationDidFinishLaunching();
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The alimony page is a plain form: WebKit's GPU buffers gain it nothing, and
  // on a display without a GPU (Xvfb) they leave the view blank.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  wxApp::SetInstance(new TeskApp());
  if (!wxEntryStart(argc, argv)) {
    std::fputs("Failed to initialize the wxWidgets library, aborting.", stderr);
    return -1;
  }
  delete wxLog::SetActiveTarget(new wxLogStderr());
  int status = 0;
  if (wxTheApp->CallOnInit()) status = wxTheApp->OnRun();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return status;
}
