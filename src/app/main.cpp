// Process entry: start wxWidgets, run the application, clean up.

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ApplicationIcon.h"
#include "base/ProductVersion.h"
#include "app/StartupArguments.h"
#include "updates/UpdatesForm.h"

namespace {

constexpr int kExitUsage = 2;

class TeskApp : public wxApp {
 public:
  bool OnInit() override {
    // GTK has taken its own options (--display and the like) out of argv by now.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
    const app::StartupArguments startup = app::parseStartupArguments(args);
    if (startup.action != app::StartupArguments::Action::Run) {
      std::fprintf(stderr, "tesk-zizo: %s\n%s", startup.problem.c_str(), app::startupUsage().c_str());
      exitStatus = kExitUsage;
      return false;
    }
    // The form writes and reads its numbers with a decimal point, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    SetAppName("tesk-zizo");
    SetAppDisplayName("TESK Zizo");
    app::installApplicationIcons();
    Updates::useUpdatesForm(Updates::updateService());
    app::AppDelegate::start(app::launchOptionsFor(startup)).applicationDidFinishLaunching();
    return true;
  }
  int OnExit() override {
    app::AppDelegate::shared().applicationWillTerminate();
    return wxApp::OnExit();
  }
  int exitStatus = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // Help, the version and wrong usage need no display, so they are answered
  // before GTK starts (without a display GTK would end the program first).
  const app::StartupArguments early =
      app::parseStartupArguments(app::withoutToolkitOptions(std::vector<std::string>(argv + 1, argv + argc)));
  if (early.action == app::StartupArguments::Action::Usage) {
    std::fprintf(stderr, "tesk-zizo: %s\n%s", early.problem.c_str(), app::startupUsage().c_str());
    return kExitUsage;
  }
  if (early.action == app::StartupArguments::Action::Help) {
    std::fputs(app::startupUsage().c_str(), stdout);
    return 0;
  }
  if (early.action == app::StartupArguments::Action::Version) {
    std::printf("tesk-zizo %s\n", tesk::kProductVersion);
    return 0;
  }
  // The alimony page is a plain form: WebKit's GPU buffers gain it nothing, and
  // on a display without a GPU (Xvfb) they leave the view blank.
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  auto* app = new TeskApp();
  wxApp::SetInstance(app);
  if (!wxEntryStart(argc, argv)) {
    // wxWidgets has no log target yet to say why; it is nearly always the display.
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "tesk-zizo: failed to initialize the windows (GTK); is the display set properly? (DISPLAY=%s)\n",
                 display && *display ? display : "not set");
    return -1;
  }
  delete wxLog::SetActiveTarget(new wxLogStderr());
#ifdef NDEBUG
  // The developers' trace ("AppDelegate: ...") stays out of users' terminals.
  wxLog::SetLogLevel(wxLOG_Info);
#endif
  int status = 0;
  if (wxTheApp->CallOnInit())
    status = wxTheApp->OnRun();
  else
    status = app->exitStatus;
  wxTheApp->OnExit();
  wxEntryCleanup();
  return status;
}
